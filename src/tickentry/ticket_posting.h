#pragma once
// What a saved ticket writes besides its own record: the ticket record filled from the screen's
// texts and the ledger batches' accounts and texts.
#include <cstdint>
#include <string>

#include "common/ledger/ledger_accounts.h"
#include "common/commodity/ticket_files.h"

namespace corvane {

// The screen's texts that a ticket record is filled from, in record order.
struct TicketTexts {
    std::string number, date, contract, commodity, vendor, shipper;
    std::string gross, tare, net, moisture, pay_weight, inventory_weight, test_weight, foreign_matter;
    std::string cost_per_unit, commodity_cost, invoice, inventory_commodity, checkoff, net_to_supplier;
    double freight = 0;  // currency, as FreightAmount works it out
};

// The ticket record as the save writes it: texts trimmed into their fields, figures read as the
// number their text begins with and scaled (hundredths, x 10000, cents) to the nearest whole
// number; the paid fields 0 and blank; the voucher and spare bytes NUL. A figure that does not
// fit its Long is error 6 with the record's other fields filled; `overflowed` tells which
// field failed last (empty when none).
TicketRecord TicketFromTexts(const TicketTexts& texts, std::string& overflowed);

// A debit account the journal takes as it stands (six digits), else the fixed account 4.
std::string DebitAccount(const std::string& account, const LedgerAccountTable& fixed);

// The journal description of a ticket's batches: "GRAIN INVOICE # ", the 8-character ticket
// number, a blank and the pay weight in whole pounds as the runtime prints a number (a blank
// before a positive one), then " LBS".
std::string GrainInvoiceDescription(const std::string& ticket_no, int32_t pay_weight_x100);

// Posts one batch of a ticket: `cents` debited to `debit` and credited to `credit` (nothing is
// posted for 0 cents), source "A/P", the ticket number as reference.
void PostTicketBatch(const std::string& folder, const std::string& debit, const std::string& credit, int32_t cents,
                     const std::string& date_text, const std::string& ticket_no, const std::string& name,
                     const std::string& description);

}  // namespace corvane
