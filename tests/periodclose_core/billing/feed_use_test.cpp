#include "periodclose_core/billing/feed_use.h"

#include <gtest/gtest.h>

#include "common/yard_fixture.h"
#include "support/raised_error.h"

namespace corvane::billing {
namespace {

class FeedUse : public YardTest {
protected:
    void Fee(int number, char kind) {
        std::string record(64, ' ');
        record[20] = kind;
        yard.WriteRecordBytes("FEES.DAT", 64, number, record);
    }
    void Commodity(int number, const std::string& id) { yard.PutCommodityRecord(number, MakeCommodity(id, "X")); }
};

TEST_F(FeedUse, TablesKeepFirstMetOrderAndOneEntryAKey) {
    FeedUseTables t;
    t.AddRation(7, 100, 250);
    t.AddRation(0, 5, 1);  // key 0 is a key like any other
    t.AddRation(7, 50, 125);
    ASSERT_EQ(t.rations.size(), 2u);
    EXPECT_EQ(t.rations.entries()[0].key, 7);
    EXPECT_EQ(t.rations.entries()[0].quantity, 150);
    EXPECT_EQ(t.rations.entries()[0].amount, 375);
    EXPECT_EQ(t.rations.entries()[1].key, 0);
    t.AddFee(3, 2147483000);
    EXPECT_EQ(testing::RaisedError([&] { t.AddFee(3, 1000); }), err::Overflow);
    EXPECT_EQ(t.fees.entries()[0].amount, 2147483000) << "the failed sum leaves the entry as it was";
}

TEST_F(FeedUse, EmptyTablesGiveZerosWithoutReadingFeesOrCommodities) {
    const FeedUseTotals totals = FormFeedUseTotals(folder(), FeedUseTables{}, {"CORN", "HAY ", "    "});
    EXPECT_EQ(totals.RationAmountTotal, 0);
    EXPECT_EQ(totals.OtherFeeTotal, 0);
    EXPECT_EQ(totals.CommodityAmountTotal, 0);
}

// A hand-worked yard: rations 7 and 9 fed regularly, ration 9 also as a special ration in pen
// slot 3, ration 12 only as a special ration in slot 5; fees of four kinds; three commodities.
TEST_F(FeedUse, TotalsOfRationsFeesAndCommodities) {
    Fee(1, '\x01');
    Fee(2, '\x09');
    Fee(3, '1');  // the digit, not the code 1
    Fee(4, '\x0b');
    Fee(5, '\x0a');
    Commodity(1, "CORN");
    Commodity(2, " HAY");
    Commodity(3, "SALT");
    FeedUseTables t;
    t.AddRation(7, 1000, 5000);
    t.AddRation(9, 200, 900);
    t.AddSpecialRation(3, 9, 300, 1200);
    t.AddSpecialRation(5, 12, 50, 333);
    t.AddFee(1, 1000);
    t.AddFee(2, 250);
    t.AddFee(3, 75);
    t.AddFee(4, 40);
    t.AddFee(5, 10);
    t.AddFee(0, 99999);  // fee number 0 takes no part
    t.AddCommodity(1, 4000, 12000);
    t.AddCommodity(2, 100, 700);
    t.AddCommodity(3, 7, 21);
    // "HAY" trimmed matches " HAY" trimmed; code 3 is also "CORN" but code 1 takes it first.
    const FeedUseTotals r = FormFeedUseTotals(folder(), t, {"CORN", "HAY ", "CORN"});

    EXPECT_EQ(r.quantity[0], 1200);
    EXPECT_EQ(r.amount[0], 5900);
    EXPECT_EQ(r.quantity[3], 300);
    EXPECT_EQ(r.amount[5], 333);
    EXPECT_EQ(r.quantity[1], 0);
    EXPECT_DOUBLE_EQ(r.SpecialRationQuantity, 3.5);
    EXPECT_EQ(r.SpecialRationAmount, 12.0 + 3.33);
    EXPECT_EQ(r.RationQuantityTotal, 12 + r.SpecialRationQuantity);
    EXPECT_EQ(r.RationAmountTotal, 59 + r.SpecialRationAmount);
    EXPECT_EQ(r.FeeKind1Total, 10);
    EXPECT_EQ(r.FeeKind9Total, 2.5);
    EXPECT_EQ(r.FeeKind10Total, 0.1);
    EXPECT_EQ(r.FeeKind11Total, 0.4);
    EXPECT_EQ(r.OtherFeeTotal, 0.75);
    EXPECT_EQ(r.CommodityQuantityTotal, 4107);
    EXPECT_EQ(r.CommodityAmountTotal, 12721);
    EXPECT_EQ(r.CodeQuantity[0], 4000);
    EXPECT_EQ(r.CodeAmount[1], 700);
    EXPECT_EQ(r.CodeAmount[2], 0);
}

TEST_F(FeedUse, LimitsAndBadNumbersGoToTheTrap) {
    FeedUseTables many;
    for (int k = 1; k <= 401; ++k) many.AddCommodity(static_cast<int16_t>(k), 1, 1);
    EXPECT_EQ(testing::RaisedError([&] { FormFeedUseTotals(folder(), many, {"", "", ""}); }),
              err::SubscriptOutOfRange);
    FeedUseTables zero;
    zero.AddCommodity(0, 5, 5);
    Commodity(1, "CORN");
    EXPECT_EQ(testing::RaisedError([&] { FormFeedUseTotals(folder(), zero, {"", "", ""}); }),
              err::BadRecordNumber);
}

// The rules where the Quicken edition's folds differ: a fold without an order code takes none
// of its entries, commodity 0 is left out, and a commodity equal to several summary codes adds
// to each.
TEST_F(FeedUse, FoldRulesOfTheQuickenEdition) {
    Fee(1, '\x01');
    Fee(2, '\x0b');
    Commodity(1, "CORN");
    Commodity(2, "HAY ");
    FeedUseTables t;
    t.AddRation(7, 1000, 5000);
    t.AddSpecialRation(2, 7, 100, 400);
    t.AddFee(1, 1000);
    t.AddFee(2, 40);
    t.AddFee(-3, 555);          // a fee numbered below 1 takes no part
    t.AddCommodity(0, 9, 99);   // no commodity record 0
    t.AddCommodity(1, 4000, 12000);
    t.AddCommodity(2, 100, 700);
    FoldRules quicken;
    quicken.commodity_zero_left_out = true;
    quicken.every_equal_code = true;
    const SummaryCodes codes{"CORN", "HAY", "CORN "};

    const FeedUseTotals all = FormFeedUseTotals(folder(), t, codes, quicken);
    EXPECT_EQ(all.RationQuantityTotal, 10 + 1.0);
    EXPECT_EQ(all.FeeKind1Total, 10);
    EXPECT_EQ(all.FeeKind11Total, 0.4);
    EXPECT_EQ(all.CommodityQuantityTotal, 4100) << "commodity 0 left out";
    EXPECT_EQ(all.CommodityAmountTotal, 12700);
    EXPECT_EQ(all.CodeAmount[0], 12000);
    EXPECT_EQ(all.CodeAmount[1], 700);
    EXPECT_EQ(all.CodeAmount[2], 12000) << "CORN equals codes 1 and 3: both take it";

    const struct {
        bool rations, fees, commodities;
    } folds[] = {{false, true, true}, {true, false, true}, {true, true, false}};
    for (const auto& f : folds) {
        FoldRules rules = quicken;
        rules.rations = f.rations;
        rules.fees = f.fees;
        rules.commodities = f.commodities;
        const FeedUseTotals r = FormFeedUseTotals(folder(), t, codes, rules);
        EXPECT_EQ(r.RationQuantityTotal, f.rations ? all.RationQuantityTotal : 0);
        EXPECT_EQ(r.SpecialRationAmount, f.rations ? all.SpecialRationAmount : 0);
        EXPECT_EQ(r.FeeKind1Total, f.fees ? 10 : 0);
        EXPECT_EQ(r.CommodityAmountTotal, f.commodities ? 12700 : 0);
        EXPECT_EQ(r.CodeAmount[2], f.commodities ? 12000 : 0);
    }
    for (char code : {'L', 'N', 'D'}) EXPECT_TRUE(KnownOrderCode(code));
    for (char code : {' ', 'l', '\0', 'X', '1'}) EXPECT_FALSE(KnownOrderCode(code)) << int(code);
}

}  // namespace
}  // namespace corvane::billing
