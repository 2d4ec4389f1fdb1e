/*
 * Checks the numeric conversions. CInt and CLng round to the nearest whole number, sending halves
 * to the even neighbour, and raise err::Overflow once the rounded result leaves the 16- or 32-bit
 * range. Int floors while Fix truncates, and CSng narrows to float. Divide and Checked turn
 * infinite or undefined results into runtime errors, which RaisedError catches.
 */
#include "platform/runtime/conversions.h"

#include <gtest/gtest.h>

#include "support/raised_error.h"

namespace corvane {
namespace {

using testing::RaisedError;

TEST(NumberConversions, HalvesGoToTheEvenNeighbour) {
    const struct {
        double x;
        int expected;
    } cases[] = {
        {0.5, 0},   {1.5, 2},    {2.5, 2},     {3.5, 4},       {-0.5, 0},        {-1.5, -2},
        {-2.5, -2}, {2.4999, 2}, {2.5001, 3},  {12.5, 12},     {32767.4, 32767}, {-32768.5, -32768},
        {0.125 * 100, 12},  // an entry of 0.125 is 12 cents
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CInt(c.x), c.expected) << c.x;
        EXPECT_EQ(CLng(c.x), c.expected) << c.x;
    }
    // At the 32-bit edges, .4 rounds down to the largest value and -2147483648.5 goes to its even
    // neighbour, the smallest value.
    EXPECT_EQ(CLng(2147483647.4), 2147483647);
    EXPECT_EQ(CLng(-2147483648.5), -2147483648);
    // 55.5 is exact in binary, so the product is exactly 5550 and there is no half to round.
    EXPECT_EQ(CLng(55.5 * 100), 5550);
}

TEST(NumberConversions, OutOfRangeIsOverflow) {
    // 32767.5 rounds to the even 32768 before the range check, so it overflows even though its
    // integer part fits.
    EXPECT_EQ(RaisedError([] { CInt(32767.5); }), err::Overflow);
    EXPECT_EQ(RaisedError([] { CInt(-32769.0); }), err::Overflow);
    EXPECT_EQ(RaisedError([] { CLng(2147483647.5); }), err::Overflow);
    EXPECT_EQ(RaisedError([] { CLng(-2147483649.0); }), err::Overflow);
    EXPECT_EQ(RaisedError([] { CInt(32768); }), err::Overflow);           // a whole number too
    EXPECT_EQ(RaisedError([] { CLng(int64_t{1} << 31); }), err::Overflow);
    EXPECT_EQ(RaisedError([] { CLng(4294967295u); }), err::Overflow);
    EXPECT_EQ(CInt(-32768), -32768);
    EXPECT_EQ(RaisedError([] { CSng(1e39); }), err::Overflow);
    EXPECT_EQ(CSng(0.1), 0.1f);
}

TEST(NumberConversions, IntFloorsAndFixTruncates) {
    const struct {
        double x, floor, trunc;
    } cases[] = {
        {2.7, 2, 2}, {-2.3, -3, -2}, {-2.5, -3, -2}, {-0.5, -1, 0}, {5, 5, 5}, {-5, -5, -5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Int(c.x), c.floor) << c.x;
        EXPECT_EQ(Fix(c.x), c.trunc) << c.x;
    }
}

TEST(NumberConversions, DivisionErrors) {
    EXPECT_EQ(Divide(7, 2), 3.5);
    EXPECT_EQ(RaisedError([] { Divide(1, 0); }), err::DivisionByZero);
    // Zero over zero is reported as overflow, not division by zero. 1e300 over 1e-300 overflows
    // because the quotient is infinite.
    EXPECT_EQ(RaisedError([] { Divide(0, 0); }), err::Overflow);
    EXPECT_EQ(RaisedError([] { Divide(1e300, 1e-300); }), err::Overflow);
    EXPECT_EQ(RaisedError([] { Checked(1e308 * 10); }), err::Overflow);
}

}  // namespace
}  // namespace corvane
