#include "tickentry/ticket_arithmetic.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>

#include "common/records/codecs.h"

namespace corvane {
namespace {

// A table from its mode and up to nine (from, to, rate) triples.
DockageTable Table(float mode, std::initializer_list<std::array<float, 3>> triples = {}) {
    DockageTable t{};
    t[0] = mode;
    int i = 1;
    for (const auto& triple : triples) {
        for (float v : triple) t[i++] = v;
    }
    return t;
}

// The worked ticket: 50000 pounds net at 17.5 moisture, bases 15.00 and 14.00, price 3.2500,
// unit weight 56.00; pay table mode 0 with 0.1 to 5 at 1.2; inventory table mode 1 without a
// matching triple; test weight 52 in 50 to 54 at 0.05; foreign matter 2 in 1 to 3 at 0.02; a
// vendor checkoff of 0.01 a unit.
constexpr double kNet = 50000;
constexpr int32_t kBasePay = 1500, kBaseInv = 1400, kPrice = 32500, kUnitWeight = 5600;
const DockageTable kPay = Table(0, {{0.1f, 5, 1.2f}});
const DockageTable kInv = Table(1, {{20, 30, 2}});
const DockageTable kTest = Table(0, {{50, 54, 0.05f}});
const DockageTable kForeign = Table(0, {{1, 3, 0.02f}});

TEST(TicketArithmetic, WorkedTicketFromWeightsToTotals) {
    const ShrinkFigures shrink = MoistureShrink(kNet, 17.5f, kBasePay, kBaseInv, kPay, kInv);
    EXPECT_EQ(NearestWholeText(shrink.pay_weight), "48500");
    EXPECT_EQ(NearestWholeText(shrink.inventory_weight), "48250");
    EXPECT_EQ(shrink.moisture_discount, 0);

    const double test = FindTestWeightDiscount(52, kTest);
    const double foreign = FindForeignMatterDiscount(2, kForeign);
    const std::string cpu = CostPerUnitText(kPrice, shrink.moisture_discount, test, foreign);
    EXPECT_EQ(cpu, " 3.1800");

    const std::string cost = CommodityCostText(CommodityCostOf(3.18, 48500, kUnitWeight));
    EXPECT_EQ(cost, " 2754.11");

    const CheckoffFigures checkoff = VendorCheckoff(std::string("\x03\0\0\0\0", 5), MKS(0.01f) + std::string(16, '\0'),
                                                    3, 48500, kUnitWeight);
    EXPECT_EQ(checkoff.text, " 8.66");
    EXPECT_DOUBLE_EQ(checkoff.amount, 8.66);
    EXPECT_DOUBLE_EQ(checkoff.rate, 0.01);
    EXPECT_EQ(NetToSupplierText(cost, checkoff.text), " 2745.45");

    EXPECT_EQ(FreightAmount("C0.25", kNet), 125);
    EXPECT_EQ(FreightAmount("T5", kNet), 125);
    EXPECT_EQ(TotalFreightCaption(125), "TOTAL FREIGHT       125.00");
    EXPECT_EQ(TotalTicketCaption(125, 2754.11), "TOTAL TICKET       2879.11");
}

TEST(TicketArithmetic, DockageScanTakesTheFirstTripleThatHoldsTheValue) {
    const DockageTable t = Table(0, {{0, 2, 1}, {2, 4, 2}, {1, 9, 3}});
    const struct {
        float value;
        UpperBound upper;
        float rate;
    } cases[] = {
        {1, UpperBound::Exclusive, 1},
        {2, UpperBound::Inclusive, 1},  // on the first triple's top: still the first
        {2, UpperBound::Exclusive, 2},  // falls to the next triple
        {4, UpperBound::Exclusive, 3},  // overlapping third triple
        {-0.5f, UpperBound::Inclusive, 0},
        {9, UpperBound::Exclusive, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DockageRate(t, c.value, c.upper), c.rate) << c.value;
    }
    // The ninth triple is scanned; element 0 is never a bound.
    DockageTable ninth{};
    ninth[25] = 10, ninth[26] = 20, ninth[27] = 7;
    EXPECT_EQ(DockageRate(ninth, 15, UpperBound::Exclusive), 7);
}

TEST(TicketArithmetic, MoistureShrinkOverTheTableModes) {
    const struct {
        const char* what;
        float moisture;
        DockageTable pay, inv;
        double pay_weight, inventory_weight, discount;
    } cases[] = {
        // Pay: matched rate loses rate percent a point; an inclusive upper bound.
        {"pay rate on the upper bound", 20, Table(0, {{0.1f, 5, 2}}), Table(0), 45000, 50000, 0},
        // Mode 1 without a match: one percent a point, either way of the base.
        {"mode 1 wetter", 17.5f, Table(1), Table(1), 48750, 48250, 0},
        {"mode 1 drier grows", 13, Table(1), Table(1), 51000, 50500, 0},
        {"mode 0 no match", 17.5f, Table(0, {{5, 9, 1}}), Table(0, {{5, 9, 1}}), 50000, 50000, 0},
        // A negative pay mode keeps the net and discounts the price by the rate.
        {"pay mode below 0", 17.5f, Table(-1, {{0, 5, -0.03f}}), Table(0), 50000, 50000, 0.03f},
        // Inventory: upper bound exclusive (3.5 is the top of the first triple).
        {"inventory upper bound", 17.5f, Table(0), Table(0, {{0, 3.5f, 9}, {3.5f, 5, 1}}), 50000, 48250, 0},
        {"inventory negative rate", 17.5f, Table(0), Table(0, {{0, 5, -2}}), 50000, 53500, 0},
        // A first bound below 0 is a flat percentage of the net; beyond -100 it wraps.
        {"flat -5", 30, Table(0), Table(1, {{-5, 0, 0}}), 50000, 47500, 0},
        {"flat -150", 30, Table(0), Table(0, {{-150, 0, 0}}), 50000, 75000, 0},
        // Cases no rule names keep the net, never a weight of an earlier ticket.
        {"pay negative rate, mode 0", 17.5f, Table(0, {{0, 5, -1}}), Table(0), 50000, 50000, 0},
        {"pay mode 2 no match", 17.5f, Table(2), Table(0), 50000, 50000, 0},
        {"inventory mode 2 no match", 17.5f, Table(0), Table(2), 50000, 50000, 0},
    };
    for (const auto& c : cases) {
        const ShrinkFigures f = MoistureShrink(kNet, c.moisture, kBasePay, kBaseInv, c.pay, c.inv);
        EXPECT_NEAR(f.pay_weight, c.pay_weight, 0.01) << c.what;
        EXPECT_NEAR(f.inventory_weight, c.inventory_weight, 0.01) << c.what;
        EXPECT_NEAR(f.moisture_discount, c.discount, 1e-6) << c.what;
    }
}

TEST(TicketArithmetic, ShrinkBeyondTheNetShowsItsSign) {
    // 60 points at 2 percent: the load shrinks by 120 percent.
    const ShrinkFigures f = MoistureShrink(1000, 75, kBasePay, kBaseInv, Table(0, {{0, 100, 2}}), Table(0, {{0, 100, 2}}));
    EXPECT_EQ(NearestWholeText(f.pay_weight), "-200");
    EXPECT_EQ(NearestWholeText(f.inventory_weight), "-220");
    EXPECT_EQ(PlainNumber(30000 - 30500), "-500");
    EXPECT_EQ(PlainNumber(50000.5), "50000.5");
    EXPECT_EQ(NearestWholeText(48500.5), "48501");
    EXPECT_EQ(NearestWholeText(-0.4), "0");
}

TEST(TicketArithmetic, GradeDiscountsAndCostPerUnit) {
    // Test weight 0 is looked up; foreign matter 0 or below is not, even with a triple there.
    const DockageTable low = Table(0, {{-1, 1, 0.04f}});
    EXPECT_FLOAT_EQ(FindTestWeightDiscount(0, low), 0.04f);
    EXPECT_EQ(FindForeignMatterDiscount(0, low), 0);
    EXPECT_EQ(FindForeignMatterDiscount(-0.5f, low), 0);
    EXPECT_FLOAT_EQ(FindForeignMatterDiscount(0.5f, low), 0.04f);
    EXPECT_EQ(FindForeignMatterDiscount(3, kForeign), 0);  // on the top of 1 to 3

    EXPECT_EQ(CostPerUnitText(0, 0, 0, 0), "");
    EXPECT_EQ(CostPerUnitText(0, 0.1, 0, 0), "");
    EXPECT_EQ(CostPerUnitText(32500, 0.03, 0, 0), " 3.2200");
    EXPECT_EQ(CostPerUnitText(500, 0.1, 0, 0), "-0.0500");
}

TEST(TicketArithmetic, CommodityCostIsEmptyWhenNothingIsOwed) {
    EXPECT_EQ(CommodityCostText(CommodityCostOf(0, 48500, kUnitWeight)), "");
    EXPECT_EQ(CommodityCostText(CommodityCostOf(3.18, 0, kUnitWeight)), "");
    // No unit weight on the contract: no division, no cost.
    EXPECT_EQ(CommodityCostOf(3.18, 48500, 0), 0);
    EXPECT_EQ(CommodityCostText(0.004), "");
    EXPECT_EQ(CommodityCostText(0.005), " 0.01");
}

TEST(TicketArithmetic, VendorCheckoffByCommodityNumber) {
    const std::string rates = MKS(0.01f) + MKS(0.02f) + MKS(0.03f) + MKS(0.04f) + MKS(0.05f);
    const struct {
        const char* what;
        std::string numbers;
        int commodity;
        int32_t unit_weight;
        const char* text;
        double rate;
    } cases[] = {
        {"second position", std::string("\x01\x03\0\0\0", 5), 3, kUnitWeight, " 17.32", 0.02},
        {"named twice: the later wins", std::string("\x03\0\x03\0\0", 5), 3, kUnitWeight, " 25.98", 0.03},
        {"not the vendor's commodity", std::string("\x01\x02\0\0\0", 5), 3, kUnitWeight, "0", 0},
        {"empty positions never match slot 0", std::string(5, '\0'), 0, kUnitWeight, "0", 0},
        {"no unit weight", std::string("\x03\0\0\0\0", 5), 3, 0, " 0.00", 0.01},
    };
    for (const auto& c : cases) {
        const CheckoffFigures f = VendorCheckoff(c.numbers, rates, c.commodity, 48500, c.unit_weight);
        EXPECT_EQ(f.text, c.text) << c.what;
        EXPECT_DOUBLE_EQ(f.rate, c.rate) << c.what;
    }
    // Rates are rounded to four decimals before they are used.
    const CheckoffFigures f = VendorCheckoff(std::string("\x05\0\0\0\0", 5), MKS(0.01234f) + std::string(16, '\0'), 5, 560000, 5600);
    EXPECT_DOUBLE_EQ(f.rate, 0.0123);
    EXPECT_EQ(f.text, " 123.00");  // 10000 units at 0.0123, not at 0.01234
}

TEST(TicketArithmetic, NetToSupplierReadsEmptyFieldsAsZero) {
    EXPECT_EQ(NetToSupplierText("", "0"), " 0.00");
    EXPECT_EQ(NetToSupplierText("", " 8.66"), "-8.66");
    EXPECT_EQ(NetToSupplierText(" 100.00", "abc"), " 100.00");
}

TEST(TicketArithmetic, FreightForms) {
    const struct {
        const char* text;
        double net;
        double freight;
    } cases[] = {
        {"C2.50", 50000, 1250},
        {"T5", 50000, 125},
        {"C0.333", 1000, 3.33},  // rounded to cents
        {"T0.001", 5000, 0},
        {"c0.25", 50000, 0},  // lower case: an amount, and no number
        {"0.25C", 50000, 0.25},
        {"87.5", 50000, 87.5},
        {"", 50000, 0},
        {"C", 50000, 0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(FreightAmount(c.text, c.net), c.freight) << c.text;
    }
    EXPECT_EQ(TotalFreightCaption(0), "TOTAL FREIGHT         0.00");
    EXPECT_EQ(TotalTicketCaption(1250, 1234567.891), "TOTAL TICKET    1235817.89");
}

}  // namespace
}  // namespace corvane
