// The billing pass of the Quicken edition (periodclosebridge) on the hand-worked yard of
// billing_yard.h, beside the ledger edition where the two part.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/ledger_fixture.h"
#include "masters/feed_masters.h"
#include "periodclose_core/billing/billing_pass.h"
#include "periodclose_core/billing/billing_yard.h"
#include "platform/runtime/msgbox.h"
#include "support/iif_reader.h"

namespace corvane::billing {
namespace {

// TRANSACT.IIF as every Quicken pass leaves it: the three header lines, each field followed by
// a TAB, each line ending in CR LF.
const std::string kTransactHeader =
    "!TRNS\tTRNSTYPE\tDATE\tACCNT\tAMOUNT\tNAME\tCLASS\tTRNSID\tMEMO\t\r\n"
    "!SPL\tTRNSTYPE\tDATE\tACCNT\tAMOUNT\tNAME\tCLASS\tMEMO\t\r\n"
    "!ENDTRNS\t\r\n";

class QuickenPass : public testing::BillingYard {
protected:
    void BuildQuickenYard() {
        BuildYard();
        yard.Put(kPenTypeFile, 1, CodeNameRecord{"01", "FEEDING PEN ", "  "});
    }
    BillingOutcome Run(const BillingEdition& edition = QuickenEdition()) {
        return RunBillingPass(folder(), edition, {}, [&] { ++handed_over; });
    }
    std::string Transact() const { return corvane::testing::ReadBytes(folder() + "TRANSACT.IIF"); }
    std::string Invoice(int info) { return yard.Get<LotStatRecord>(kLotStatFile, info).LotInvoiceNo; }
    LotSummaryRecord Summary(int n) { return yard.Get<LotSummaryRecord>(kLotSummaryFile, n); }
    // An owner lot of A001 (type 1) with 20 head on hand and the given main billing record.
    void HeadOnlyLot(int32_t number, const std::string& id, int32_t main, int32_t value_billed) {
        LotRecord lot = Lot(id, 1, main, value_billed);
        Move(lot, "I", "03-02-11", 20, 14000, 0, 1);
        yard.PutLot(number, lot);
    }

    ScopedRecordingMessageBoxes boxes;
    int handed_over = 0;
};

TEST_F(QuickenPass, StartsTheRunsIifFileAndBillsLikeTheLedgerEditionWhereTheyAgree) {
    BuildQuickenYard();
    SystemSettings system;
    system.SummaryCommodities = "CORN    CORN";  // codes 1 and 3 name the same commodity
    yard.System(system);
    corvane::testing::WriteBytes(folder() + "TRANSACT.IIF", kTransactHeader + "TRNS\tGENERAL JOURNAL\t03-31-11\t\r\nENDTRNS\t\r\n");

    const BillingOutcome outcome = Run();
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(outcome.end, BillingEnd::HandedOver);
    EXPECT_EQ(handed_over, 1);
    EXPECT_EQ(Transact(), kTransactHeader) << "the earlier file is replaced, the interface flag being N";
    const auto lines = corvane::testing::ReadIif(Transact());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], corvane::testing::IifLine{"!ENDTRNS"});

    // The chains give every billing record the charges it stores, so the invoices and
    // statements are the ledger edition's.
    EXPECT_EQ(outcome.counts.billed, 4);
    EXPECT_EQ(outcome.counts.statements, 4);
    EXPECT_EQ(Invoice(1), "1000  ");
    EXPECT_EQ(Invoice(3), "1001  ");
    EXPECT_EQ(Invoice(4), "1002  ");
    EXPECT_EQ(yard.Get<StatementRecord>(kStatementFile, 1).StmtShareText, "  40.00%");

    const LotSummaryRecord s = Summary(1);
    EXPECT_EQ(s.SummaryBilledValue, 5800);
    EXPECT_EQ(s.SummaryRationAmount, 220.0 + 12.0);
    EXPECT_EQ(s.SummaryFeeKind1, 3.45);
    EXPECT_EQ(s.SummaryOtherCharges, 0) << "the other fees alone: no fee of another kind";
    EXPECT_EQ(s.SummaryCode1Amount, 30);
    EXPECT_EQ(s.SummaryCode3Quantity, 20) << "CORN is code 1 and code 3: both take it";
    EXPECT_EQ(s.SummaryCode3Amount, 30);
    EXPECT_EQ(s.SummaryCommodityAmount, 30);

    // The ledger edition on the same yard: no IIF file touched, the first equal code only, and
    // its other charges net of the special rations.
    Run(LedgerEdition());
    EXPECT_EQ(Transact(), kTransactHeader);
    EXPECT_EQ(Summary(2).SummaryCode3Amount, 0);
    EXPECT_EQ(Summary(2).SummaryOtherCharges, -12.0);
}

TEST_F(QuickenPass, AnOwnersLotWithoutAMainRecordIsBilledWithoutAnInvoiceNumber) {
    BuildQuickenYard();
    HeadOnlyLot(7, "LOT7", 0, 900);    // no main billing record
    HeadOnlyLot(8, "LOT8", 99, 100);   // a main record beyond LOTINFO.DAT's eight
    HeadOnlyLot(9, "LOT9", -5, 20);    // a negative one
    const int64_t stat_records = 4;    // LOTSTAT.DAT after the first run: records 1, 3 and 4

    Run(LedgerEdition());
    EXPECT_EQ(yard.RecordCount(kStatementFile), 2) << "the ledger edition passes the three lots over";
    EXPECT_EQ(Summary(1).SummaryBilledValue, 5800);
    EXPECT_EQ(yard.RecordCount(kLotStatFile), stat_records);

    const BillingOutcome outcome = Run();
    EXPECT_TRUE(boxes.shown().empty()) << "no bad record number for the missing invoice";
    EXPECT_EQ(outcome.end, BillingEnd::HandedOver);
    // A001's register: LOT1, LOT5, then the three lots from the empty billing record (C001 took
    // record 1 again after A001).
    ASSERT_EQ(yard.RecordCount(kStatementFile), 5);
    for (int n : {3, 4, 5}) {
        const StatementRecord st = yard.Get<StatementRecord>(kStatementFile, n);
        EXPECT_EQ(st.StmtLotId, "LOT" + std::to_string(n + 4) + "    ");
        EXPECT_EQ(st.StmtCurrentBilling, 0);
        EXPECT_EQ(st.StmtBalance, 0);
        EXPECT_EQ(st.StmtPenId, "??????");
    }
    EXPECT_EQ(outcome.counts.invoices, 3);
    EXPECT_EQ(yard.RecordCount(kLotStatFile), stat_records) << "no LOTSTAT.DAT record for any of them";
    EXPECT_EQ(yard.Get<NextInvoiceRecord>(kNextInvoiceFile, 1).InvoiceCounter, 1002);
    EXPECT_EQ(Summary(2).SummaryBilledValue, 5800 + 900 + 100 + 20) << "all three are active lots";
}

TEST_F(QuickenPass, AFoldWithoutAKnownOrderCodeTakesNoneOfItsEntries) {
    BuildQuickenYard();
    // The summary lot's main record is 0: no seed and billing record 0, without an error.
    LotRecord misc = Lot("MISCZZZZ", 1, 0);
    yard.PutLot(6, misc);
    const struct {
        int position;  // SYSTEM.DAT record 1: 2 rations, 3 commodities, 4 fees
        double rations, fees, commodities;
    } cases[] = {
        {2, 0, 3.45, 30},
        {3, 232, 3.45, 0},
        {4, 232, 0, 30},
    };
    int run = 0;
    for (const auto& c : cases) {
        yard.System(SystemSettings{});
        yard.SystemText(1, c.position, c.position == 3 ? std::string(1, '\0') : "x");
        Run();
        const LotSummaryRecord s = Summary(++run);
        EXPECT_EQ(s.SummaryRationAmount, c.rations) << c.position;
        EXPECT_EQ(s.SummaryFeeKind1, c.fees) << c.position;
        EXPECT_EQ(s.SummaryCommodityAmount, c.commodities) << c.position;
        EXPECT_EQ(s.SummaryInfoRecord, 0);
    }
    EXPECT_EQ(Summary(1).SummaryPrevious, 0) << "no seed without a main record";
    EXPECT_EQ(Summary(2).SummaryPrevious, 1);
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(QuickenPass, TakesTheCurrentChargesFromTheChainsStoppingAtAVisitedRecord) {
    BuildQuickenYard();
    // LOT5's billing record (8) holds no current charge, but its fee chain does: one record
    // that links to itself.
    LotInfoRecord five = yard.Get<LotInfoRecord>(kLotInfoFile, 8);
    LotFeeRecord fee;
    fee.FeeNo = 1;
    fee.FeeAmount = {700, 0, 0};
    const int32_t self = yard.Link(kFeeChainFile, five.FeeHead, fee);
    fee.ChainNext = self;
    yard.Put(kFeeChainFile, self, fee);
    yard.Put(kLotInfoFile, 8, five);
    Run(LedgerEdition());
    EXPECT_EQ(yard.ReadRecordBytes("LOTSTAT.DAT", 64, 8), std::string(64, '\0'))
        << "the ledger edition takes the stored charges";
    Run();
    EXPECT_TRUE(boxes.shown().empty());
    const StatementRecord st = yard.Get<StatementRecord>(kStatementFile, 2);
    EXPECT_EQ(st.StmtLotId, "LOT5    ");
    EXPECT_EQ(st.StmtCurrentBilling, 7) << "the looping record counted once";
    EXPECT_EQ(Invoice(8), "1003  ");
    EXPECT_DOUBLE_EQ(Summary(2).SummaryFeeKind1, 10.45) << "and its fee once in the feed totals";
}

// The special-ration marks cover every lot number, also one beyond LOTINFO.DAT's record count
// (the eight records here): a lot shared by two partners adds its special rations once.
TEST_F(QuickenPass, ALotNumberedBeyondLotInfoAddsItsSpecialRationsOnce) {
    BuildQuickenYard();
    // LOT9 shares LOT2's main record (special ration 9 in slot 3: 300, 12.00) and partner chain.
    LotRecord nine = yard.Get<LotRecord>(kLotDataFile, 2);
    nine.LotId = "LOT9    ";
    yard.PutLot(9, nine);
    ASSERT_EQ(yard.RecordCount(kLotInfoFile), 8);
    Run();
    EXPECT_TRUE(boxes.shown().empty());
    // Regular rations: LOT1 120.00, the partners' 60.00 and 40.00 for LOT2 and again for LOT9;
    // the special ration once for each of the two lots.
    EXPECT_EQ(Summary(1).SummaryRationAmount, 120.0 + 2 * 100.0 + 2 * 12.0);
    EXPECT_EQ(Summary(1).SummaryRationQuantity, 10.0 + 2 * 7.5 + 2 * 3.0);
}

TEST_F(QuickenPass, EmptyOrOverfullSelectionsAndAMissingPenTypeFile) {
    // No account in the range and no lot: the header is written, nothing billed, the hand-over
    // comes, and no message.
    yard.StandardSettings();
    yard.CalendarDays("03-01-11", "03-31-11");
    yard.AddAccount(Account("-001"), 1);
    yard.AddAccount(Account("~001"), 1);
    yard.Put(kLotInfoFile, 1, LotInfoRecord{});
    yard.Put(kLotDataFile, 1, LotRecord{});
    yard.Put(kPenFile, 1, PenRecord{});
    yard.Put(kPenTypeFile, 1, CodeNameRecord{});
    const BillingOutcome empty = Run();
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(empty.end, BillingEnd::HandedOver);
    EXPECT_EQ(empty.counts.accounts, 0);
    EXPECT_EQ(empty.counts.lots, 0);
    EXPECT_EQ(Transact(), kTransactHeader);

    // More slots in the range than ACCOUNTS.DAT has records: the list holds all three; the one
    // beyond the two records has no type (its message answered Yes) and the pass goes on.
    AccountListRecord list = yard.Get<AccountListRecord>(kAccountListFile, 1);
    SetAccountSlot(list, 1, "A001");
    SetAccountSlot(list, 2, "A002");
    SetAccountSlot(list, 3, "A003");
    yard.Put(kAccountListFile, 1, list);
    boxes.Answer(mb::Yes);
    const BillingOutcome overfull = Run();
    EXPECT_EQ(overfull.counts.accounts, 3);
    EXPECT_EQ(overfull.end, BillingEnd::HandedOver);
    EXPECT_EQ(boxes.shown().size(), 1u);

    // The Quicken pass reads the pen type names at its start; the ledger pass does not.
    SetAccountSlot(list, 3, "    ");
    yard.Put(kAccountListFile, 1, list);
    std::filesystem::remove(folder() + "PENTYPES.DAT");
    boxes.Clear();
    EXPECT_EQ(Run(LedgerEdition()).end, BillingEnd::HandedOver);
    EXPECT_TRUE(boxes.shown().empty());
    boxes.Answer(mb::OK);
    EXPECT_EQ(Run().end, BillingEnd::Left);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].prompt.rfind("File Not Found", 0), 0u) << boxes.shown()[0].prompt;
}

}  // namespace
}  // namespace corvane::billing
