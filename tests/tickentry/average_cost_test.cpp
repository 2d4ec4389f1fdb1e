// The average cost worked out when the invoice field is left, and the cost and price the save
// stores from a verified cost.
#include <gtest/gtest.h>

#include <string>

#include "tickentry/average_cost.h"

namespace corvane {
namespace {

// Stock of 1.00 (hundredths) worth 2.50 with a unit factor of 1: an old average of 2.50. The
// opening stock gives the new cost: base value / base quantity per unit.
CommodityRecord Stocked(double base_value) {
    CommodityRecord c;
    c.UnitWeight = 10000;
    c.UnitCost = 25000;
    c.InventoryQuantity = 100;
    c.InventoryValue = 250;
    c.BaseQuantity = 100;
    c.BaseCost = base_value;
    c.FixedPriceFlag = " ";
    return c;
}

TEST(AverageCost, VerificationOnlyBeyondTenPercent) {
    struct Case {
        const char* name;
        double base_value;
        int32_t cost;
        bool verify;
    } cases[] = {
        {"8% more", 270, 27000, false},
        {"12% more", 280, 28000, true},
        {"exactly 10% more", 275, 27500, false},
        {"just above 10%", 275.01, 27501, true},
        {"exactly 10% less", 225, 22500, false},
        {"12% less", 220, 22000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AverageCostResult r = AddTicketToHeld(Stocked(c.base_value), {}, 0, 0, 0, 1);
        Reaverage(r, true);
        EXPECT_FLOAT_EQ(r.check.OldAverageCost, 2.5f);
        EXPECT_EQ(r.held.UnitCost, c.cost);
        EXPECT_FLOAT_EQ(r.check.VerifiedCost, c.cost / 10000.0f);
        EXPECT_EQ(r.verify, c.verify);
    }
}

// 56-pound bushels: 56,000 pounds worth 2,500.00 (2.50 a bushel), then a ticket of 48,250
// pounds landed at 2,879.11 into accumulator 1.
TEST(AverageCost, ATicketMovesTheAverageAndThePrice) {
    CommodityRecord corn = Stocked(250000);
    corn.UnitWeight = 560000;
    corn.BaseQuantity = corn.InventoryQuantity = 5600000;
    corn.InventoryValue = 250000;
    corn.MarkupPercent = 100000;  // 10%
    corn.PriceAdder = 500;        // 0.05
    AverageCostResult r = AddTicketToHeld(corn, {}, 2754.11, 125, 48250, 1);
    EXPECT_DOUBLE_EQ(r.check.LandedCost, 2879.11);
    EXPECT_DOUBLE_EQ(r.held.InventoryQuantity, 10425000);
    EXPECT_DOUBLE_EQ(r.held.PurchasedQuantity[0], 4825000);
    EXPECT_DOUBLE_EQ(r.held.PurchasedCost[0], 287911);
    EXPECT_FLOAT_EQ(r.check.VerifiedCost, 2.5f);  // until averaged
    Reaverage(r, true);
    // 56 x 537,911 x 10000 / 10,425,000 = 28,895.1; price 1.1 x 28,895 + 500 = 32,284.5 in
    // decimals, a hair above the half in binary (1.1 is stored a little above 1.1).
    EXPECT_EQ(r.held.UnitCost, 28895);
    EXPECT_EQ(r.held.UnitPrice, 32285);
    EXPECT_TRUE(r.verify);
}

TEST(AverageCost, CasesThatKeepThePresentCost) {
    struct Case {
        const char* name;
        CommodityRecord held;
        bool prices_change;
    };
    CommodityRecord fixed = Stocked(280);
    fixed.FixedPriceFlag = "Y";
    CommodityRecord empty = Stocked(280);
    empty.InventoryQuantity = 0;
    empty.InventoryValue = 0;
    // A stock value without a quantity: no division by zero, an old average of 0, no average.
    CommodityRecord no_quantity = Stocked(280);
    no_quantity.InventoryQuantity = 0;
    const Case cases[] = {
        {"prices do not change", Stocked(280), false},
        {"fixed price", fixed, true},
        {"no stock yet", empty, true},
        {"value without quantity", no_quantity, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AverageCostResult r = AddTicketToHeld(c.held, {}, 100, 0, 10, 1);
        Reaverage(r, c.prices_change);
        EXPECT_EQ(r.held.UnitCost, 25000);
        EXPECT_FLOAT_EQ(r.check.VerifiedCost, 2.5f);
        EXPECT_FALSE(r.verify);
        EXPECT_DOUBLE_EQ(r.held.InventoryValue, c.held.InventoryValue + 10000);  // the ticket is added all the same
    }
    AverageCostResult r = AddTicketToHeld(no_quantity, {.OldAverageCost = 9}, 100, 0, 10, 1);
    EXPECT_EQ(r.check.OldAverageCost, 0.0f);
}

// No weight per unit: the old average is 0, so any new cost asks; the new cost is worked out
// per hundredth as with a factor of 1.
TEST(AverageCost, NoWeightPerUnit) {
    CommodityRecord c = Stocked(270);
    c.UnitWeight = 0;
    AverageCostResult r = AddTicketToHeld(c, {}, 0, 0, 0, 1);
    Reaverage(r, true);
    EXPECT_EQ(r.check.OldAverageCost, 0.0f);
    EXPECT_EQ(r.held.UnitCost, 27000);
    EXPECT_TRUE(r.verify);
}

// In the next period the ticket goes into accumulator 2; the average still runs over the
// opening stock and accumulator 1.
TEST(AverageCost, SecondAccumulatorTakesTheTicketButNotTheAverage) {
    AverageCostResult r = AddTicketToHeld(Stocked(270), {}, 500, 0, 100, 2);
    Reaverage(r, true);
    EXPECT_DOUBLE_EQ(r.held.PurchasedQuantity[1], 10000);
    EXPECT_DOUBLE_EQ(r.held.PurchasedCost[1], 50000);
    EXPECT_DOUBLE_EQ(r.held.PurchasedQuantity[0], 0);
    EXPECT_EQ(r.held.UnitCost, 27000);
}

TEST(AverageCost, StoredCostAndPriceFromTheVerifiedCost) {
    const CostAndPrice typed = PriceFromCost(2.6f, 10, 0.05);
    EXPECT_EQ(typed.unit_cost, 26000);
    EXPECT_EQ(typed.unit_price, 29100);
    const CostAndPrice none = PriceFromCost(0, 10, 0.05);  // a cost typed as no number
    EXPECT_EQ(none.unit_cost, 0);
    EXPECT_EQ(none.unit_price, 500);
}

}  // namespace
}  // namespace corvane
