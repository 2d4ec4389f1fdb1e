/*
 * Works out a scale ticket's figures from plain values; none of the functions keeps state.
 * DockageRate looks a value up in a commodity's dockage table, and MoistureShrink uses it to turn
 * the net into pay and inventory weights. The discount, cost, checkoff and freight functions then
 * turn those weights and the contract's fields, stored as integers times 100 or 10000, into the
 * amounts and texts the screen shows. Several amounts are formatted to text and read back with
 * Val, so a figure equals what its field shows.
 */
#include "tickentry/ticket_arithmetic.h"

#include <cmath>

#include "common/records/codecs.h"
#include "common/text/formatters.h"
#include "common/text/text_helpers.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/number_text.h"

namespace corvane {
namespace {

// The nine triples fill elements 1 to 27; element 0 holds the table's mode.
constexpr int kTriples = 9;

// A base moisture stored as percent x 100, as the Single the shrink compares with.
float BasePercent(int32_t base_x100) { return static_cast<float>(base_x100 / 100.0); }

// For example, 1234.5 gives the head followed by "1234.50" right-justified in 12 characters.
std::string TotalCaption(const char* head, double amount) {
    return head + PadLeft(FormatAmountNoCommas(amount, 2), 12);
}

}  // namespace

float DockageRate(const DockageTable& table, float value, UpperBound upper) {
    for (int t = 0; t < kTriples; ++t) {
        const float from = table[1 + 3 * t];
        const float to = table[2 + 3 * t];
        // Take a triple (0, 2, 0.5) followed by (2, 4, 0.75) and a value of 2. Inclusive matching
        // returns 0.5; exclusive matching falls through and returns 0.75.
        const bool below_top = upper == UpperBound::Inclusive ? value <= to : value < to;
        if (from <= value && below_top) return table[3 + 3 * t];
    }
    return 0;
}

ShrinkFigures MoistureShrink(double net, float moisture, int32_t base_pay_x100, int32_t base_inventory_x100,
                             const DockageTable& pay_table, const DockageTable& inventory_table) {
    ShrinkFigures f;

    // Pay weight. The moisture points and their loss are Singles, as the tables are.
    const float base_pay = BasePercent(base_pay_x100);
    const float points_pay = moisture - base_pay;
    const float pay_rate = DockageRate(pay_table, points_pay, UpperBound::Inclusive);
    const float pay_mode = pay_table[0];
    // Net 10000, moisture 17, base 1500 and rate 0.5 give 2 points and a loss of 1.0, so the pay
    // weight is 9900. A negative mode never enters this branch, even with a positive rate.
    if (pay_rate > 0 && pay_mode >= 0) {
        const float loss = points_pay * pay_rate;
        f.pay_weight = (100.0 - loss) * net / 100.0;
    } else if (pay_mode == 1 && pay_rate == 0) {
        // Mode 1 with no match: net 10000, moisture 13 and base 15 give 10000 + 10000 × 2 / 100 =
        // 10200.
        f.pay_weight = net + net * static_cast<float>(base_pay - moisture) / 100.0;
    } else if (pay_mode < 0) {
        f.pay_weight = net;
        f.moisture_discount = std::fabs(pay_rate);
    } else {
        // Mode 0 without a match, and any mode or rate no rule names: no shrink.
        f.pay_weight = net;
    }

    // Inventory weight.
    float flat = inventory_table[1];
    if (flat < 0) {
        while (flat < -100) flat = std::fabs(flat + 100);
        f.inventory_weight = (flat / 100.0 + 1) * net;
        return f;
    }
    const float base_inventory = BasePercent(base_inventory_x100);
    const float points_inventory = moisture - base_inventory;
    const float inventory_rate = DockageRate(inventory_table, points_inventory, UpperBound::Exclusive);
    const float inventory_mode = inventory_table[0];
    // A negative inventory rate also counts here and makes the loss negative, so the weight comes
    // out above the net.
    if (inventory_rate != 0) {
        const float loss = points_inventory * inventory_rate;
        f.inventory_weight = (100.0 - loss) * net / 100.0;
    } else if (inventory_mode == 1) {
        f.inventory_weight = static_cast<float>(base_inventory - moisture) * net / 100.0 + net;
    } else {
        f.inventory_weight = net;
    }
    return f;
}

double FindTestWeightDiscount(float test_weight, const DockageTable& table) {
    return DockageRate(table, test_weight, UpperBound::Exclusive);
}

double FindForeignMatterDiscount(float foreign_matter, const DockageTable& table) {
    return foreign_matter > 0 ? DockageRate(table, foreign_matter, UpperBound::Exclusive) : 0.0;
}

std::string CostPerUnitText(int32_t price_x10000, double moisture_discount, double test_weight_discount,
                            double foreign_matter_discount) {
    const double price = price_x10000 / 10000.0;
    // A contract without a price gives an empty text whatever the discounts are.
    if (price == 0) return "";
    return FormatAmountNoCommas(price - moisture_discount - test_weight_discount - foreign_matter_discount, 4);
}

double CommodityCostOf(double cost_per_unit, double pay_weight, int32_t unit_weight_x100) {
    const double unit_weight = unit_weight_x100 / 100.0;
    // A unit weight of 0 gives a cost of 0 instead of a division by zero.
    if (unit_weight == 0) return 0;
    return cost_per_unit * pay_weight / unit_weight;
}

std::string CommodityCostText(double cost) {
    const std::string text = FormatAmountNoCommas(cost, 2);
    // A cost such as 0.004 formats as 0.00, so the field shows empty.
    return Val(text) == 0 ? "" : text;
}

CheckoffFigures VendorCheckoff(const std::string& commodity_numbers, const std::string& checkoff_rates,
                               int commodity_number, double pay_weight, int32_t unit_weight_x100) {
    CheckoffFigures f;
    // The loop reads all five positions, so a later match overwrites an earlier one. A code of 0,
    // a NUL character, never matches.
    for (size_t i = 0; i < 5 && i < commodity_numbers.size(); ++i) {
        const int code = static_cast<unsigned char>(commodity_numbers[i]);
        if (code <= 0 || code != commodity_number) continue;
        const std::string rate_field = checkoff_rates.size() >= 4 * i + 4 ? checkoff_rates.substr(4 * i, 4) : "";
        // Rounding the rate to four decimals through text fixes it at what a four-decimal display
        // would show.
        f.rate = Val(FormatFixed(static_cast<double>(CVS(rate_field)), 4));
        f.pay_weight = pay_weight;
        f.unit_weight = unit_weight_x100 / 100.0;
        const double checkoff = f.unit_weight == 0 ? 0.0 : f.rate * f.pay_weight / f.unit_weight;
        f.text = FormatAmountNoCommas(checkoff, 2);
        // The amount is read back from the two-decimal text, so it equals the shown checkoff.
        f.amount = Val(f.text);
    }
    return f;
}

std::string NetToSupplierText(const std::string& cost_text, const std::string& checkoff_text) {
    return FormatAmountNoCommas(Val(cost_text) - Val(checkoff_text), 2);
}

double FreightAmount(const std::string& freight_text, double net) {
    // Only an upper-case first letter selects a rate. For example, "C1.5" on 40000 pounds gives
    // 600.00, and "T30" on 40000 pounds also gives 600.00.
    const char kind = freight_text.empty() ? '\0' : freight_text[0];
    if (kind == 'C' || kind == 'T') {
        const double rate = Val(std::string_view(freight_text).substr(1));
        const double per = kind == 'C' ? 100.0 : 2000.0;
        return Val(FormatAmountNoCommas(net * rate / per, 2));
    }
    return Val(freight_text);
}

std::string TotalFreightCaption(double freight) { return TotalCaption("TOTAL FREIGHT ", freight); }

std::string TotalTicketCaption(double freight, double commodity_cost) {
    return TotalCaption("TOTAL TICKET  ", freight + commodity_cost);
}

std::string PlainNumber(double x) {
    std::string text = Str(x);
    // Drops a leading space that Str may put where a minus sign would go.
    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    return text;
}

// Adding 0.5 before Int rounds a half up: 2.5 gives 3 and 2.4 gives 2.
std::string NearestWholeText(double x) { return PlainNumber(Int(x + 0.5)); }

}  // namespace corvane
