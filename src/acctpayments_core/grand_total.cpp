#include "acctpayments_core/grand_total.h"

#include "acctpayments_core/payment_register.h"
#include "platform/files/record_file.h"
#include "platform/files/text_file.h"
#include "platform/print/page_printer.h"
#include "platform/print/printer_codes.h"
#include "platform/print/printer_list.h"
#include "platform/print/report_job.h"
#include "platform/runtime/number_text.h"

namespace corvane {
namespace {

constexpr int kScaleInches = 5;

// The laser register on the page printer: portrait, an empty line first, then Courier New 8
// bold for the register's lines.
void PrintOnPage(const std::string& path) {
    PagePrinter& printer = Printer();
    printer.SetOrientation(PageOrientation::Portrait);
    printer.PrintLine("");
    printer.SetFontName("Courier New");
    printer.SetFontSize(kRegisterFontSize);
    printer.SetFontBold(true);
    printer.SetFontItalic(false);
    printer.SetScaleMode(kScaleInches);
    PrintReportOnPage(printer, path);
}

}  // namespace

GrandTotalOutcome PrintGrandTotal(PaymentRun& run, const std::string& device) {
    GrandTotalOutcome outcome;
    if (!run.values || run.values->print_flag != 'Y' || run.grand_total_cents <= 0) return outcome;
    const std::string& folder = run.settings.folder;
    const std::string path = DataFile(folder, kPaymentRegisterFile);
    try {
        if (run.values->printer_type == 'D') {
            // A register of the run that did not print goes out in front of the grand total.
            WriteTextFile(path, run.unprinted_register + GrandTotalText(run.grand_total_cents));
            const std::string control = ControlString(ReadPrinterCodes(folder), PitchLetter(kRegisterFontSize));
            if (PrintReportRaw(device, control, path) == RawJobResult::UnknownPrinter) {
                outcome.end_program = false;
                outcome.notice = PaymentNotice{kPrinterNotRecognized, 0, ""};
            } else {
                run.unprinted_register.clear();
            }
            return outcome;
        }
        AppendTextFile(path, GrandTotalText(run.grand_total_cents));
        // The page printer is the default printer's, by its stored list index.
        SelectPrinterByIndex(static_cast<int>(Val(run.settings.printer.index)));
        PrintOnPage(path);
    } catch (const ReportFileLeft& left) {
        // Printed: the program ends as after any print; an Exit tried again would print it twice.
        run.unprinted_register.clear();
        // The next run's first dot-matrix Save replaces the file; its page-printer Saves add to
        // it, so there the printed register is emptied out of it, or it would print again.
        const bool replaced_next = run.values->printer_type == 'D';
        const bool emptied = !replaced_next && EmptyTextFile(path);
        outcome.notice = RegisterFileLeft("The register and its grand total printed", left,
                                          replaced_next || emptied ? " and is not printed again" : "");
    }
    return outcome;
}

}  // namespace corvane
