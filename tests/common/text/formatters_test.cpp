/*
 * Checks the number formatters. FormatFixed prints a value with n decimals after a sign column and
 * leaves the scaled, rounded value in the caller's variable. FormatAmount prints without touching
 * its argument and adds thousands commas when n is negative. NonZero keeps a divisor off zero.
 */
#include "common/text/formatters.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(FormatFixed, ExamplesAndWhatItLeavesInX) {
    const struct {
        double x;
        int n;
        const char* text;
        double left;
    } cases[] = {
        {12.375, 2, " 12.38", 1238},
        {-1.125, 2, "-1.12", -112},
        {0.05, 2, " 0.05", 5},
        {0, 2, " 0.00", 0},
        {-0.004, 2, " 0.00", 0},
        {2000000000, 2, " 0.00", 0},
        {-1000000000.01, 2, " 0.00", 0},
        {1000000000, 2, " 1000000000.00", 100000000000},
        {-1000000000, 2, "-1000000000.00", -100000000000},
        {12.6, 0, " 13.", 13},
        {1.23456, 4, " 1.2346", 12346},
        {-0.5, 0, " 0.", 0},
        {-0.51, 0, "-1.", -1},
    };
    // The left column is x times 10 to the n, rounded with halves up: 12.375 at n=2 leaves 1238
    // and -1.125 leaves -112. Beyond one billion, as with 2000000000 or -1000000000.01, the text
    // is 0.00 and the variable is left at 0.
    for (const auto& c : cases) {
        double x = c.x;
        EXPECT_EQ(FormatFixed(x, c.n), c.text) << c.x << " n=" << c.n;
        EXPECT_EQ(x, c.left) << c.x << " n=" << c.n;
    }
    EXPECT_EQ(FormatFixed(3.14159, 2), " 3.14");  // a temporary may be handed over
}

TEST(FormatAmount, ExamplesLeaveXUnchanged) {
    const struct {
        double x;
        int n;
        const char* text;
    } cases[] = {
        {2.5, 2, " 2.50"},
        {2.7, 0, " 2"},
        {-2.3, 0, "-3"},
        {-0.5, 0, "-1"},
        {1234567.891, -2, " 1,234,567.89"},
        {123.4, -2, " 123.40"},
        {-1234.5, -2, "-1,234.50"},
        {999.999, -2, " 1,000.00"},
        {-999999999.994, -2, "-999,999,999.99"},
        {1234.5, -4, " 1,234.5000"},
        {1234.5, 2, " 1234.50"},
        {5e9, -2, " 0.00"},
        {5e9, 0, " 5000000000"},  // no range check without decimals
    };
    // With n = 0 the table rounds toward minus infinity (2.7 to 2, -2.3 to -3), while with
    // decimals it rounds to nearest, so 999.999 at -2 carries to 1,000.00.
    for (const auto& c : cases) {
        const double x = c.x;
        double copy = x;
        EXPECT_EQ(FormatAmount(copy, c.n), c.text) << c.x << " n=" << c.n;
        EXPECT_EQ(copy, x);
    }
}

TEST(FormatAmount, NoCommasVariantIgnoresTheSignOfN) {
    EXPECT_EQ(FormatAmountNoCommas(1234567.891, -2), " 1234567.89");
    EXPECT_EQ(FormatAmountNoCommas(1234567.891, 2), " 1234567.89");
    EXPECT_EQ(FormatAmountNoCommas(2.5, 2), " 2.50");
    EXPECT_EQ(FormatAmountNoCommas(-2.3, 0), "-3");
}

TEST(FormatAmount, NonZeroGuardsDivisors) {
    EXPECT_EQ(NonZero(0), 1);
    EXPECT_EQ(NonZero(-0.0), 1);
    EXPECT_EQ(NonZero(-3.5), -3.5);
}

}  // namespace
}  // namespace corvane
