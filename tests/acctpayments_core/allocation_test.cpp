// The spreading of a check over the grid's rows: acceptance, the two refusals, and the figures
// always derived from every row's accepted amount.
#include "acctpayments_core/allocation.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

// The check is 10000 cents. 60 is accepted, leaving 40.00. Then 50 on row 1 exceeds what is left:
// it is refused, row 1 stays 0 and its to-pay cell is blanked. 150 on row 2 gives OverPaid, and
// the total stays 6000.
TEST(Allocation, AcceptsWithinTheCheckAndRefusesBeyondIt) {
    PayTable table;
    table.Reset(3);
    AllocationStep first = EnterAmount(table, 0, "60", 10000);
    EXPECT_EQ(first.result, AllocationStep::Result::Accepted);
    EXPECT_FALSE(first.refusal);
    EXPECT_EQ(first.accepted, " 60.00");
    EXPECT_EQ(first.to_pay, " 60.00");
    EXPECT_EQ(first.paid, " 60.00");
    EXPECT_EQ(first.remaining, " 40.00");

    AllocationStep second = EnterAmount(table, 1, "50", 10000);
    EXPECT_EQ(second.result, AllocationStep::Result::InvalidAmount);
    ASSERT_TRUE(second.refusal);
    EXPECT_EQ(second.refusal->prompt, "INVALID AMOUNT");
    EXPECT_EQ(second.refusal->style, 272);
    EXPECT_EQ(second.refusal->title, "PAYMENTS");
    EXPECT_EQ(second.to_pay, "");
    EXPECT_EQ(second.paid, " 60.00");
    EXPECT_EQ(second.remaining, " 40.00");
    EXPECT_EQ(table.at(1), 0);

    AllocationStep over = EnterAmount(table, 2, "150", 10000);
    EXPECT_EQ(over.result, AllocationStep::Result::OverPaid);
    EXPECT_EQ(over.refusal->prompt, "OVER PAID THIS LOT");
    EXPECT_EQ(table.Total(), 6000);
}

// 30 + 70 fill the 100.00 check. Raising row 0 to 80 would make 150, so it is refused, and row 0
// drops to 0, not back to 30.
TEST(Allocation, ARefusedAmountReplacingAnAcceptedOneDropsItFromTheFigures) {
    PayTable table;
    table.Reset(2);
    EnterAmount(table, 0, "30", 10000);
    EnterAmount(table, 1, "70", 10000);
    // Row 0 raised beyond the check: refused, and its earlier 30.00 no longer counts.
    AllocationStep step = EnterAmount(table, 0, "80", 10000);
    EXPECT_EQ(step.result, AllocationStep::Result::InvalidAmount);
    EXPECT_EQ(step.accepted, " 0.00");
    EXPECT_EQ(step.paid, " 70.00");
    EXPECT_EQ(step.remaining, " 30.00");
}

// 1200 rows of 1.00 (100 cents) each make exactly the 120000-cent check. Raising row 1100 to 2
// would make 120100, so it is refused.
TEST(Allocation, EveryRowOfALargeGridCounts) {
    PayTable table;
    table.Reset(1200);
    for (size_t row = 0; row < 1200; ++row) EXPECT_FALSE(EnterAmount(table, row, "1", 120000).refusal);
    EXPECT_EQ(table.Total(), 120000);
    EXPECT_EQ(EnterAmount(table, 1100, "2", 120000).result, AllocationStep::Result::InvalidAmount);
}

// "12.345" as a double lies just below the half, so it rounds to 1234. 0.125 and 0.375 are exact
// halves and go to the even cent. Empty input gives 0, and parsing stops at the first letter.
TEST(Allocation, TypedAmountsBecomeCentsWithHalvesToEven) {
    EXPECT_EQ(TypedCents("12.345"), 1234);  // 1234.4999... in binary
    EXPECT_EQ(TypedCents("0.125"), 12);
    EXPECT_EQ(TypedCents("0.375"), 38);
    EXPECT_EQ(TypedCents("-50"), -5000);
    EXPECT_EQ(TypedCents(""), 0);
    EXPECT_EQ(TypedCents("12abc"), 1200);
}

}  // namespace
}  // namespace corvane
