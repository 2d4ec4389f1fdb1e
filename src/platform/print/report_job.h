#pragma once
// The one shape in which every report file reaches a printer. A report file is text whose
// lines end in CR LF; a line holding only a form feed (blanks around it aside) is a page break.
//   Raw (dot-matrix): the control string, then each line followed by CR LF, a page-break line
//   sent as the form feed alone, nothing after the last line.
//   Page printer: each line printed unchanged, a page-break line starting a new page, then the
//   end of the document.
// Either way the report file is deleted only once the job has gone through; when the printer is
// not known or the job fails, it stays where it is for the clerk to print again.
#include <string>
#include <string_view>
#include <vector>

#include "platform/print/raw_job.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {

class PagePrinter;

// What a program shows when the printer name does not open (OK button, the program's title).
inline constexpr const char* kPrinterNotRecognized = "The Printer Name you typed wasn't recognized.";

// Raised when the job went through but the report file could not be deleted after it: the
// report is printed, only its file is left (at `path`). The error's number and description are
// the deletion's, so that a caller that does not tell the two apart sees the error as before.
class ReportFileLeft : public RuntimeError {
public:
    ReportFileLeft(const RuntimeError& deletion, std::string path)
        : RuntimeError(deletion), path_(std::move(path)) {}
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The bytes of a raw job for a report file's lines.
std::string RawReportBytes(std::string_view control_string, const std::vector<std::string>& lines);

// Sends the report file as a raw job to the printer and deletes the file once it has printed.
// UnknownPrinter: nothing sent, the file kept. A failed job raises 482, the file kept. A
// missing file is run-time error 53. A deletion that fails after the print raises ReportFileLeft.
RawJobResult PrintReportRaw(const std::string& device, std::string_view control_string,
                            const std::string& report_path);

// Prints the report file's lines on the page printer, as it is set up by the caller, ends the
// document and deletes the file. A failed print raises 482 and keeps the file; a deletion that
// fails after the print raises ReportFileLeft.
void PrintReportOnPage(PagePrinter& printer, const std::string& report_path);

}  // namespace corvane
