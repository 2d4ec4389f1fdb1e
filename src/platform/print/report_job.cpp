#include "platform/print/report_job.h"

#include "platform/files/text_file.h"
#include "platform/print/page_document.h"
#include "platform/print/page_printer.h"

namespace corvane {

std::string RawReportBytes(std::string_view control_string, const std::vector<std::string>& lines) {
    std::string bytes(control_string);
    for (const std::string& line : lines) {
        if (IsPageBreakLine(line)) {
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
    if (result == RawJobResult::Printed) DeleteTextFile(report_path);
    return result;
}

void PrintReportOnPage(PagePrinter& printer, const std::string& report_path) {
    printer.PrintReportLines(ReadTextLines(report_path));
    printer.EndDoc();
    DeleteTextFile(report_path);
}

}  // namespace corvane
