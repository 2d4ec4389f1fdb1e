#pragma once
// A payment as the screen hands it to the Ok: the vendor, the tickets with their amounts, the
// texts of the screen's fields and the run's settings. Everything the Ok needs is in here, so
// the payment's work runs (and is tested) without the screen.
#include <cstdint>
#include <string>
#include <vector>

#include "common/ledger/ledger_accounts.h"
#include "common/settings/company_name.h"
#include "common/settings/system_settings.h"
#include "vendorpay_core/payment_edition.h"

namespace corvane {

// At most this many tickets in one payment.
inline constexpr int kMaxPaymentTickets = 250;

struct PaymentEntry {
    std::string ticket;  // TicketNo, 8 characters
    int record = 0;      // TICKET.DAT record
    double amount = 0;   // currency units
    // The ticket's AmountPaid (cents) as its look-up read it: the due the screen showed and
    // proposed was worked out from it. The Ok pays the entry only while the ticket still holds it.
    int32_t paid_when_looked_up = 0;
};

struct PaymentRequest {
    std::string folder;
    const PaymentEdition* edition = &kLedgerPayments;
    int vendor_slot = 0;      // VENDOR.DAT record from the look-up; 0 when none
    std::string vendor_key;   // the vendor ID left-justified in 8
    std::vector<PaymentEntry> entries;
    double payment_amount = 0;    // the amount of the payment as accepted
    std::string voucher_text;     // txtVch
    std::string check_text;       // txtCheck as typed
    std::string date_text;        // txtDate as the date box reads back
    std::string voucher_date;     // the processing date, "MM-DD-YY"
    std::string system_record;    // SYSTEM.DAT record 1, 256 characters, as read at the Ok
    CompanyLines company;
    LedgerAccountTable fixed_accounts;  // LEDGACCT.DAT or QLEDGACT.DAT 1 to 25, as read at the Ok
    std::string commodity_key_list;     // COMMODS.DAT's, as read at the Ok
    std::vector<std::string> open_ticket_list;  // the rows the ticket field last listed
    bool print_voucher = true;
    bool send_to_quicken = true;  // Quicken edition: the "send to Quicken" choice
};

}  // namespace corvane
