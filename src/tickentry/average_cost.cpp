/*
 * Works out a ticket's effect on a commodity's average cost on a copy of the held record.
 * AddTicketToHeld adds the ticket to stock and to one accumulator. Reaverage then recomputes cost
 * and price from the first step's result. CheckCost runs the two as separate steps. Costs, markups
 * and adders are stored x 10000, quantities in hundredths and values in cents.
 */
#include "tickentry/average_cost.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "common/text/formatters.h"
#include "common/text/text_helpers.h"
#include "platform/runtime/conversions.h"

namespace corvane {
namespace {

// Pounds per unit as the Single the cost works with.
float UnitFactor(int32_t weight_per_unit) { return static_cast<float>(weight_per_unit / 10000.0); }

}  // namespace

AverageCostResult AddTicketToHeld(const CommodityRecord& held, const PriceCheck& previous, double commodity_cost,
                                  double freight, double inventory_weight, int accumulator) {
    AverageCostResult r;
    r.check = previous;
    r.held = held;
    CommodityRecord& c = r.held;
    PriceCheck& p = r.check;

    p.LandedCost = commodity_cost + freight;
    r.old_quantity = c.InventoryQuantity;
    r.old_value = c.InventoryValue;
    // The verified cost starts as the stored unit cost: a UnitCost of 125000 gives 12.5.
    p.VerifiedCost = CSng(c.UnitCost / 10000.0);
    if (r.old_value > 0) {
        // Value in cents over quantity in hundredths, times pounds per unit; the two factors of
        // 100 cancel. For example, value 50000, quantity 1000 and UnitWeight 10000 give 50. With
        // no stock value, the previous old average is kept.
        p.OldAverageCost = r.old_quantity == 0 ? 0.0f : CSng(UnitFactor(c.UnitWeight) * r.old_value / r.old_quantity);
    }

    // Accumulator 2 goes to index 1; any other number goes to index 0.
    const int a = accumulator == 2 ? 1 : 0;
    // Scaled to the stored units: 12.34 pounds adds 1234, and a landed cost of 5.00 adds 500.
    const double quantity = inventory_weight * 100;
    const double value = p.LandedCost * 100;
    c.InventoryQuantity = Checked(c.InventoryQuantity + quantity);
    c.InventoryValue = Checked(c.InventoryValue + value);
    c.PurchasedQuantity[a] = Checked(c.PurchasedQuantity[a] + quantity);
    c.PurchasedCost[a] = Checked(c.PurchasedCost[a] + value);

    // Markup and adder are stored x 10000; the check keeps them as percent and currency for
    // Reaverage and PriceFromCost.
    p.MarkupValue = c.MarkupPercent / 10000.0;
    p.AdderValue = c.PriceAdder / 10000.0;
    return r;
}

void Reaverage(AverageCostResult& r, bool prices_change) {
    const CommodityRecord& c = r.held;
    // When any of these holds, r stays as the first part left it, with verify false.
    if (!prices_change || c.FixedPriceFlag == "Y" || r.old_quantity <= 0 || r.old_value <= 0) return;

    float factor = UnitFactor(c.UnitWeight);
    // A zero unit weight counts as a factor of 1, so the average is not forced to 0.
    if (factor == 0) factor = 1;
    // The average always runs over the opening stock and accumulator 1.
    const int32_t cost =
        CLng(factor * (c.BaseCost + c.PurchasedCost[0]) * 10000 / NonZero(c.BaseQuantity + c.PurchasedQuantity[0]));
    // The price adds the markup percent and the adder, scaled x 10000. For example, cost 500000
    // with markup 20 and adder 1.5 gives 1.2*500000 + 15000 = 615000.
    const int32_t price = CLng((1 + r.check.MarkupValue / 100) * cost + r.check.AdderValue * 10000);
    // Cost and price are both worked out before r is written, so an overflow in either CLng leaves
    // r as it was.
    r.held.UnitCost = cost;
    r.held.UnitPrice = price;
    r.check.VerifiedCost = CSng(cost / 10000.0);
    // Compared with the old average taken in the first part, before this ticket was added.
    r.verify = NeedsVerification(r.check.OldAverageCost, r.check.VerifiedCost);
}

CostCheck CheckCost(GuardedSteps& step, const CommodityRecord& held, const PriceCheck& previous, double commodity_cost,
                    double freight, double inventory_weight, int accumulator, bool prices_change) {
    // The fallback result: the held record with its present cost, markup and adder. It stands if
    // the first step fails.
    CostCheck c;
    c.result.held = held;
    c.result.check = previous;
    c.result.check.VerifiedCost = CSng(held.UnitCost / 10000.0);
    c.result.check.MarkupValue = held.MarkupPercent / 10000.0;
    c.result.check.AdderValue = held.PriceAdder / 10000.0;
    step([&] {
        c.result = AddTicketToHeld(held, previous, commodity_cost, freight, inventory_weight, accumulator);
        // Set only after AddTicketToHeld returns, so it stays false when the first part threw.
        c.added = true;
    });
    // The second part works on the first part's result only.
    if (c.added) step([&] { Reaverage(c.result, prices_change); });
    return c;
}

bool PricesChange(const std::string& stored_flag) {
    std::string flag = stored_flag;
    // Any flag other than "N" after trimming means prices change; a blank flag counts as such.
    return TrimBoth(NulsToSpaces(flag)) != "N";
}

const char* PriceChangeCaption(bool prices_change) {
    return prices_change ? "COMMODITY PRICE WILL CHANGE" : "COMMODITY PRICE WILL NOT CHANGE";
}

bool SameCostFigures(const CommodityRecord& a, const CommodityRecord& b) {
    // As stored, bit for bit: a figure read back from the file is the same bytes.
    const auto same = [](double x, double y) { return std::bit_cast<uint64_t>(x) == std::bit_cast<uint64_t>(y); };
    // Ids, integer figures and the flag compare by value, the doubles by their bits, so 0.0 and
    // -0.0 differ. The accumulator 2 figures are not compared.
    return a.CommodityId == b.CommodityId && a.UnitWeight == b.UnitWeight && a.UnitCost == b.UnitCost &&
           a.MarkupPercent == b.MarkupPercent && a.PriceAdder == b.PriceAdder && same(a.BaseQuantity, b.BaseQuantity) &&
           same(a.BaseCost, b.BaseCost) && same(a.InventoryValue, b.InventoryValue) &&
           same(a.InventoryQuantity, b.InventoryQuantity) && a.FixedPriceFlag == b.FixedPriceFlag &&
           same(a.PurchasedQuantity[0], b.PurchasedQuantity[0]) && same(a.PurchasedCost[0], b.PurchasedCost[0]);
}

bool NeedsVerification(float old_average, float new_cost) {
    const float change = std::fabs(old_average - new_cost);
    // For example, with an old average of 10, the limit is 1: a new cost of 11 does not need
    // verification, but 11.01 does. With an old average of 0, any different cost does.
    const float limit = old_average * 0.1f;
    return change > limit;
}

CostAndPrice PriceFromCost(float verified_cost, double markup, double adder) {
    CostAndPrice r;
    // For example, a verified cost of 12.5 gives 125000; with markup 20 and adder 0.5, the price
    // is (12.5*1.2 + 0.5)*10000 = 155000.
    r.unit_cost = CLng(static_cast<double>(verified_cost) * 10000);
    r.unit_price = CLng((verified_cost * (1 + markup / 100) + adder) * 10000);
    return r;
}

}  // namespace corvane
