#pragma once
// The commodity's weighted-average cost: when the invoice field of a ticket is left, the ticket
// (its inventory weight and its landed cost, commodity cost plus freight) is added to the
// commodity record the screen holds and, when prices may change, the unit cost is averaged
// again over the period's opening stock and the receipts of accumulator 1, and the unit price
// derived from it. A new cost more than 10% away from the old average asks for verification.
#include <cstdint>
#include <string>

#include "common/commodity/commodity_files.h"
#include "platform/runtime/guarded.h"

namespace corvane {

// What the ticket screen keeps of the last check for the save; nothing resets it between
// tickets.
struct PriceCheck {
    float VerifiedCost = 0;    // currency per unit: the cost the save stores
    float OldAverageCost = 0;  // currency per unit: the average before this ticket
    double MarkupValue = 0;    // percent
    double AdderValue = 0;     // currency per unit
    double LandedCost = 0;     // currency: commodity cost plus freight
};

struct AverageCostResult {
    PriceCheck check;
    CommodityRecord held;     // the record with the ticket added (in memory only)
    double old_quantity = 0;  // the held stock before the ticket, hundredths
    double old_value = 0;     // cents
    bool verify = false;      // the new cost is more than 10% away from the old average
};

// The check runs in two parts, so that an overflow in the second leaves the first's result
// (the ticket added, the present cost as the verified cost) standing.
//
// First: the ticket added to `held` as it stood before this ticket; the verified cost is the
// present cost. `previous` supplies what this part leaves alone (the old average when there is
// no stock). A stock value with no quantity gives an old average of 0 rather than a division by
// zero. Raises error 6 when a figure overflows.
AverageCostResult AddTicketToHeld(const CommodityRecord& held, const PriceCheck& previous, double commodity_cost,
                                  double freight, double inventory_weight, int accumulator);
// Second: when prices may change, the commodity keeps no fixed price and there was stock, the
// cost averaged again over the opening stock and accumulator 1, the price derived from it, the
// verified cost set to it and `verify` to whether it moved more than 10%. Raises error 6 when
// the cost or price overflows a Long, with `r` unchanged.
void Reaverage(AverageCostResult& r, bool prices_change);

// The check as the ticket screen makes it when the invoice field is left, each part one step of
// `step` (the caller's error trap): the ticket added to `held` and, when `prices_change`, the
// cost averaged again. Where the first part fails, `added` is false and `result` is `held` as it
// stands with its present cost as the verified cost; where the second fails, `result` is the
// first part's. The ticket save makes the same check on the commodity as stored under its holds.
struct CostCheck {
    AverageCostResult result;
    bool added = false;
};
CostCheck CheckCost(GuardedSteps& step, const CommodityRecord& held, const PriceCheck& previous, double commodity_cost,
                    double freight, double inventory_weight, int accumulator, bool prices_change);

// Whether tickets move their commodity's cost, from the flag COMLOCK.DAT stores: only "N" (NULs
// read as blanks, blanks trimmed) says they do not. And what the ticket screen shows for it.
bool PricesChange(const std::string& stored_flag);
const char* PriceChangeCaption(bool prices_change);

// Whether two records of a commodity hold the same figures its average cost is worked out from
// (the steps above): its unit weight, cost, markup and adder, its opening stock, its stock on
// hand, its fixed-price flag and the receipts of accumulator 1.
bool SameCostFigures(const CommodityRecord& a, const CommodityRecord& b);

// Whether a new cost needs verification: more than 10% away from the old average, in single
// precision (exactly 10% does not).
bool NeedsVerification(float old_average, float new_cost);

// The unit cost and unit price (both x 10000, rounded) that a verified cost gives with the
// commodity's markup and adder.
struct CostAndPrice {
    int32_t unit_cost = 0;
    int32_t unit_price = 0;
};
CostAndPrice PriceFromCost(float verified_cost, double markup, double adder);

}  // namespace corvane
