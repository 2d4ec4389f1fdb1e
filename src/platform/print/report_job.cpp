/*
 * Turns a report file into a print job, either raw or on the page printer, and deletes the file
 * only after the job goes through. A failed deletion is rethrown as ReportFileLeft, so callers can
 * tell a printed report whose file remains from a failed print.
 */
#include "platform/print/report_job.h"

#include "platform/files/text_file.h"
#include "platform/print/page_document.h"
#include "platform/print/page_printer.h"

namespace corvane {
namespace {

// The printed report's file deleted; a failure is told apart from a failed print.
void DeletePrintedReport(const std::string& report_path) {
    try {
        DeleteTextFile(report_path);
    } catch (const RuntimeError& error) {
        throw ReportFileLeft(error, report_path);
    }
}

}  // namespace

std::string RawReportBytes(std::string_view control_string, const std::vector<std::string>& lines) {
    std::string bytes(control_string);
    for (const std::string& line : lines) {
        if (IsPageBreakLine(line)) {
            // A page-break line becomes a lone form feed with no CR LF after it.
            bytes += '\f';
        } else {
            bytes += line;
            bytes += "\r\n";
        }
    }
    return bytes;
}

RawJobResult PrintReportRaw(const std::string& device, std::string_view control_string,
                            const std::string& report_path) {
    const std::string bytes = RawReportBytes(control_string, ReadTextLines(report_path));
    RawJobResult result = SendRawJob(device, bytes);
    // UnknownPrinter returns with the file kept; a failed job raises inside SendRawJob, so
    // deletion is not reached.
    if (result == RawJobResult::Printed) DeletePrintedReport(report_path);
    return result;
}

void PrintReportOnPage(PagePrinter& printer, const std::string& report_path) {
    printer.PrintReportLines(ReadTextLines(report_path));
    printer.EndDoc();
    DeletePrintedReport(report_path);
}

}  // namespace corvane
