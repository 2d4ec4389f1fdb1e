#pragma once
// A raw print job: bytes sent unchanged to a printer by device name, as one document of one
// page, the way the dot-matrix reports have always been sent.
#include <string>
#include <string_view>

namespace corvane {

class RawPort;

// The document name every raw job carries.
inline constexpr const char* kRawDocumentTitle = "AAAAAA";

enum class RawJobResult {
    Printed,
    UnknownPrinter,  // no printer has that name: nothing was sent; the caller reports it
};

// Opens the printer, starts the document and its page, writes the bytes, ends the page and
// the document and closes the printer, checking every step. A failure after the open (or a
// print system that cannot be reached) cancels the job and raises run-time error 482.
RawJobResult SendRawJob(const std::string& device, std::string_view bytes);

// The steps of a job on an opened port, each checked: start the document (titled), start the
// page, write, end the page, end the document, close. False at the first step that fails, or
// when there is no port.
bool RunJobSteps(RawPort* port, const std::string& title, std::string_view bytes);

}  // namespace corvane
