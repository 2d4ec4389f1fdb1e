/*
 * Checks date text. ParseDateText reads month-day-year with '-' or '/' separators and outer
 * blanks, and gives no value for an impossible date or any extra character. FormatDate writes a
 * date through an m/mm, dd, yy/yyyy mask in either case. FormatDateText rewrites only text that
 * parses, and SetClock fixes the time that Today and TimeText report.
 */
#include "platform/runtime/date_text.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/runtime/clock.h"

namespace corvane {
namespace {

TEST(DateText, ReadsMonthDayYear) {
    const struct {
        const char* text;
        CivilDate date;
    } dates[] = {
        {"3-5-2011", {2011, 3, 5}},    {"03/05/11", {2011, 3, 5}},   {"12-31-88", {1988, 12, 31}},
        {"3-05-2011  ", {2011, 3, 5}}, {" 2-29-2000", {2000, 2, 29}}, {"1-1-29", {2029, 1, 1}},
        {"1-1-30", {1930, 1, 1}},      {"3-5-5", {2005, 3, 5}},      {"12/31/1999", {1999, 12, 31}},
    };
    // Two-digit years pivot between 29 and 30, so 1-1-29 is 2029 and 1-1-30 is 1930, while the
    // one-digit 5 reads as 2005.
    for (const auto& d : dates) {
        const auto read = ParseDateText(d.text);
        ASSERT_TRUE(read.has_value()) << d.text;
        EXPECT_EQ(*read, d.date) << d.text;
    }
    for (const char* text : {"", "          ", "2-29-1900", "13-01-11", "02-30-11", "00-00-00", "03-05-11x",
                             "3-5-111", "3-5", "abc", "03-05-99999", "123-1-11"}) {
        EXPECT_FALSE(ParseDateText(text).has_value()) << '"' << text << '"';
    }
    // Ten NUL characters are rejected just like ten blanks.
    EXPECT_FALSE(ParseDateText(std::string(10, '\0')).has_value());
}

TEST(DateText, WritesThroughAMask) {
    const CivilDate march15{2011, 3, 15};
    EXPECT_EQ(FormatDate(march15, "mm-dd-yyyy"), "03-15-2011");
    EXPECT_EQ(FormatDate(march15, "MM/DD/YY"), "03/15/11");
    EXPECT_EQ(FormatDate({2000, 1, 5}, "m-dd-yyyy"), "1-05-2000");
    EXPECT_EQ(FormatDate({2000, 1, 5}, "mm-dd-yy"), "01-05-00");
    // A mask token outside m, mm, dd, yy and yyyy, such as mmm, is a program error rather than
    // literal text.
    EXPECT_THROW(FormatDate(march15, "mmm d"), std::invalid_argument);
    // A text that is a date is rewritten; any other text stays as it is.
    EXPECT_EQ(FormatDateText("3-05-2011 ", "mm-dd-yy"), "03-05-11");
    EXPECT_EQ(FormatDateText("03/15/11", "mm-dd-yy"), "03-15-11");
    EXPECT_EQ(FormatDateText("00-00-00", "mm-dd-yy"), "00-00-00");
    EXPECT_EQ(FormatDateText("", "mm-dd-yy"), "");
}

TEST(DateText, TheClockCanBeFixed) {
    SetClock([] { return LocalDateTime{{2011, 3, 15}, 7, 5, 9}; });
    EXPECT_EQ(TimeText(), "07:05:09");
    EXPECT_EQ(Today(), (CivilDate{2011, 3, 15}));
    // Setting an empty function leaves Today on the machine's clock, whose date can only be
    // checked for range.
    SetClock({});
    const CivilDate today = Today();
    EXPECT_TRUE(today.month >= 1 && today.month <= 12 && today.day >= 1 && today.day <= 31);
}

}  // namespace
}  // namespace corvane
