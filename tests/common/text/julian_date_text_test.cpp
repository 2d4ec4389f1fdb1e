/*
 * Checks that JulianToDateL prints a Julian day number as MM/DD/YY, with 0 giving 00-00-00. It
 * also checks that for every seventh day from 01-01-80 to 12-31-79 the printed text, with its
 * slashes made dashes, reads back through JulianDay to the same number.
 */
#include "common/text/julian_date_text.h"

#include <gtest/gtest.h>

#include "common/text/day_numbers.h"

namespace corvane {
namespace {

TEST(JulianDateText, InvertsJulianDay) {
    const struct {
        int32_t julian;
        const char* text;
    } cases[] = {
        {2451545, "01/01/00"},
        {2447527, "12/31/88"},
        {JulianDay("02-29-12"), "02/29/12"},
        {JulianDay("03-01-2000"), "03/01/00"},
        {0, "00-00-00"},  // no date: dashes, not slashes
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JulianToDateL(c.julian), c.text) << c.julian;
    }
    for (int32_t n = JulianDay("01-01-80"); n <= JulianDay("12-31-79"); n += 7) {
        std::string text = JulianToDateL(n);
        text[2] = text[5] = '-';
        ASSERT_EQ(JulianDay(text), n) << text;
    }
}

}  // namespace
}  // namespace corvane
