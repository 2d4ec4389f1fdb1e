/*
 * Turns a ticket's field texts into the record stored on file and posts a ticket amount to the
 * ledger as an A/P batch. TicketFromTexts pads the identifiers to their record widths and scales
 * numbers to integers. DebitAccount and GrainInvoiceDescription supply the account and line text
 * that PostTicketBatch writes as a matching debit and credit.
 */
#include "tickentry/ticket_posting.h"

#include "common/text/day_numbers.h"
#include "common/ledger/journal_posting.h"
#include "common/ledger/ledger_batch.h"
#include "common/text/text_helpers.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/number_text.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace {

std::string TextField(const std::string& text, int width) { return PadRight(TrimBoth(text), width); }

}  // namespace

// Weights and amounts are stored times 100 and cost per unit times 10000, so a net of "12.5"
// becomes 1250. A field too large for CLng is stored as 0 and its name left in overflowed. Only
// the last such field is named, and an empty overflowed means every field fitted.
TicketRecord TicketFromTexts(const TicketTexts& t, std::string& overflowed) {
    TicketRecord r;
    overflowed.clear();
    auto scaled = [&](int32_t& field, const std::string& text, double scale, const char* name) {
        try {
            field = CLng(Val(text) * scale);
        } catch (const RuntimeError&) {
            field = 0;
            overflowed = name;
        }
    };
    r.TicketNo = TextField(t.number, 8);
    r.TicketDate = JulianDay(t.date);
    r.ContractId = TextField(t.contract, 9);
    r.CommodityId = TextField(t.commodity, 4);
    r.VendorId = TextField(t.vendor, 8);
    r.ShipperId = TextField(t.shipper, 8);
    scaled(r.GrossWeight, t.gross, 100, "GrossWeight");
    scaled(r.TareWeight, t.tare, 100, "TareWeight");
    scaled(r.NetWeight, t.net, 100, "NetWeight");
    scaled(r.MoistureLevel, t.moisture, 100, "MoistureLevel");
    scaled(r.ShrunkWeightPay, t.pay_weight, 100, "ShrunkWeightPay");
    scaled(r.ShrunkWeightInv, t.inventory_weight, 100, "ShrunkWeightInv");
    scaled(r.TestWeight, t.test_weight, 100, "TestWeight");
    scaled(r.ForeignMatter, t.foreign_matter, 100, "ForeignMatter");
    scaled(r.CostPerUnit, t.cost_per_unit, 10000, "CostPerUnit");
    scaled(r.CommodityCost, t.commodity_cost, 100, "CommodityCost");
    // Freight arrives as a number already worked out, not as field text, so it is scaled directly.
    try {
        r.FreightCost = CLng(t.freight * 100);
    } catch (const RuntimeError&) {
        r.FreightCost = 0;
        overflowed = "FreightCost";
    }
    r.InvoiceNo = TextField(t.invoice, 6);
    r.InventoryNo = TextField(t.inventory_commodity, 4);
    // A new ticket starts unpaid: zero amounts and dates, and six spaces for each check number.
    r.ShipperPaid = 0;
    r.ShipperCheckDate = 0;
    r.ShipperCheckNo = std::string(6, ' ');
    r.AmountPaid = 0;
    r.DatePaid = 0;
    r.CheckNo = std::string(6, ' ');
    scaled(r.CheckoffAmount, t.checkoff, 100, "CheckoffAmount");
    scaled(r.NetToSupplier, t.net_to_supplier, 100, "NetToSupplier");
    return r;
}

std::string DebitAccount(const std::string& account, const LedgerAccountTable& fixed) {
    // An account that IsUsableLedgerAccount rejects falls back to entry 4 of the fixed table.
    return IsUsableLedgerAccount(account) ? account : fixed[4];
}

std::string GrainInvoiceDescription(const std::string& ticket_no, int32_t pay_weight_x100) {
    // The pay weight stored times 100 is shown in whole pounds: 995050 gives 9950.
    return "GRAIN INVOICE # " + PadRight(ticket_no, 8) + " " + Str(Int(pay_weight_x100 / 100.0)) + " LBS";
}

void PostTicketBatch(const std::string& folder, const std::string& debit, const std::string& credit, int32_t cents,
                     const std::string& date_text, const std::string& ticket_no, const std::string& name,
                     const std::string& description) {
    std::string batch;
    AddLedgerAmount(batch, debit, "D", cents);
    AddLedgerAmount(batch, credit, "C", cents);
    // When neither side adds anything to the batch, nothing is posted.
    if (batch.empty()) return;
    std::string posted_name = name;
    double cash = 0;
    float check_line_no = 0;
    PostLedgerBatch(folder, batch, "A/P", date_text, "", PadRight(ticket_no, 8), posted_name, description, cash,
                    check_line_no);
}

}  // namespace corvane
