#include "periodclose_core/roll/aging.h"

#include <gtest/gtest.h>

#include "platform/runtime/runtime_error.h"
#include "support/raised_error.h"

namespace corvane {
namespace {

TEST(Aging, BucketsFollowTheBalance) {
    struct Case {
        AgingBuckets stored;
        int32_t opening, closing;
        AgingBuckets aged;
    } cases[] = {
        // Buckets 100, 50, 25 against an opening balance of 200: the newest becomes 125, then
        // ages; the newest takes the closing balance less the rest.
        {{100, 50, 25}, 200, 400, {200, 125, 75}},
        // A closing balance below previous + older: the newest is 0.
        {{100, 50, 25}, 200, 150, {0, 125, 75}},
        // Buckets that add up stay; opening 500 with 100, 300, 0 gives 200 first.
        {{100, 300, 0}, 500, 650, {150, 200, 300}},
        // A negative opening difference leaves the newest at 0.
        {{10, 20, 30}, 40, 40, {0, 0, 50}},
        // Negative buckets are pushed to the newer ones: older -50 and previous 20 give
        // previous -30, which lowers the closing balance.
        {{20, 20, -70}, -30, 100, {70, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AgeBalance(c.stored, c.opening, c.closing), c.aged)
            << c.stored.newest << " " << c.stored.previous << " " << c.stored.older;
    }
}

TEST(Aging, LongOverflowIsError6) {
    EXPECT_EQ(testing::RaisedError([] { AgeBalance({2147483647, 1, 0}, 5, 5); }), err::Overflow);
}

}  // namespace
}  // namespace corvane
