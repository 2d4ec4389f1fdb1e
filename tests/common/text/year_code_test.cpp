/*
 * Checks YearCode and CONVYR, which widen the two-digit year of an eight-character MM-DD-YY date
 * in place and return the year less 1900 as text. In the table 80 and 95 become 19xx, while 00, 20
 * and 79 become 20xx. 00-00-00 gives 00, and other lengths, empty text or 2105 give an empty code.
 */
#include "common/text/year_code.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(YearCode, WidensTheDateAndCountsFrom1900) {
    const struct {
        const char* date;
        const char* widened;
        const char* code;
    } cases[] = {
        {"03-15-95", "03-15-1995", "95"},   {"03-15-20", "03-15-2020", "120"},
        {"03-15-2011", "03-15-2011", "111"}, {"03-15-1995", "03-15-1995", "95"},
        {"03-15-1905", "03-15-1905", "5"},  {"03-15-80", "03-15-1980", "80"},
        {"03-15-79", "03-15-2079", "179"},  {"03-15-00", "03-15-2000", "100"},
        {"00-00-00", "00-00-0000", "00"},   {"3-15-95", "3-15-95", ""},
        {"03-15-2105", "03-15-2105", ""},   {"", "", ""},
    };
    for (const auto& c : cases) {
        std::string date = c.date;
        EXPECT_EQ(YearCode(date), c.code) << c.date;
        EXPECT_EQ(date, c.widened) << c.date;
        std::string same = c.date;
        EXPECT_EQ(CONVYR(same), c.code) << c.date;
        EXPECT_EQ(same, c.widened) << c.date;
    }
}

}  // namespace
}  // namespace corvane
