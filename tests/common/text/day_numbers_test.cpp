/*
 * Checks JulianDay, which reads MM-DD-YY or MM-DD-YYYY text as a Julian day number, and DayNumber,
 * a 16-bit count of days after 12-31-88. It also checks the routines that turn a Julian number
 * back into calendar parts and MM/DD/YY text.
 */
#include "common/text/day_numbers.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(DayNumber, JulianDayOfDateTexts) {
    const struct {
        const char* text;
        int32_t julian;
    } cases[] = {
        {"01-01-00", 2451545},   {"01-01-2000", 2451545}, {"12-31-88", 2447527},
        {"12-31-1988", 2447527}, {"02-29-00", 2451604},   {"02-29-1900", 2415080},
        {"03-15-11", 2455636},   {"", 1721028},           {"12-31-79", 2447527 + 33237},
    };
    // 12-31-79 lands 33237 days after 12-31-88, so a two-digit 79 reads as 2079, and empty text
    // gives 1721028.
    for (const auto& c : cases) {
        EXPECT_EQ(JulianDay(c.text), c.julian) << c.text;
    }
    // No validation: an impossible date counts on.
    EXPECT_EQ(JulianDay("13-01-11"), JulianDay("01-01-12"));
    EXPECT_EQ(JulianDay("02-30-11"), JulianDay("03-02-11"));
}

TEST(DayNumber, DaysSinceTheEndOf1988) {
    const struct {
        const char* text;
        int16_t day;
    } cases[] = {
        {"01-01-89", 1},  {"01-01-1989", 1}, {"12-31-88", 1}, {"06-15-80", 1},
        {"03-01-11", 8095}, {"03-15-11", 8109}, {"12-31-79", 1237},
        {"08-10-76", 31999}, {"08-11-76", 0},  {"08-12-76", 1},  // the 32000th day wraps to 0
    };
    // 12-31-88 and every earlier date give 1, and later counts wrap at 32000, so 12-31-79 gives
    // 33237 - 32000 = 1237.
    for (const auto& c : cases) {
        EXPECT_EQ(DayNumber(c.text), c.day) << c.text;
    }
}

TEST(DayNumber, CalendarFromJulianInvertsJulianDay) {
    for (int32_t n = JulianDay("01-01-1900"); n <= JulianDay("12-31-2079"); n += 37) {
        const CalendarDay c = CalendarFromJulian(n);
        EXPECT_EQ(JulianFromParts(c.month, c.day, c.year), n);
    }
    EXPECT_EQ(SlashDateFromJulian(2451545), "01/01/00");
    EXPECT_EQ(SlashDateFromJulian(2455636), "03/15/11");
}

}  // namespace
}  // namespace corvane
