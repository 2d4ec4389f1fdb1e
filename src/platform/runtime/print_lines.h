#pragma once
// Lines printed item by item to a report file, as the runtime's print statement wrote them:
// text items follow one another with nothing between them, a Tab item moves to a column, and
// a line ends with CR LF. Columns count from 1.
//
//   PrintLines out;                       // or PrintLines out(sink) to stream the bytes
//   out.Print("NET").Tab(45).Print(PadLeft(Format(total, "###########0"), 12)).EndLine();
#include <functional>
#include <string>
#include <string_view>

namespace corvane {

class PrintLines {
public:
    using Sink = std::function<void(std::string_view)>;

    // Keeps the printed bytes; text() returns them.
    PrintLines();
    // Hands every piece of printed bytes to the sink (a report file, say) as it is printed.
    explicit PrintLines(Sink sink);

    // Writes the characters as they stand.
    PrintLines& Print(std::string_view text);
    // Writes a number in its print form followed by one blank (" 12.5 ", "-3 ").
    PrintLines& PrintNumber(double value);
    // Moves to the column: blanks up to it; when the line is already past it, the line ends
    // first and the blanks are written on the next one; exactly at it, nothing. A column
    // below 1 counts as 1.
    PrintLines& Tab(int column);
    // Ends the line with CR LF.
    PrintLines& EndLine();
    // Writes the text and ends the line.
    PrintLines& Line(std::string_view text);

    // The column where the next character goes.
    int column() const { return column_; }
    const std::string& text() const { return text_; }

private:
    void Write(std::string_view bytes);

    Sink sink_;
    std::string text_;
    int column_ = 1;
};

}  // namespace corvane
