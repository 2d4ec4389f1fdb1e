/*
 * Formats ticket report lines: a fixed table of headings for each layout, and TicketLine, which
 * joins the key columns shared by all layouts to the numeric columns of one layout. Stored
 * integers are scaled before formatting: weights, grades and money are divided by 100, and cost
 * per unit by 10000. Each number goes through Column, which formats it with a mask and pads it to
 * a fixed width so that the fields line up under the heading text.
 */
#include "tickreport/report_lines.h"

#include <algorithm>

#include "common/text/julian_date_text.h"
#include "common/text/text_helpers.h"
#include "platform/runtime/format_mask.h"
#include "platform/runtime/number_text.h"

namespace corvane {
namespace {

// The heading text is positioned to match the column widths that TicketLine produces, so changing
// a column's width or mask means changing its heading too.
constexpr LayoutHeadings kStandard{
    "TICKET REPORT",
    "TICKET   TICKET   CONTRACT COMM VENDOR SHIPPER       NET  SHRUNK   SHRUNK   COMMOD   COMMOD  FREIGHT   VENDOR  ",
    "NUMBER   DATE     NUMBER   NUMB I.D.    I.D.      WEIGHT   UNITS   INV.WT   $/UNIT    VALUE     COST  INVOICE #"};
constexpr LayoutHeadings kFinancial{
    "TICKET REPORT",
    "TICKET   TICKET   CONTRACT COMM VENDOR SHIPPER      GROSS     TARE       NET MOISTURE   TEST  FORGN    SHRUNK SHRUNK   SHRUNK   COMMOD  COMMOD  FREIGHT  VENDOR  VENDOR  VENDOR  SHIPPER SHIPPER  SHIPPER",
    "NUMBER   DATE     NUMBER   NUMB I.D.    I.D.       WEIGHT   WEIGHT    WEIGHT    LEVEL     WT    MAT    WEIGHT  UNITS   INV.WT   $/UNIT   VALUE     COST  $$PAID  CHECK# CHK DATE $$ PAID  CHECK#  CHK DAT"};
constexpr LayoutHeadings kCheckoff{
    "TICKET CHECKOFF REPORT",
    "TICKET   TICKET   CONTRACT COMM VENDOR SHIPPER      GROSS     TARE       NET MOISTURE   TEST  FORGN    SHRUNK   SHRUNK   COMMOD   COMMOD  FREIGHT  CHECKOFF    NET TO    VENDOR  SHIPPER",
    "NUMBER   DATE     NUMBER   NUMB I.D.    I.D.       WEIGHT   WEIGHT    WEIGHT    LEVEL     WT    MAT    WEIGHT   INV.WT   $/UNIT    VALUE     COST     $$     SUPPLIER    $$PAID  $$ PAID"};

// Columns 1 to 48, the same in every layout.
std::string KeyColumns(const TicketRecord& t) {
    // Field text is joined as stored, with no padding, and the contract and commodity IDs have no
    // space between them, so these columns depend on the stored field lengths.
    return t.TicketNo + " " + ReportDate(t.TicketDate) + " " + t.ContractId + t.CommodityId + " " + t.VendorId +
           t.ShipperId;
}

// Columns 49 to 109 of the Financial and Checkoff lines: weights and grades.
std::string WeightColumns(const TicketRecord& t) {
    // Each value is in hundredths; for example, a GrossWeight of 123456 is formatted as 1234.56 in
    // 9 columns.
    return Column(t.GrossWeight / 100.0, "########0", 9) + Column(t.TareWeight / 100.0, "########0", 9) +
           Column(t.NetWeight / 100.0, "#########0", 10) + "  " + Column(t.MoistureLevel / 100.0, "####0.#0", 7) +
           Column(t.TestWeight / 100.0, "####0.#0", 7) + Column(t.ForeignMatter / 100.0, "####0.#0", 7) +
           Column(t.ShrunkWeightPay / 100.0, "#########0", 10);
}

// For example, 12345 cents becomes 123.45 before the mask is applied.
std::string Money(int32_t cents, const char* mask, int width) { return Column(cents / 100.0, mask, width); }

// Cost per unit is stored in ten-thousandths, so 25000 is formatted as 2.5.
std::string CostPerUnit(const TicketRecord& t) { return Column(t.CostPerUnit / 10000.0, "###0.###0", 8); }

}  // namespace

const LayoutHeadings& HeadingsOf(ReportLayout layout) {
    switch (layout) {
        case ReportLayout::Financial: return kFinancial;
        case ReportLayout::Checkoff: return kCheckoff;
        case ReportLayout::Standard: break;
    }
    // Standard, and any value that is not Financial or Checkoff, gets the Standard headings.
    return kStandard;
}

std::string ReportDate(int32_t julian) {
    std::string text = JulianToDateL(julian);
    // The date conversion gives slashes; the report prints dashes in their place.
    std::replace(text.begin(), text.end(), '/', '-');
    return text;
}

std::string Column(double value, const char* mask, int width) { return PadLeft(Format(value, mask), width); }

double TicketUnits(const TicketRecord& ticket, int32_t unit_weight) {
    // For example, a ShrunkWeightPay of 60000 with a unit_weight of 600000 gives 60000 × 100 /
    // 600000 = 10 units. A weight below 1 gives 0 and avoids dividing by zero or a negative
    // number.
    return unit_weight >= 1 ? ticket.ShrunkWeightPay * 100.0 / unit_weight : 0.0;
}

std::string TicketLine(ReportLayout layout, const TicketRecord& t, int32_t unit_weight) {
    const double units = TicketUnits(t, unit_weight);
    std::string line = KeyColumns(t);
    switch (layout) {
        case ReportLayout::Standard:
            // Standard: net weight, units, invoice weight, cost per unit, commodity and freight
            // money, then the invoice number as stored text.
            line += Column(t.NetWeight / 100.0, "#######0", 8) + " " + Column(units, "#####0.0", 7) +
                    Column(t.ShrunkWeightInv / 100.0, "########0", 9) + " " + CostPerUnit(t) + " " +
                    Money(t.CommodityCost, "#####0.#0", 8) + " " + Money(t.FreightCost, "#####0.#0", 8) + "   " +
                    t.InvoiceNo;
            break;
        case ReportLayout::Financial:
            line += WeightColumns(t) + Column(units, "#####0.0", 7) + Column(t.ShrunkWeightInv / 100.0, "########0", 9) +
                    " " + CostPerUnit(t) + " " + Money(t.CommodityCost, "#####0.#0", 8) + " " +
                    Money(t.FreightCost, "#####0.#0", 8) + Money(t.AmountPaid, "#####0.#0", 8) + "  " +
                    Column(Val(t.CheckNo), "#####0", 6) + " " + ReportDate(t.DatePaid) +
                    Money(t.ShipperPaid, "####0.#0", 7) + "  " + Column(Val(t.ShipperCheckNo), "#####0", 6) + " " +
                    ReportDate(t.ShipperCheckDate);
            break;
        case ReportLayout::Checkoff:
            // Checkoff has no units column and adds the checkoff amount and the net-to-supplier
            // amount.
            line += WeightColumns(t) + Column(t.ShrunkWeightInv / 100.0, "########0", 9) + " " + CostPerUnit(t) + " " +
                    Money(t.CommodityCost, "#####0.#0", 8) + " " + Money(t.FreightCost, "#####0.#0", 8) + "  " +
                    Money(t.CheckoffAmount, "#####0.#0", 8) + "  " + Money(t.NetToSupplier, "#####0.#0", 8) + "  " +
                    Money(t.AmountPaid, "#####0.#0", 8) + "  " + Money(t.ShipperPaid, "####0.#0", 7);
            break;
    }
    return line;
}

}  // namespace corvane
