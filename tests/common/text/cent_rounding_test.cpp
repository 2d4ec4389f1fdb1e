/*
 * Checks RoundCents, which rounds a value held by reference to whole cents with halves going up
 * (2.125 to 2.13, -2.125 to -2.12). Beyond one billion it returns 0, and the left column shows for
 * which of those inputs it also clears the caller's variable.
 */
#include "common/text/cent_rounding.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(CentRounding, HalfUpToWholeCents) {
    const struct {
        double x, rounded, left;
    } cases[] = {
        {2.125, 2.13, 2.125},
        {2.124, 2.12, 2.124},
        {-2.125, -2.12, -2.125},
        {0, 0, 0},
        {1000000000, 1000000000, 1000000000},
        {1000000000.01, 0, 1000000000.01},
        {20000000000, 0, 0},        // the caller's variable is cleared
        {-10000000000, 0, -10000000000},  // the bound itself stays
        {-20000000000, 0, 0},
    };
    for (const auto& c : cases) {
        double x = c.x;
        EXPECT_EQ(RoundCents(x), c.rounded) << c.x;
        EXPECT_EQ(x, c.left) << c.x;
    }
    EXPECT_EQ(RoundCents(10.005), 10.01);
}

}  // namespace
}  // namespace corvane
