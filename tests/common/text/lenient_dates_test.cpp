/*
 * Checks the lenient date readers, which take typed dates with one-digit months and days, blanks
 * or NULs, and agree with JulianDay and DayNumber on well-formed text. It also checks JulianToDate
 * and DayToDate, which print a Julian number given as text, or a day count, as MM/DD/YY.
 */
#include "common/text/lenient_dates.h"

#include <gtest/gtest.h>

#include "common/text/day_numbers.h"

namespace corvane {
namespace {

TEST(LenientDates, JulianDayOfTypedDates) {
    const struct {
        std::string text;
        int32_t julian;
    } cases[] = {
        {"          ", 0},
        {"", 0},
        {std::string(10, '\0'), 0},
        {"12-31-1988", 2447527},
        {"12-31-88", 2447527},
        {"02-29-00", 2451604},
        {"03-15-2011", 2455636},
        {"3-5-2011", 2455626},      // eight characters with a four-digit year keep it
        {"3-15-2011", 2455636},
        {"03/15/11", 1721028},      // no "-": month, day and year 0
        {"3-5-11", JulianFromParts(3, 5, 11)},  // six characters: no century is added
        {"3-15", JulianFromParts(3, 15, 0)},    // one "-": the day behind it, year 0
    };
    // Blank, empty and NUL-filled text give 0, and text without a dash counts as month, day and
    // year 0, which gives 1721028.
    for (const auto& c : cases) {
        EXPECT_EQ(JulianDayLenient(c.text), c.julian) << '"' << c.text << '"';
    }
}

TEST(LenientDates, DayNumberRewritesTheDateFirst) {
    const struct {
        std::string text;
        int16_t day;
    } cases[] = {
        {"12-31-1988", 1}, {"06-15-80", 1},     {"03-15-2011", 8109}, {"03-01-11", 8095},
        {"3-5-2011", 8099}, {"3-5-11", 8099},   {"3-05-2011 ", 8099}, {"", 1},
        {"        ", 1},   {std::string(10, '\0'), 1},
    };
    // Unlike JulianDayLenient, this reads 3-5-11 as 2011, so 3-5-11 and 3-5-2011 both give 8099,
    // and empty or blank text gives 1.
    for (const auto& c : cases) {
        EXPECT_EQ(DayNumberLenient(c.text), c.day) << '"' << c.text << '"';
    }
}

TEST(LenientDates, AgreeWithTheStrictRoutinesOnWellFormedDates) {
    for (int32_t n = JulianDay("01-01-89"); n <= JulianDay("12-31-79"); n += 11) {
        std::string text = SlashDateFromJulian(n);
        text[2] = text[5] = '-';
        ASSERT_EQ(DayNumberLenient(text), DayNumber(text)) << text;
        ASSERT_EQ(JulianDayLenient(text), JulianDay(text)) << text;
    }
}

TEST(LenientDates, BackToPrintedDates) {
    // Zero, empty or non-numeric text prints 00/00/0000 with a four-digit year field, unlike the
    // two-digit year of real dates.
    EXPECT_EQ(JulianToDate("0"), "00/00/0000");
    EXPECT_EQ(JulianToDate(""), "00/00/0000");
    EXPECT_EQ(JulianToDate("abc"), "00/00/0000");
    EXPECT_EQ(JulianToDate("2455636"), "03/15/11");
    EXPECT_EQ(JulianToDate(" 2455636.5"), "03/15/11");  // a half goes to the even day
    // 2455637.5 rounds to the even 2455638, one day past 03/16/11.
    EXPECT_EQ(JulianToDate("2455637.5"), "03/17/11");
    const struct {
        int16_t day;
        const char* text;
    } days[] = {{1, "01/01/89"}, {8095, "03/01/11"}, {0, "12/31/88"}, {8109, "03/15/11"}, {31999, "08/10/76"}};
    for (const auto& d : days) {
        EXPECT_EQ(DayToDateI(d.day), d.text) << d.day;
        EXPECT_EQ(DayToDate(static_cast<float>(d.day)), d.text) << d.day;
    }
}

}  // namespace
}  // namespace corvane
