#include <gtest/gtest.h>

#include "common/records/codecs.h"
#include "common/text/day_numbers.h"
#include "periodclose_core/billing/billing_pass.h"
#include "periodclose_core/billing/billing_record.h"
#include "periodclose_core/billing/billing_yard.h"
#include "periodclose_core/billing/lot_loading.h"
#include "periodclose_core/billing/statement_register.h"
#include "platform/runtime/msgbox.h"

namespace corvane::billing {
namespace {

class BillingRules : public testing::BillingYard {
protected:
    BillingOutcome Run(const BillingEdition& edition = LedgerEdition()) {
        return RunBillingPass(folder(), edition, {}, [&] { ++handed_over; });
    }
    std::string Stat(int64_t n) { return yard.ReadRecordBytes("LOTSTAT.DAT", 64, n); }
    LotRecord LotAt(int n) { return yard.Get<LotRecord>(kLotDataFile, n); }

    ScopedRecordingMessageBoxes boxes;
    int handed_over = 0;
};

TEST_F(BillingRules, TheStatementRecordOfAnOwnersLotByteForByte) {
    BuildYard();
    const BillingLot b = LoadLotForBilling(folder(), 1, DayNumber("03-31-11"), ReadPenLists(folder()));
    int counter = 0;
    WriteLotStatement(folder(), counter, b.main, b.lot, b.pen, std::nullopt);
    EXPECT_EQ(counter, 1);
    const std::string expected = "LOT1    " + MKD(12.5) + MKD(500) + MKD(0) + MKD(500) + MKD(123.45) + MKD(5) +
                                 MKD(130.95) + "PEN001" + std::string(58, ' ');
    EXPECT_EQ(yard.ReadRecordBytes("STATMENT.DAT", 128, 1), expected);
    // A partner's share text, and a record written at the counter.
    WriteLotStatement(folder(), counter, b.main, b.lot, "P7", 33.333f);
    EXPECT_EQ(yard.ReadRecordBytes("STATMENT.DAT", 128, 2).substr(64, 14), "P7    " "  33.33%");
}

TEST_F(BillingRules, TheStatementTestLeavesFinanceOutAndWorksOnTheDoubles) {
    LotRecord lot;
    const struct {
        ThreeSlot charge, paid, cattle_finance;
        int16_t head;
        bool wanted;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 5, true},         // head alone
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, -2, true},        // a negative head count too
        {{0, 0, 0}, {0, 0, 0}, {700, 0, 0}, 0, false},      // finance only
        {{0, 0, 1001}, {0, 0, 1000}, {0, 0, 0}, 0, false},  // 0.009999999999999787
        {{0, 0, 1}, {0, 0, 0}, {0, 0, 0}, 0, true},         // exactly 0.01
        {{0, 0, 0}, {3, 0, 0}, {0, 0, 0}, 0, true},         // a payment of the period
    };
    for (const auto& c : cases) {
        LotInfoRecord b;
        b.ChargeAmounts = c.charge;
        b.ChargePaid = c.paid;
        b.CattleFinanceAmounts = c.cattle_finance;
        EXPECT_EQ(StatementWanted(b, FormStatementFigures(b), c.head), c.wanted) << c.charge[2] << " " << c.head;
    }
}

TEST_F(BillingRules, AMainRecordNumberBeyondTheBillingRecordsIsNone) {
    BuildYard();
    for (int32_t bad : {-4, 99}) {
        LotRecord lot = LotAt(1);
        lot.MainInfoRecord = bad;
        yard.PutLot(1, lot);
        ASSERT_EQ(Run().end, BillingEnd::HandedOver);
        EXPECT_EQ(yard.RecordCount(kLotStatFile), 4) << "no invoice written beyond the billing records";
        EXPECT_EQ(Stat(1), std::string(64, '\0'));
    }
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(BillingRules, APartnerBehindALoopOrBeyondTheLimitIsNotBilled) {
    BuildYard();
    // C001's record 4 heads the chain and links to B001's record 3; make 3 link back to 4.
    LotInfoRecord three = yard.Get<LotInfoRecord>(kLotInfoFile, 3);
    three.NextInfoRecord = 4;
    yard.Put(kLotInfoFile, 3, three);
    // And put B001's record out of reach: the chain now starts at a record of nobody's.
    LotInfoRecord stranger = Info(9);
    stranger.NextInfoRecord = 4;
    LotRecord lot = LotAt(2);
    lot.PartialInfoHead = yard.Append(kLotInfoFile, stranger);
    yard.PutLot(2, lot);
    three.InfoAccount = 9;  // B001 has no record in the chain at all
    yard.Put(kLotInfoFile, 3, three);
    ASSERT_EQ(Run().end, BillingEnd::HandedOver);
    EXPECT_EQ(Stat(3), std::string(64, '\0'));
    EXPECT_EQ(yard.Get<LotStatRecord>(kLotStatFile, 4).LotInvoiceNo, "1001  ");
}

TEST_F(BillingRules, APartnershipCodeWithoutAnAgreementBillsTheLotToNobody) {
    BuildYard();
    AgreementPointerRecord pointers = yard.Get<AgreementPointerRecord>(kAgreementPointerFile, 2);
    pointers.AgreementPointers[0] = 0;  // "P" that names no agreement
    yard.Put(kAgreementPointerFile, 2, pointers);
    ASSERT_EQ(Run().end, BillingEnd::HandedOver);
    EXPECT_TRUE(boxes.shown().empty()) << "no bad record number";
    EXPECT_EQ(Stat(3), std::string(64, '\0'));
    EXPECT_EQ(Stat(4), std::string(64, '\0'));
    EXPECT_EQ(yard.Get<LotStatRecord>(kLotStatFile, 1).LotInvoiceNo, "1000  ");
}

TEST_F(BillingRules, LotsDatedAfterThePeriodOrItsLastUpdatedDayAreNotBilled) {
    BuildYard();
    LotRecord lot = LotAt(1);
    lot.LotDate = "04-01-11";
    yard.PutLot(1, lot);
    Run();
    EXPECT_EQ(Stat(1), std::string(64, '\0'));
    // The last two days not updated: a lot dated the 30th lies after the last updated day.
    for (const char* day : {"03-30-11", "03-31-11"}) {
        CalendarDayRecord d = yard.Get<CalendarDayRecord>(kCalendarFile, DayNumber(day));
        d.CalendarUpdated = "N";
        yard.Put(kCalendarFile, DayNumber(day), d);
    }
    lot.LotDate = "03-30-11";
    yard.PutLot(1, lot);
    Run();
    EXPECT_EQ(Stat(1), std::string(64, '\0'));
    lot.LotDate = "03-29-11";
    yard.PutLot(1, lot);
    Run();
    // The partners took 1000 and 1001 in the first run and keep them.
    EXPECT_EQ(yard.Get<LotStatRecord>(kLotStatFile, 1).LotInvoiceNo, "1002  ");
}

TEST_F(BillingRules, YardSummaryLotChoices) {
    BuildYard();
    // No summary lot: nothing filed, the hand-over still comes.
    yard.Put(kLotListFile, 6, LotListRecord{"miscZZZZ", " "});
    Run();
    EXPECT_EQ(handed_over, 1);
    EXPECT_EQ(yard.RecordCount(kLotSummaryFile), 0);
    EXPECT_EQ(yard.RecordCount(kBillingMiscFile), 0);
    // Two summary lots, the lower one without a valid main record: it gets the summary with
    // seed 0 and billing record 0; the slot just after the last lot record counts as well.
    LotRecord misc = Lot("MISCZZZZ", 1, 55);
    yard.Put(kLotDataFile, 3, misc);
    yard.Put(kLotListFile, 3, LotListRecord{"MISCZZZZ", " "});
    yard.Put(kLotListFile, 7, LotListRecord{"MISCZZZZ", " "});
    Run();
    const LotSummaryRecord s = yard.Get<LotSummaryRecord>(kLotSummaryFile, 1);
    EXPECT_EQ(s.SummaryLot, 3);
    EXPECT_EQ(s.SummaryPrevious, 0);
    EXPECT_EQ(s.SummaryInfoRecord, 0);
    EXPECT_EQ(yard.Get<BillingMiscRecord>(kBillingMiscFile, 3).SummaryHead, 1);
    EXPECT_EQ(yard.RecordCount(kLotSummaryFile), 1);
    // A flag already set up (any character) keeps its head.
    yard.Put(kLotListFile, 3, LotListRecord{"LOT3    ", " "});
    yard.Put(kBillingMiscFile, 7, BillingMiscRecord{40, "x", Nuls(7)});
    Run();
    EXPECT_EQ(yard.Get<LotSummaryRecord>(kLotSummaryFile, 2).SummaryPrevious, 40);
    EXPECT_EQ(yard.Get<LotSummaryRecord>(kLotSummaryFile, 2).SummaryLot, 7);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(BillingRules, A401stMovementOfALotGoesToTheTrapAndTheSummaryIsStillFiled) {
    BuildYard();
    LotRecord lot = LotAt(3);
    for (int k = 0; k < 401; ++k) Move(lot, "I", "03-05-11", 1, 700, 0, 1);
    yard.PutLot(3, lot);
    boxes.Answer(mb::Yes);
    ASSERT_EQ(Run().end, BillingEnd::HandedOver);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].prompt.rfind("Subscript Out of Range", 0), 0u) << boxes.shown()[0].prompt;
    const LotSummaryRecord s = yard.Get<LotSummaryRecord>(kLotSummaryFile, 1);
    EXPECT_EQ(s.SummaryHeadIn, 0) << "the totals of a failed count stay 0";
    EXPECT_EQ(s.SummaryBilledValue, 5800);
}

}  // namespace
}  // namespace corvane::billing
