#pragma once
// The figures of a scale ticket: net weight, the pay and inventory weights after moisture
// shrink, the grade discounts on the contract price, cost per unit, commodity cost, the vendor's
// checkoff, the net due to the supplier and the freight. Plain functions of the ticket's values,
// the contract's fields, the commodity's four dockage tables and the vendor's checkoff rates;
// the ticket screen calls them when the focus enters a field and shows what they give, and the
// save works its freight out with the same function as the screen.
#include <cstdint>
#include <string>

#include "common/commodity/commodity_files.h"

namespace corvane {

// Whether a value equal to a triple's upper bound lies in the triple: it does for the pay
// shrink table, and falls through to the next triple in the other three tables.
enum class UpperBound { Inclusive, Exclusive };

// The rate of the first of the table's nine triples (from, to, rate; elements 1 to 27) whose
// bounds hold the value, 0 when none does. Element 0, the table's mode, plays no part.
float DockageRate(const DockageTable& table, float value, UpperBound upper);

struct ShrinkFigures {
    double pay_weight = 0;         // pounds to pay for
    double inventory_weight = 0;   // pounds that go into inventory
    double moisture_discount = 0;  // currency per unit, when the pay table discounts the price
};

// The moisture shrink of a load of `net` pounds at `moisture` percent, against the contract's
// base moistures for pay and for inventory (stored as percent x 100).
//  - Pay: the rate of the pay table for moisture - base (upper bound inclusive) takes rate
//    percent of the net per moisture point; with no match, a table of mode 1 takes one percent
//    a point (so a load drier than the base weighs more) and mode 0 takes nothing; a table of
//    negative mode keeps the net and makes the rate a discount on the price.
//  - Inventory: a first bound below 0 is a flat percentage of the net (beyond -100 it wraps:
//    -150 gives 150 percent); otherwise as the pay part, upper bound exclusive, any non-zero
//    rate counting.
// A table mode or rate that none of these cases covers leaves the weight at the net.
ShrinkFigures MoistureShrink(double net, float moisture, int32_t base_pay_x100, int32_t base_inventory_x100,
                             const DockageTable& pay_table, const DockageTable& inventory_table);

// Discounts per unit for the test weight (any value is looked up, 0 too) and for the foreign
// matter percent (only a value above 0 is).
double FindTestWeightDiscount(float test_weight, const DockageTable& table);
double FindForeignMatterDiscount(float foreign_matter, const DockageTable& table);

// The cost per unit as shown: the contract price (x 10000) less the three discounts, with four
// decimals; empty for a contract without a price.
std::string CostPerUnitText(int32_t price_x10000, double moisture_discount, double test_weight_discount,
                            double foreign_matter_discount);

// cost per unit x pay weight / the contract's unit weight (pounds x 100); 0 when the contract
// has no unit weight.
double CommodityCostOf(double cost_per_unit, double pay_weight, int32_t unit_weight_x100);
// The commodity cost as shown: two decimals, empty when that rounds to 0.
std::string CommodityCostText(double cost);

struct CheckoffFigures {
    double rate = 0;         // currency per unit, rounded to four decimals
    double pay_weight = 0;   // pounds
    double unit_weight = 0;  // pounds per unit
    double amount = 0;       // the value of `text`
    std::string text = "0";  // what the checkoff field shows
};

// The vendor's checkoff on a commodity: of the five positions of the vendor's commodity numbers
// (one character each, its code the commodity number) the last that names commodity_number
// gives the rate (its Single among the five of checkoff_rates); checkoff = rate x pay weight /
// unit weight, shown with two decimals (0 when the contract has no unit weight). A vendor
// without that commodity gives all figures 0 and the text "0".
CheckoffFigures VendorCheckoff(const std::string& commodity_numbers, const std::string& checkoff_rates,
                               int commodity_number, double pay_weight, int32_t unit_weight_x100);

// The net due to the supplier as shown: commodity cost less checkoff, read from their field
// texts (an empty or non-numeric text counts 0), with two decimals.
std::string NetToSupplierText(const std::string& cost_text, const std::string& checkoff_text);

// The freight of a load of `net` pounds from the freight field: "C" and a rate per hundred
// pounds, "T" and a rate per ton (2000 pounds), each rounded to cents; anything else (a lower
// case letter too) is the amount itself.
double FreightAmount(const std::string& freight_text, double net);

// The two total lines: "TOTAL FREIGHT " and "TOTAL TICKET  ", each followed by the amount with
// two decimals right-justified in 12 characters.
std::string TotalFreightCaption(double freight);
std::string TotalTicketCaption(double freight, double commodity_cost);

// A figure as plain digits: its shortest decimal text, a minus sign in front of a negative one.
std::string PlainNumber(double x);
// The whole number nearest to x (a half up), as plain digits.
std::string NearestWholeText(double x);

}  // namespace corvane
