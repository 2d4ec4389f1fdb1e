#pragma once
// The write paths of the programs and the walk that reaches each, for the fault tests.
#include "faults/fault_harness.h"

namespace corvane::faults {

// The write paths and the walk that reaches each (the demo's scripts where they do the work).
inline constexpr WritePath kTicketSave = {"TicketSave", "tickentry", "tools/demo/tickentry.scn"};
inline constexpr WritePath kVendorSave = {"VendorSave", "vendormaint", "tools/demo/vendormaint.scn"};
inline constexpr WritePath kVendorDeletion = {"VendorDeletion", "vendormaint",
                                              "tests/faults/scenarios/vendor_delete.scn"};
// The Ok: tickets and vendor marked paid, the journal posting and the queued check.
inline constexpr WritePath kVendorPayment = {"VendorPayment", "vendorpay", "tools/demo/vendorpay.scn"};
// The Ok: tickets and vendor marked paid, QCOMVPAY.IIF appended.
inline constexpr WritePath kVendorPaymentQuicken = {
    .name = "VendorPaymentQuicken", .program = "vendorpaybridge", .script = "tools/demo/vendorpaybridge.scn",
    .journal = "older"};
// The Save: the lots' billing records, PAYMENTS.DAT, the register and QARPAYMT.IIF; the export's
// header lines are written first, whole on their own, and a refused Save keeps them.
inline constexpr WritePath kCustomerPayment = {.name = "CustomerPayment",
                                               .program = "acctpayments",
                                               .script = "tools/demo/acctpayments.scn",
                                               .first_step = "tests/faults/scenarios/payment_refused.scn",
                                               .journal = "older"};
// The "YES" road: every lot billed and rolled, the journal posted (TRANSACT.IIF written in the
// Quicken edition), the new period stored. Tried at a spread of its write calls.
inline constexpr WritePath kPeriodClose = {"PeriodClose", "periodclose", "tools/demo/periodclose.scn", 25};
inline constexpr WritePath kPeriodCloseQuicken = {.name = "PeriodCloseQuicken",
                                                  .program = "periodclosebridge",
                                                  .script = "tools/demo/periodclosebridge.scn",
                                                  .spread = 25,
                                                  .journal = "older"};
// The "NO" road: every lot rolled without a billing pass, the journal posted, the new period
// stored, the audit trail printed.
inline constexpr WritePath kPeriodCloseOlder = {"PeriodCloseOlder", "periodclose",
                                                "tests/faults/scenarios/period_close_no.scn", 8};
inline constexpr WritePath kPeriodCloseQuickenOlder = {.name = "PeriodCloseQuickenOlder",
                                                       .program = "periodclosebridge",
                                                       .script = "tests/faults/scenarios/period_close_quicken_no.scn",
                                                       .spread = 8,
                                                       .journal = "older"};

// The account index a record longer: a blank ID looked up where no slot is free. No screen asks
// for a blank ID, so the tests' driver makes the look-up, on a yard whose index is full.
inline constexpr WritePath kAccountIndexGrowth = {.name = "AccountIndexGrowth",
                                                  .program = INDEX_GROWTH_PATH,
                                                  .script = "tests/faults/scenarios/account_index_growth.txt",
                                                  .prepare = "tests/faults/scenarios/account_index_full.txt"};

}  // namespace corvane::faults
