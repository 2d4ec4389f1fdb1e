/*
 * Builds the payments register text: the payer's name and each row's entry line, appended by
 * RegisterText page by page. A heading is printed whenever the line counter is back at 0, and a
 * form feed once the counter passes kRegisterLinesPerPage. CheckTotal and GrandTotalText close a
 * check and the run, and two notices word what went wrong with the register's file or folder.
 */
#include "acctpayments_core/payment_register.h"

#include "common/text/formatters.h"
#include "common/text/lenient_dates.h"
#include "common/text/report_heading.h"
#include "common/text/text_helpers.h"
#include "platform/runtime/msgbox.h"
#include "platform/runtime/print_lines.h"

namespace corvane {
namespace {

constexpr const char* kCrLf = "\r\n";
// The line counter is set to this after a heading, standing for the lines the heading takes on the
// page.
constexpr int kHeadingLines = 10;
constexpr int kCheckTotalLines = 3;

// Cents are shown as dollars at two decimals, right-justified in 12 columns, so amounts line up
// under the AMOUNT heading.
std::string AmountColumn(int32_t cents) {
    return PadLeft(FormatAmountNoCommas(static_cast<double>(cents) / 100.0, 2), 12);
}

std::string Description(char kind, const std::string& lot_id) {
    switch (kind) {
        case 'C': return "Lot charges";
        case 'F': return "Feed finance charges";
        case 'P': return "Cattle principle note #" + lot_id;
        case 'I': return "Cattle interest note #" + lot_id;
        // An unknown kind gives an empty description; the line still ends with the payer.
        default: return "";
    }
}

}  // namespace

std::string RegisterPayer(const AccountRecord& payer) {
    std::string text = payer.AccountId + " " + TrimBoth(payer.AccountName);
    const std::string second = TrimBoth(payer.AccountAddress1);
    if (!second.empty()) text += ", " + second;
    return text;
}

std::string RegisterEntryLine(int16_t day_paid, const std::string& lot_id, const std::string& check_field,
                              int32_t cents, char kind, const std::string& payer) {
    // The lot ID padded to 8 fills its column and, on a note's row, follows the "#" of the
    // description.
    return DayToDateI(day_paid) + " " + PadRight(lot_id, 8) + "  " + PadRight(check_field, 6) + " " +
           AmountColumn(cents) + "  Paid on " + Description(kind, PadRight(lot_id, 8)) + " " + payer;
}

RegisterText::RegisterText(const RegisterCounters& counters, std::string date)
    : counters_(counters), date_(std::move(date)) {}

void RegisterText::Entry(const std::string& line) {
    // The break comes only once the counter exceeds 55: after a heading at 10, entries run the
    // counter up to 56 and the next entry breaks. Resetting to 0 then brings the heading.
    if (counters_.lines > kRegisterLinesPerPage) {
        text_ += std::string("\f") + kCrLf;
        counters_.lines = 0;
    }
    if (counters_.lines == 0) {
        // The heading is written into text_ through PrintLines, and pages counts headings across
        // every Save, since the counters come from the run.
        PrintLines out([this](std::string_view bytes) { text_.append(bytes); });
        ReportHeading heading;
        heading.title = "PAYMENTS AS ENTERED";
        heading.heading1 = "PAYMENT  LOT       CHECK                                           ";
        heading.heading2 = "DATE     ID        NUMBER       AMOUNT  DESCRIPTION                ";
        heading.date = date_;
        heading.page_label = "Page ";
        int16_t width = kRegisterWidth;
        PrintReportHeading(out, heading, width, counters_.pages);
        ++counters_.pages;
        counters_.lines = kHeadingLines;
    }
    text_ += line + kCrLf;
    ++counters_.lines;
}

// The counter rises by three for the rule, the amount and the blank line, with no page check here;
// the next Entry breaks the page if this pushed it past the limit.
void RegisterText::CheckTotal(int32_t check_cents) {
    text_ += std::string(100, '-') + kCrLf;
    text_ += std::string(26, ' ') + AmountColumn(check_cents) + kCrLf;
    text_ += kCrLf;
    counters_.lines = static_cast<int16_t>(counters_.lines + kCheckTotalLines);
}

std::string GrandTotalText(int32_t grand_total_cents) {
    // The label is padded to 26, matching the 26 blanks before a check's amount, so both totals
    // align.
    return std::string(100, '=') + kCrLf + PadRight("GRAND TOTAL PAID", 26) + AmountColumn(grand_total_cents) +
           kCrLf + "\f" + kCrLf;
}

PaymentNotice RegisterFileLeft(const std::string& printed, const ReportFileLeft& left, const std::string& after) {
    // The cause text from left.what() is placed in the sentence, followed by what `after` says
    // happens to the kept file.
    return {printed + ", but its file could not be removed (" + std::string(left.what()) + "). It stays in " +
                std::string(kPaymentRegisterFile) + " in the data folder" + after + ".",
            64, "PAYMENTS"};
}

PaymentNotice RegisterNotMade(const DataFolderMissing& missing) {
    return {"The payments are posted. Their register could not be made: " + missing.account() + ".",
            mb::Exclamation, missing.title()};
}

}  // namespace corvane
