/*
 * Builds the text of a commodity purchase voucher, with the heading, one line per ticket, the
 * column totals and the vendor block, and prints it. The lines are first written to VOUCHER.RPT
 * and then printed from that file in a fixed-pitch font.
 */
#include "vendorpay_core/voucher.h"

#include "common/text/julian_date_text.h"
#include "common/text/text_helpers.h"
#include "platform/files/record_file.h"
#include "platform/files/text_file.h"
#include "platform/print/page_printer.h"
#include "platform/print/printer_list.h"
#include "platform/print/report_job.h"
#include "platform/runtime/date_text.h"
#include "platform/runtime/format_mask.h"
#include "platform/runtime/number_text.h"

namespace corvane {
namespace {

// Width of each dash rule across the voucher.
constexpr int kVoucherWidth = 99;

// The text placed from column `column` (from 1) on, the gap before it blank.
std::string AtColumn(std::string line, int column, const std::string& text) {
    // The line is padded only when it is shorter than column - 1. A longer line gets the text
    // appended right after it, so the text starts later than `column`. For example, "REMIT TO" is
    // padded from 8 to 54 characters, so the company name starts at column 55.
    if (line.size() < static_cast<size_t>(column - 1)) line.resize(static_cast<size_t>(column - 1), ' ');
    return line + text;
}

// Weights are stored in hundredths and are shown with no decimals, right-aligned in 9 characters.
// Money is stored in cents, divided by 100 under the mask and right-aligned in 10.
std::string Weight(double hundredths) { return PadLeft(Format(hundredths / 100, "########0"), 9); }
std::string Money(double cents) { return PadLeft(Format(cents / 100, "#######0.#0"), 10); }

std::string Dashes() { return std::string(kVoucherWidth, '-'); }

}  // namespace

std::string VoucherTicketLine(const TicketRecord& t) {
    // The price per unit is stored in ten-thousandths, so it is divided by 10000.0 and shown under
    // a four-decimal mask in 10 characters.
    return t.TicketNo + "  " + FormatDateText(JulianToDateL(t.TicketDate), "mm-dd-yy") + "  " + t.ContractId + "  " +
           Weight(t.NetWeight) + "    " + Weight(t.ShrunkWeightPay) +
           PadLeft(Format(t.CostPerUnit / 10000.0, "#####0.###0"), 10) + " " + Money(t.CommodityCost) + " " +
           Money(t.CheckoffAmount) + "    " + Money(t.NetToSupplier);
}

std::vector<std::string> VoucherLines(const PaymentRequest& request, const std::vector<TicketRecord>& tickets,
                                      const VendorRecord& vendor) {
    std::vector<std::string> lines;
    lines.push_back("");
    // Takes the four characters starting at kVoucherCodeFrom, counted from 1, in the system
    // record. A record that ends early yields fewer characters, and PadRight fills the field back
    // to 4.
    lines.push_back(PadRight(request.system_record.substr(kVoucherCodeFrom - 1, 4), 4));
    lines.push_back(AtColumn("REMIT TO", 55, request.company[1]));
    // Company lines are used from index 1 to 5; only the fifth is trimmed on both sides.
    for (int i = 2; i <= 4; ++i) lines.push_back(AtColumn("", 55, request.company[static_cast<size_t>(i)]));
    lines.push_back(AtColumn("", 55, TrimBoth(request.company[5])));
    lines.push_back("");
    lines.push_back(AtColumn("", 47, "COMMODITY PURCHASE VOUCHER #  " + request.voucher_text));
    lines.push_back("");
    lines.push_back(AtColumn("VENDOR ID " + request.vendor_key, 79, "VOUCHER DATE " + request.voucher_date));
    lines.push_back(Dashes());
    lines.push_back("TICKET    TICKET    CONTRACT         NET       SHRUNK     PRICE      TOTAL   CHECKOFF           NET");
    lines.push_back("NUMBER      DATE          ID      WEIGHT   PAY WEIGHT     /UNIT                AMOUNT          PAID");
    lines.push_back(Dashes());
    // Totals are summed in the stored units and formatted once at the end by the same Weight and
    // Money helpers, so an empty ticket list still prints a totals line of zeros.
    double net = 0, pay = 0, cost = 0, checkoff = 0, supplier = 0;
    for (const TicketRecord& t : tickets) {
        lines.push_back(VoucherTicketLine(t));
        net += t.NetWeight;
        pay += t.ShrunkWeightPay;
        cost += t.CommodityCost;
        checkoff += t.CheckoffAmount;
        supplier += t.NetToSupplier;
    }
    lines.push_back(Dashes());
    // The 11 spaces stand in for the price field, which is 10 characters plus its trailing space
    // on a ticket line, so cost, checkoff and net paid fall under their ticket columns.
    lines.push_back("TOTALS" + std::string(25, ' ') + Weight(net) + "    " + Weight(pay) + std::string(11, ' ') +
                    Money(cost) + " " + Money(checkoff) + "    " + Money(supplier));
    lines.push_back(Dashes());
    lines.push_back("VENDOR: " + vendor.VendorName);
    lines.push_back(AtColumn("", 9, vendor.VendorAddress));
    lines.push_back(AtColumn("", 9, vendor.VendorCityStateZip));
    lines.push_back("");
    return lines;
}

void PrintVoucher(const std::string& folder, const std::vector<std::string>& lines, const std::string& system_record,
                  const DefaultPrinterValues& printer) {
    const std::string path = DataFile(folder, "VOUCHER.RPT");
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    WriteTextFile(path, text);
    // With the Windows printer flag "Y", whatever printer is current is used; otherwise the stored
    // default printer is selected first.
    if (SystemSettingsOf(system_record).WindowsPrinterFlag != 'Y') SelectStoredPrinter(printer.device, printer.index);
    PagePrinter& page = Printer();
    page.SetOrientation(PageOrientation::Portrait);
    page.PrintLine("");
    page.SetFontName("Courier New");
    page.SetFontSize(8);
    page.SetFontBold(true);
    page.SetFontItalic(false);
    PrintReportOnPage(page, path);
}

}  // namespace corvane
