/*
 * Prints one report page heading. The heading text is split at its first "||" into a left and a
 * right part. The letter-spaced title is placed between two rules of "=", the left part goes on a
 * line with the time and date, and the right part goes on a line with the page label and number.
 * Unless the width came in negative, the two column headings follow between rules of dashes. The
 * width is taken by reference because a negative width is made positive in the caller's variable.
 */
#include "common/text/report_heading.h"

#include <cmath>
#include <cstdlib>

#include "platform/runtime/clock.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/format_mask.h"
#include "platform/runtime/print_lines.h"

namespace corvane {

std::string LetterSpaced(const std::string& title) {
    std::string spaced;
    for (size_t i = 0; i < title.size(); ++i) {
        spaced += title[i];
        // Blanks go only between characters, so "ABC" becomes "A B C": 5 characters, with no
        // trailing blank.
        if (i + 1 < title.size()) spaced += ' ';
    }
    return spaced;
}

void PrintReportHeading(PrintLines& out, const ReportHeading& heading, int16_t& width, int16_t page_number) {
    std::string left = heading.text;
    std::string right;
    // Only the first "||" splits the text; any later "||" stays in the right part.
    const size_t bars = heading.text.find("||");
    if (bars != std::string::npos) {
        left = heading.text.substr(0, bars);
        right = heading.text.substr(bars + 2);
    }
    bool column_headings = true;
    // The caller's variable stays positive after this, so a later call with the same variable
    // prints the column headings.
    if (width < 0) {
        width = static_cast<int16_t>(-width);
        column_headings = false;
    }

    const std::string spaced = LetterSpaced(heading.title);
    const double length = static_cast<double>(heading.title.size());
    // The spaced title is about twice the title's length, so starting at half the width minus the
    // length centres it. Example: width 80 and "SALES" give 40 - 5 + 1 = 36, and the 9 spaced
    // characters follow. fabs keeps the column positive for a title longer than half the width.
    const int start = CInt(std::fabs(width / 2.0 - length) + 1);
    const std::string rule(spaced.size(), '=');
    out.Tab(start).Print(rule).EndLine();
    out.Tab(start).Print(spaced).EndLine();
    out.Tab(start).Print(rule).EndLine();

    const std::string time = TimeText().substr(0, 5);
    // The 5 time characters and 3 blanks fill 8 columns, so the date ends at the same column
    // whatever its length.
    out.Print(left).Tab(width - 8 - static_cast<int>(heading.date.size())).Print(time).Print("   ");
    out.Print(heading.date).EndLine();
    out.Print(right).Tab(width - 8).Print(heading.page_label).Print(Format(page_number + 1.0, "###")).EndLine();

    // The rules are printed only when at least one heading line has text.
    if (column_headings && (!heading.heading1.empty() || !heading.heading2.empty())) {
        const std::string dashes(static_cast<size_t>(width), '-');
        out.Line(dashes).Line(heading.heading1).Line(heading.heading2).Line(dashes);
    }
}

}  // namespace corvane
