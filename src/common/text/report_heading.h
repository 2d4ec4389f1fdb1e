#pragma once
// The page heading of the printed reports: the title letter-spaced between two rules of "=",
// the company line with the time and date at the right, the line of the page number, and the
// two column-heading lines between rules of "-".
#include <cstdint>
#include <string>

namespace corvane {

class PrintLines;

// The texts of one heading. `text` is the left heading text, optionally followed by "||" and
// a right heading text (printed on the page line). A negative `width` leaves the column
// headings out; the caller's width is then made positive.
struct ReportHeading {
    std::string title;
    std::string heading1;
    std::string heading2;
    std::string text;
    std::string date;       // printed after the time, e.g. "03-17-2011"
    std::string page_label = "  Page ";  // written at column width - 8, before the page number
};

// Writes one page heading for page `page_number` + 1 (the pages headed so far).
void PrintReportHeading(PrintLines& out, const ReportHeading& heading, int16_t& width, int16_t page_number);

// The title with one blank after every character but the last.
std::string LetterSpaced(const std::string& title);

}  // namespace corvane
