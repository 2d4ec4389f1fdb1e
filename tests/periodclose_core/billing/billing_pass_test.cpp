/*
 * Tests RunBillingPass on the BillingYard fixture, checking the counts it returns, the numbers and
 * records it writes, and how it ends. Run wires a BillingScreen whose callbacks note that the lot
 * box appeared and collect each lot id shown. A hand-over callback counts its calls and snapshots
 * OpenFileCount at that moment. ScopedRecordingMessageBoxes both records every box and answers it,
 * which lets the error test take the No road first and the Yes road second.
 */
#include "periodclose_core/billing/billing_pass.h"

#include <gtest/gtest.h>

#include "common/records/codecs.h"
#include "common/text/day_numbers.h"
#include "periodclose_core/billing/billing_yard.h"
#include "platform/runtime/msgbox.h"

namespace corvane::billing {
namespace {

class BillingPassRun : public testing::BillingYard {
protected:
    // handed_over and shown are reset on each call, but box_shown is not.
    BillingOutcome Run() {
        handed_over = 0;
        shown.clear();
        BillingScreen screen;
        screen.show_lot_box = [&] { box_shown = true; };
        screen.show_lot = [&](const std::string& id) { shown.push_back(id); };
        return RunBillingPass(folder(), LedgerEdition(), screen, [&] {
            ++handed_over;
            // A value of 0 here means every file was closed before the hand-over; -1 means it
            // never came.
            files_open_at_hand_over = OpenFileCount();
        });
    }
    StatementRecord Statement(int n) { return yard.Get<StatementRecord>(kStatementFile, n); }
    // Reads the invoice number from the LOTSTAT record that has the same number as the lot's
    // billing record.
    std::string Invoice(int info) { return yard.Get<LotStatRecord>(kLotStatFile, info).LotInvoiceNo; }

    ScopedRecordingMessageBoxes boxes;
    int handed_over = 0;
    int files_open_at_hand_over = -1;
    bool box_shown = false;
    std::vector<std::string> shown;
};

// The five accounts and six lots are all counted. Four billings produce four statements but only
// three invoices, since LOT5 carries only a balance.
TEST_F(BillingPassRun, BillsOwnersAndPartnersNumbersInvoicesAndHandsOver) {
    BuildYard();
    const BillingOutcome outcome = Run();
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(outcome.end, BillingEnd::HandedOver);
    EXPECT_EQ(handed_over, 1);
    EXPECT_EQ(files_open_at_hand_over, 0);
    EXPECT_TRUE(box_shown);
    EXPECT_EQ(outcome.counts.accounts, 5);
    EXPECT_EQ(outcome.counts.lots, 6);
    // LOT1 and LOT5 to A001, LOT2 to B001 and to C001.
    EXPECT_EQ(outcome.counts.billed, 4);
    EXPECT_EQ(outcome.counts.statements, 4);
    EXPECT_EQ(outcome.counts.invoices, 3);

    // Invoices in billing order: A001's LOT1 (record 1), B001's and C001's partner records.
    EXPECT_EQ(Invoice(1), "1000  ");
    EXPECT_EQ(Invoice(3), "1001  ");
    EXPECT_EQ(Invoice(4), "1002  ");
    // An all-NUL 64-byte record was never written.
    EXPECT_EQ(yard.ReadRecordBytes("LOTSTAT.DAT", 64, 2), std::string(64, '\0')) << "a partnership is not billed";
    EXPECT_EQ(yard.ReadRecordBytes("LOTSTAT.DAT", 64, 7), std::string(64, '\0')) << "type 0 is not billed";
    EXPECT_EQ(yard.ReadRecordBytes("LOTSTAT.DAT", 64, 8), std::string(64, '\0')) << "a balance alone gets no invoice";
    EXPECT_EQ(yard.Get<NextInvoiceRecord>(kNextInvoiceFile, 1).InvoiceCounter, 1002);

    // Each account writes from record 1: C001 was billed last; A001's LOT5 stays in record 2.
    const StatementRecord c = Statement(1);
    EXPECT_EQ(c.StmtLotId, "LOT2    ");
    EXPECT_EQ(c.StmtCurrentBilling, 40);
    EXPECT_EQ(c.StmtReceived, 10);
    EXPECT_EQ(c.StmtBalance, 30);
    EXPECT_EQ(c.StmtPenId, "??????");
    EXPECT_EQ(c.StmtShareText, "  40.00%");
    // LOT5's third charge slot holds 1, which shows as 0.01 earlier billed and as the balance. An
    // owner's lot gets a blank share text.
    const StatementRecord five = Statement(2);
    EXPECT_EQ(five.StmtLotId, "LOT5    ");
    EXPECT_EQ(five.StmtPrevBilled, 0.01);
    EXPECT_EQ(five.StmtBalance, 0.01);
    EXPECT_EQ(five.StmtShareText, "        ");
    EXPECT_EQ(yard.RecordCount(kStatementFile), 2);

    // The screen showed every lot list slot, then the lots worked on, the summary lot last.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "LOT1    ");
    EXPECT_EQ(shown.back(), "MISCZZZZ");
}

TEST_F(BillingPassRun, FilesTheYardSummaryUnderTheSummaryLot) {
    BuildYard();
    Run();
    const BillingMiscRecord misc = yard.Get<BillingMiscRecord>(kBillingMiscFile, 6);
    EXPECT_EQ(misc.SummaryFlag, "Y");
    EXPECT_EQ(misc.SummaryHead, 1);
    const LotSummaryRecord s = yard.Get<LotSummaryRecord>(kLotSummaryFile, 1);
    EXPECT_EQ(s.SummaryDay, DayNumber("03-31-11"));
    EXPECT_EQ(s.SummaryPrevious, 77) << "the first summary links to the seed";
    EXPECT_EQ(s.SummaryLot, 6);
    EXPECT_EQ(s.SummaryOwner, 1);
    EXPECT_EQ(s.SummaryMiscPen, 4242);
    EXPECT_EQ(s.SummaryHeadOnHand, 80) << "the stored head counts of the selected lots";
    // 5000 from LOT1 plus 800 from LOT2 gives 5800.
    EXPECT_EQ(s.SummaryBilledValue, 5800) << "LOT1 and LOT2, each once";
    // Rations 7: 1000 + 500 + 250 quantity, 120 + 60 + 40 amount; special ration 9 in slot 3
    // once for the two partners: 3 and 12.
    EXPECT_EQ(s.SummaryRationQuantity, 17.5 + 3.0);
    EXPECT_EQ(s.SummaryRationAmount, 220.0 + 12.0);
    // LOT1's commodity record of 2000 and 3000 hundredths is filed because CORN is set as a
    // summary commodity.
    EXPECT_EQ(s.SummaryCode1Quantity, 20);
    EXPECT_EQ(s.SummaryCode1Amount, 30);
    EXPECT_EQ(s.SummaryCode2Quantity, 0);
    EXPECT_EQ(s.SummaryCommodityQuantity, 20);
    EXPECT_EQ(s.SummaryCommodityAmount, 30);
    // Movements of the period, the DELETE one included: 150 head in at 105000, 20 out at 14000.
    EXPECT_EQ(s.SummaryHeadIn, 150);
    // 105000 / 150 = 700 and 14000 / 20 = 700. The 04-02-11 movement lies outside the period.
    EXPECT_EQ(s.SummaryAverageInWeight, 700);
    EXPECT_EQ(s.SummaryHeadOut, 20);
    EXPECT_EQ(s.SummaryAverageOutWeight, 700);
    EXPECT_EQ(s.SummaryHeadDead, 3);
    EXPECT_EQ(s.SummaryFeeKind1, 3.45);
    EXPECT_EQ(s.SummaryOtherCharges, 0 - 12.0 + 0);
    EXPECT_EQ(s.SummaryInfoRecord, 6);
    EXPECT_EQ(s.Filler191, std::string(66, '\0'));
}

// handed_over reads 1 because Run resets it before each pass. Invoices already issued keep their
// numbers, and the counter does not advance. The second summary links to the first, and the misc
// head moves to 2.
TEST_F(BillingPassRun, ASecondRunInThePeriodKeepsTheInvoiceNumbersAndChainsTheSummary) {
    BuildYard();
    Run();
    Run();
    EXPECT_EQ(handed_over, 1);
    EXPECT_EQ(Invoice(1), "1000  ");
    EXPECT_EQ(Invoice(3), "1001  ");
    EXPECT_EQ(Invoice(4), "1002  ");
    EXPECT_EQ(yard.Get<NextInvoiceRecord>(kNextInvoiceFile, 1).InvoiceCounter, 1002);
    EXPECT_EQ(yard.Get<LotSummaryRecord>(kLotSummaryFile, 2).SummaryPrevious, 1);
    EXPECT_EQ(yard.Get<BillingMiscRecord>(kBillingMiscFile, 6).SummaryHead, 2);
}

// Account "000" and the blank lot slot fall outside the selections, so no statement or summary
// records are written.
TEST_F(BillingPassRun, EmptySelectionsBillNothingAndStillHandOver) {
    yard.StandardSettings();
    yard.CalendarDays("03-01-11", "03-31-11");
    yard.AddAccount(Account("000"), 1);  // outside "0000" to "zzzz"
    LotRecord lot = Lot("LOTX", 1, 0);
    yard.PutLot(1, lot);
    yard.Put(kLotListFile, 1, LotListRecord{std::string(8, ' '), " "});  // a blank slot
    yard.Put(kLotInfoFile, 1, LotInfoRecord{});
    yard.Put(kPenFile, 1, PenRecord{});
    const BillingOutcome outcome = Run();
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(outcome.end, BillingEnd::HandedOver);
    EXPECT_EQ(handed_over, 1);
    EXPECT_EQ(outcome.counts.accounts, 0);
    EXPECT_EQ(outcome.counts.lots, 0);
    EXPECT_EQ(yard.RecordCount(kStatementFile), 0);
    EXPECT_EQ(yard.RecordCount(kLotSummaryFile), 0);
}

TEST_F(BillingPassRun, AnErrorAnsweredNoLeavesThePassWithoutTheHandOver) {
    BuildYard();
    // A slot for account 7, beyond ACCOUNTS.DAT's five records: its type cannot be taken.
    AccountListRecord list = yard.Get<AccountListRecord>(kAccountListFile, 1);
    SetAccountSlot(list, 7, "X007");
    yard.Put(kAccountListFile, 1, list);

    // This answer goes to the error box raised for slot 7, stopping the pass before the hand-over.
    boxes.Answer(mb::No);
    const BillingOutcome left = Run();
    EXPECT_EQ(left.end, BillingEnd::Left);
    EXPECT_EQ(handed_over, 0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(OpenFileCount(), 0);
    EXPECT_EQ(yard.RecordCount(kLotSummaryFile), 0);
    EXPECT_EQ(Invoice(1), "1000  ") << "what was written before the error stays written";

    // With Yes the pass goes on past the bad slot and gives C001 the same 1002 as a clean run.
    boxes.Answer(mb::Yes);
    const BillingOutcome continued = Run();
    EXPECT_EQ(continued.end, BillingEnd::HandedOver);
    EXPECT_EQ(handed_over, 1);
    EXPECT_EQ(Invoice(4), "1002  ");
}

}  // namespace
}  // namespace corvane::billing
