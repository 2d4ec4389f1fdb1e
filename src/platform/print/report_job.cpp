#include "platform/print/report_job.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/files/record_file.h"
#include "platform/print/page_document.h"
#include "platform/print/page_printer.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {

std::string RawReportBytes(std::string_view control_string, std::string_view report) {
    std::string bytes(control_string);
    bytes.reserve(report.size() + control_string.size() + report.size() / 16);
    for (const std::string& line : SplitReportLines(report)) {
        if (IsPageBreakLine(line)) {
            bytes += '\f';
        } else {
            bytes += line;
            bytes += "\r\n";
        }
    }
    return bytes;
}

std::string ReadReportFile(const std::string& path) {
    std::ifstream in(ResolvePath(path), std::ios::binary);
    if (!in) Raise(err::FileNotFound);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw RuntimeError(57);  // device I/O error
    return bytes;
}

void DeleteReportFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::remove(ResolvePath(path), ec) || ec) throw RuntimeError(75);
}

RawJobResult PrintReportRaw(const std::string& device, std::string_view control_string,
                            const std::string& report_path) {
    const std::string bytes = RawReportBytes(control_string, ReadReportFile(report_path));
    RawJobResult result = SendRawJob(device, bytes);
    if (result == RawJobResult::Printed) DeleteReportFile(report_path);
    return result;
}

void PrintReportOnPage(PagePrinter& printer, const std::string& report_path) {
    printer.PrintReportLines(SplitReportLines(ReadReportFile(report_path)));
    printer.EndDoc();
    DeleteReportFile(report_path);
}

}  // namespace corvane
