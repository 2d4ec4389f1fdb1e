#include "platform/runtime/print_lines.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(PrintLines, TabMovesForwardOrToTheNextLine) {
    PrintLines out;
    out.Print("AB").Tab(5).Print("C");          // blanks up to column 5
    out.Tab(6).Print("D");                     // exactly at the column: nothing
    out.Tab(3).Print("E").EndLine();           // past the column: a new line first
    out.Tab(0).Print("F").Tab(1).Print("G").EndLine();  // a column below 1 is column 1
    EXPECT_EQ(out.text(), "AB  CD\r\n  E\r\nF\r\nG\r\n");
    EXPECT_EQ(out.column(), 1);
}

TEST(PrintLines, TotalsLineWhoseNextTabLiesBehindIt) {
    // Net weight at 45 (12 wide), inventory weight at 64 (10 wide), then units at 57: the
    // units start a new line.
    PrintLines out;
    out.Tab(45).Print("      123456").Tab(64).Print("     98765").Tab(57).Print("    12.5").Print(" C. BAL").EndLine();
    const std::string expected = std::string(44, ' ') + "      123456" + std::string(7, ' ') + "     98765\r\n" +
                                 std::string(56, ' ') + "    12.5 C. BAL\r\n";
    EXPECT_EQ(out.text(), expected);
}

TEST(PrintLines, NumbersAndSink) {
    std::string file;
    PrintLines out([&](std::string_view bytes) { file.append(bytes); });
    out.Print("TRNS\t").PrintNumber(-12.5).Print("\t").PrintNumber(0.5).Print("\t").EndLine();
    out.Line("ENDTRNS");
    EXPECT_EQ(file, "TRNS\t-12.5 \t .5 \t\r\nENDTRNS\r\n");
    EXPECT_TRUE(out.text().empty());
}

}  // namespace
}  // namespace corvane
