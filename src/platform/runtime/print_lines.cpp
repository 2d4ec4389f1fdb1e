/*
 * Every print goes through Write, which hands the bytes to the sink when one was given and
 * otherwise appends them to the kept text. Print and EndLine keep column_ current, so Tab can work
 * out how many blanks reach a column.
 */
#include "platform/runtime/print_lines.h"

#include "platform/runtime/number_text.h"

namespace corvane {

PrintLines::PrintLines() = default;
PrintLines::PrintLines(Sink sink) : sink_(std::move(sink)) {}

void PrintLines::Write(std::string_view bytes) {
    if (sink_) {
        sink_(bytes);
    } else {
        text_.append(bytes);
    }
}

PrintLines& PrintLines::Print(std::string_view text) {
    Write(text);
    column_ += static_cast<int>(text.size());
    return *this;
}

PrintLines& PrintLines::PrintNumber(double value) { return Print(PrintForm(value)); }

PrintLines& PrintLines::Tab(int column) {
    if (column < 1) column = 1;
    // Past the column, the line ends first. For example, at column 50, Tab(45) writes CR LF,
    // column_ becomes 1, and 44 blanks follow on the new line.
    if (column_ > column) EndLine();
    if (column_ < column) Print(std::string(static_cast<size_t>(column - column_), ' '));
    return *this;
}

PrintLines& PrintLines::EndLine() {
    Write("\r\n");
    column_ = 1;
    return *this;
}

PrintLines& PrintLines::Line(std::string_view text) { return Print(text).EndLine(); }

}  // namespace corvane
