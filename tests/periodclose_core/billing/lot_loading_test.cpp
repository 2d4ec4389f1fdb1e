#include "periodclose_core/billing/lot_loading.h"

#include <gtest/gtest.h>

#include "common/text/day_numbers.h"
#include "periodclose_core/billing/billing_record.h"
#include "periodclose_core/billing/billing_yard.h"
#include "support/raised_error.h"

namespace corvane::billing {
namespace {

class LotLoading : public testing::BillingYard {
protected:
    BillingLot Load(int32_t lot) { return LoadLotForBilling(folder(), lot, DayNumber("03-31-11"), ReadPenLists(folder())); }
};

TEST_F(LotLoading, RecountsHeadFromTheMovementsOfThePeriodAndChoosesTheKindOnePen) {
    BuildYard();
    const BillingLot b = Load(1);
    // 100 in, 3 dead, 20 out; the DELETE movement and the one after the period are left out.
    EXPECT_EQ(b.lot.HeadIn, 100);
    EXPECT_EQ(b.lot.WeightIn, 70000);
    EXPECT_EQ(b.lot.HeadDead, 3);
    EXPECT_EQ(b.lot.HeadOut, 20);
    EXPECT_EQ(b.lot.WeightOut, 14000);
    EXPECT_EQ(b.lot.HeadOnHand, 77);
    EXPECT_EQ(b.pen, "PEN001") << "pen 1 is of kind 1, pen 2 (27 head) is not";
    // The main billing record with the note and credit totals in slot 0.
    EXPECT_EQ(b.main.CattleFinanceAmounts[0], 1250);
    EXPECT_EQ(b.main.CreditAmounts[0], 500);
    EXPECT_EQ(b.main.ChargeAmounts[0], 12345);
    EXPECT_EQ(yard.Get<LotRecord>(kLotDataFile, 1).HeadOnHand, 80) << "the lot record is not written";
}

TEST_F(LotLoading, StatementPenWithoutPenMapsIsTheLatestMovementsPen) {
    BuildYard();
    LotRecord lot = Lot("LOT9", 1, 0);
    // Each movement is linked at the head, so the chain runs from the last written back.
    Move(lot, "O", "03-05-11", 1, 0, 0, 2);
    Move(lot, "O", "03-09-11", 1, 0, 0, 2);  // same day, later in the chain: not taken
    Move(lot, "D", "03-09-11", 1, 0, 0, 0);  // pen 0 counts as pen 1
    Move(lot, "I", "03-12-11", 5, 0, 0, 2);  // "I" movements never name the pen
    yard.PutLot(9, lot);
    EXPECT_EQ(Load(9).pen, "PEN001");
    EXPECT_EQ(Load(9).lot.HeadOnHand, 2);
    yard.PutLot(10, Lot("LOT10", 1, 0));
    EXPECT_EQ(Load(10).pen, "??????") << "no movements and no pens; lot 10 lies beyond LMAPLINK.DAT";
}

TEST_F(LotLoading, PenChoiceRules) {
    BuildYard();
    Pen(4, "PEN004", 1);
    Pen(5, "PEN005", 3);
    // Kind-1 pens of equal head: the first met in the chain; a larger pen of another kind loses.
    yard.PutLot(11, Lot("LOT11", 1, 0));
    yard.MapLotToPen(11, 5, 90);
    yard.MapLotToPen(11, 4, 40);  // met first: MapLotToPen links at the head
    yard.MapLotToPen(11, 1, 40);
    EXPECT_EQ(Load(11).pen, "PEN001");
    // No kind-1 pen: the first listed, whatever its head.
    yard.PutLot(12, Lot("LOT12", 1, 0));
    yard.MapLotToPen(12, 5, 1);
    yard.MapLotToPen(12, 2, 60);
    EXPECT_EQ(Load(12).pen, "PEN002");
    // A pen beyond the pen list gives an empty pen and no fallback.
    yard.PutLot(13, Lot("LOT13", 1, 0));
    yard.MapLotToPen(13, 40, 5);
    EXPECT_EQ(Load(13).pen, "");
}

TEST_F(LotLoading, BillingRecordNumbersThatNameNoRecordGiveTheEmptyRecord) {
    BuildYard();
    for (int32_t number : {0, -3, 9, 1000}) {
        const LotInfoRecord r = ReadBillingRecord(folder(), number);
        EXPECT_EQ(EncodeRecord(r), std::string(LotInfoRecord::kLength, '\0')) << number;
    }
    // Heads of 0: the stored slot 0 is replaced by 0.
    LotInfoRecord stored = Info(1);
    stored.CattleFinanceAmounts = {5, 6, 7};
    stored.CreditAmounts = {8, 9, 10};
    const int32_t n = yard.Append(kLotInfoFile, stored);
    const LotInfoRecord r = ReadBillingRecord(folder(), n);
    EXPECT_EQ(r.CattleFinanceAmounts, (ThreeSlot{0, 6, 7}));
    EXPECT_EQ(r.CreditAmounts, (ThreeSlot{0, 9, 10}));
}

TEST_F(LotLoading, ALoopingCreditChainCountsEachCreditOnce) {
    BuildYard();
    LotInfoRecord info = Info(1);
    LotCreditRecord credit;
    credit.CreditAmount = {100, 0, 0};
    const int32_t first = yard.Link(kCreditChainFile, info.CreditHead, credit);
    yard.Link(kCreditChainFile, info.CreditHead, credit);
    LotCreditRecord tail = yard.Get<LotCreditRecord>(kCreditChainFile, first);
    tail.ChainNext = info.CreditHead;  // the oldest credit links back to the newest
    yard.Put(kCreditChainFile, first, tail);
    EXPECT_EQ(ReadBillingRecord(folder(), yard.Append(kLotInfoFile, info)).CreditAmounts[0], 200);
}

TEST_F(LotLoading, AHeadCountBeyondAnIntegerIsAnOverflow) {
    BuildYard();
    LotRecord lot = Lot("LOTBIG", 1, 0);
    Move(lot, "I", "03-02-11", 30000, 0, 0, 1);
    Move(lot, "I", "03-03-11", 30000, 0, 0, 1);
    yard.PutLot(14, lot);
    EXPECT_EQ(::corvane::testing::RaisedError([&] { Load(14); }), err::Overflow);
}

}  // namespace
}  // namespace corvane::billing
