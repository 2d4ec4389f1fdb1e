/*
 * Defines the four roll editions as constants. The two base editions are written out with
 * designated initializers, and each older road is a copy of its base edition with its name and a
 * few fields changed. The base definitions must come first, because the copies are made from them
 * during initialization in this same file.
 */
#include "periodclose_core/roll/edition.h"

namespace corvane {

const RollEdition kLedgerEdition{
    .name = "ledger",
    .load_fixed_accounts = LoadLedgerAccounts,
    .item_account_fallbacks = true,
    .feed_finance_entry = 15,
    .cattle_finance_entry = 16,
    .invoice_as_stored = false,
    .reference_trimmed = true,
    .partner_search_limit = 33,
    .lot_info_share = Share::LockWrite,
    .roll_agreement_figures = false,
    .credit_without_agreement_is_error = false,
};

// Unlike the current road, this one takes invoices as stored, leaves the reference untrimmed and
// opens the lot info with the default share.
const RollEdition kLedgerOlderRoad = [] {
    RollEdition e = kLedgerEdition;
    e.name = "ledger older road";
    e.invoice_as_stored = true;
    e.reference_trimmed = false;
    e.lot_info_share = Share::Default;
    return e;
}();

const RollEdition kQuickenEdition{
    .name = "Quicken",
    .load_fixed_accounts = LoadQuickenAccounts,
    .item_account_fallbacks = false,
    .feed_finance_entry = 15,
    .cattle_finance_entry = 15,
    .invoice_as_stored = false,
    .reference_trimmed = false,
    .partner_search_limit = 33,
    .lot_info_share = Share::LockWrite,
    .roll_agreement_figures = true,
    .credit_without_agreement_is_error = true,
};

// Here reference_trimmed stays false as in its base, so only the name, invoice handling and lot
// info share change.
const RollEdition kQuickenOlderRoad = [] {
    RollEdition e = kQuickenEdition;
    e.name = "Quicken older road";
    e.invoice_as_stored = true;
    e.lot_info_share = Share::Default;
    return e;
}();

}  // namespace corvane
