// The page heading of the reports: where the title, the time, the date and the page number
// stand, and when the column headings are left out.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "common/text/report_heading.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/print_lines.h"

namespace corvane {
namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t from = 0;
    while (from < text.size()) {
        const size_t end = text.find("\r\n", from);
        lines.push_back(text.substr(from, end - from));
        from = end + 2;
    }
    return lines;
}

class HeadingTest : public ::testing::Test {
protected:
    HeadingTest() { SetClock([] { return LocalDateTime{{2011, 3, 18}, 9, 7, 30}; }); }
    ~HeadingTest() override { SetClock({}); }

    std::vector<std::string> Print(const ReportHeading& heading, int16_t& width, int16_t page = 0) {
        PrintLines out;
        PrintReportHeading(out, heading, width, page);
        return Lines(out.text());
    }
};

TEST_F(HeadingTest, TitleCentredTimeAndDateAndPageAtTheRight) {
    ReportHeading h;
    h.title = "TICKET REPORT FOR 03-17-2011";  // 28 characters
    h.heading1 = "H1";
    h.heading2 = "H2";
    h.text = "HIGH PLAINS";
    h.date = "03-18-2011";
    int16_t width = 111;
    const std::vector<std::string> lines = Print(h, width, 4);
    ASSERT_EQ(lines.size(), 9u);
    // |111 / 2 - 28| + 1 = 28.5, to the even 28: the spaced title (55 characters) from column 28.
    EXPECT_EQ(lines[0], std::string(27, ' ') + std::string(55, '='));
    EXPECT_EQ(lines[1], std::string(27, ' ') + "T I C K E T   R E P O R T   F O R   0 3 - 1 7 - 2 0 1 1");
    EXPECT_EQ(lines[2], lines[0]);
    EXPECT_EQ(lines[3].find("09:07   03-18-2011"), 92u);  // the time from column 93
    EXPECT_EQ(lines[3].size(), 110u);
    EXPECT_EQ(lines[4], std::string(102, ' ') + "  Page 5");  // a heading text without "||"
    EXPECT_EQ(lines[5], std::string(111, '-'));
    EXPECT_EQ(lines[6], "H1");
    EXPECT_EQ(lines[7], "H2");
    EXPECT_EQ(lines[8], lines[5]);
}

TEST_F(HeadingTest, ColumnHeadingsLeftOutOrEmpty) {
    ReportHeading h;
    h.title = "T";
    h.heading1 = "H1";
    h.text = "LEFT||RIGHT";
    h.date = "03-18-2011";
    int16_t width = -40;
    std::vector<std::string> lines = Print(h, width);
    EXPECT_EQ(width, 40);  // the caller's width made positive
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[4].substr(0, 5), "RIGHT");
    width = 40;
    lines = Print(h, width);  // only the second heading empty: an empty line for it
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[7], "");
    h.heading1.clear();
    lines = Print(h, width);  // both empty: no rules
    EXPECT_EQ(lines.size(), 5u);
}

TEST_F(HeadingTest, ALongTextPushesTheTimeToTheNextLineAndALongTitleStartsFurtherRight) {
    ReportHeading h;
    h.title = std::string(30, 'X');  // longer than half the width: |20 - 30| + 1 = 11
    h.text = std::string(30, 'C');
    h.date = "03-18-2011";
    int16_t width = 40;
    const std::vector<std::string> lines = Print(h, width);
    EXPECT_EQ(lines[1].find('X'), 10u);
    EXPECT_EQ(lines[3], std::string(30, 'C'));
    EXPECT_EQ(lines[4], std::string(21, ' ') + "09:07   03-18-2011");
}

}  // namespace
}  // namespace corvane
