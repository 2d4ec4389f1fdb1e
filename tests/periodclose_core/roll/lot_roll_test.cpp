#include "periodclose_core/roll/lot_roll.h"

#include <gtest/gtest.h>

#include <sstream>

#include "common/ledger_fixture.h"
#include "common/records/codecs.h"
#include "common/text/lenient_dates.h"
#include "periodclose_core/roll/ledger_batch_amounts.h"
#include "support/yard_builder.h"
#include "lot_yard.h"

namespace corvane {
namespace {

using namespace corvane::testing;

// One owner, every chain kind: the totals into the billing record, the amounts handed to the
// destination in walking order, aging, the seven rolls, each chain record rolled in place, the
// invoice number taken and LOTSTAT.DAT cleared, the history entry and the lot's own triples.
TEST(LotRoll, OneOwnerLotWithEveryChainKind) {
    LotYard y;
    y.Lot(1, "LOT00001", 7, 1);
    y.Account(7, "SMITH CATTLE", "BOX 7");
    LotInfoRecord info;
    info.InfoAccount = 7;
    info.ChargeAmounts = Slots(999, 50, 10000);   // slot 0 is recomputed from the chains
    info.ChargePaid = Slots(2000, 0, 6000);
    info.FeedFinanceAmounts = Slots(90, 0, 300);
    info.FeedFinancePaid = Slots(40, 0, 100);
    info.CattleFinanceAmounts = Slots(60, 5, 200);
    info.CattleFinancePaid = Slots(10, 0, 50);
    info.CreditAmounts = Slots(1, 0, 400);
    info.BillHistoryRecord = 3;
    info.RationHead = 2;
    info.FeeHead = 1;
    info.CreditHead = 1;
    info.CommodityHead = 1;
    info.CattleNoteHead = 1;
    info.LockedRationHead = 1;
    info.SpecialRationHeads[4] = 1;
    SetInfoTailLong(info, kAgingNewestAt, 100);
    SetInfoTailLong(info, kAgingPreviousAt, 50);
    SetInfoTailLong(info, kAgingOlderAt, 25);
    y.Put(kLotInfoFile, 1, info);
    y.Invoice(1, 1234);
    y.Ration(1, 3, Slots(700, 20, 5000), 0);
    y.Ration(2, 1, Slots(1500, 0, 0), 1);
    y.Ration(1, 9, Slots(300, 30, 3000), 1, kSpecialRationChainFile);  // links to itself
    LotFeeRecord fee;
    fee.FeeNo = 2;
    fee.FeeAmount = Slots(250, 0, 750);
    y.Put(kFeeChainFile, 1, fee);
    LotCreditRecord credit;
    credit.CreditAmount = Slots(400, 0, 0);
    credit.CreditOther = Slots(4, 0, 0);
    credit.CreditAgreement = 1;
    y.Put(kCreditChainFile, 1, credit);
    AgreementRecord r;
    r.AgreementType = "R";
    SetAgreementChar(r, 6, 'D');
    y.Put(kAgreementFile, 1, r);
    LotCommodityRecord commodity;
    commodity.CommodityNo = 2;
    commodity.CommodityAmount = Slots(330, 0, 0);
    commodity.CommodityQuantity = Slots(11, 0, 0);
    y.Put(kCommodityChainFile, 1, commodity);
    CattleNoteRecord note;
    note.NotePrincipal = Slots(5000, 0, 0);
    note.NoteSecond = Slots(80, 0, 0);
    y.Put(kCattleNoteChainFile, 1, note);
    LockedRationRecord locked;
    locked.RationNo = 1;
    y.Put(kLockedRationChainFile, 1, locked);
    std::string locked_bytes = ReadBytes(y.folder + "LOCKRTN.DAT");
    BillingHistoryRecord old;
    y.Put(kBillingHistoryFile, 3, old);

    Roll roll(y, true);
    roll.Lot(1);

    EXPECT_EQ(roll.amounts.calls, (std::vector<std::string>{
                                      "start SMITH CATTLE|1234  |LOT00001|03-31-11",
                                      "ration 1 1500", "ration 3 700", "fee 2 250", "credit 10 400",
                                      "feedfin 0 90", "cattlefin 0 60", "commodity 2 330", "post"}));
    auto rolled = y.Get<LotInfoRecord>(kLotInfoFile, 1);
    // Charges: 1500 + 700 + 250 = 2450 for the period, then rolled.
    EXPECT_EQ(rolled.ChargeAmounts, Slots(50, 0, 12450));
    EXPECT_EQ(rolled.ChargePaid, Slots(0, 0, 8000));
    EXPECT_EQ(rolled.FeedFinanceAmounts, Slots(0, 0, 390));
    EXPECT_EQ(rolled.CattleFinanceAmounts, Slots(5, 0, 260));
    EXPECT_EQ(rolled.CreditAmounts, Slots(0, 0, 800));
    // Aging: opening 10000+300+200 - (6000+100+50+400) - 2000 = 1950; 100+50+25 differs, so the
    // newest bucket is 1950-75 = 1875; aged: older 75, previous 1875; closing
    // (12450+390+260) - (8000+140+60+800) = 4100; newest 4100-1875-75 = 2150.
    EXPECT_EQ(InfoTailLong(rolled, kAgingNewestAt), 2150);
    EXPECT_EQ(InfoTailLong(rolled, kAgingPreviousAt), 1875);
    EXPECT_EQ(InfoTailLong(rolled, kAgingOlderAt), 75);
    EXPECT_EQ(rolled.BillHistoryRecord, 4);

    auto ration1 = y.Get<LotRationRecord>(kRationChainFile, 1);
    EXPECT_EQ(ration1.RationAmount, Slots(20, 0, 5700));
    EXPECT_EQ(ration1.RationQuantity, Slots(2, 0, 110));
    EXPECT_EQ(ration1.RationSecondQuantity, Slots(0, 0, 6));
    EXPECT_EQ(ration1.ChainSelf, 1);
    EXPECT_EQ(y.Get<LotRationRecord>(kSpecialRationChainFile, 1).RationAmount, Slots(30, 0, 3300));  // once
    EXPECT_EQ(y.Get<LotFeeRecord>(kFeeChainFile, 1).FeeAmount, Slots(0, 0, 1000));
    auto credit_after = y.Get<LotCreditRecord>(kCreditChainFile, 1);
    EXPECT_EQ(credit_after.CreditAmount, Slots(0, 0, 400));
    EXPECT_EQ(credit_after.CreditOther, Slots(0, 0, 4));
    EXPECT_EQ(y.Get<LotCommodityRecord>(kCommodityChainFile, 1).CommodityAmount, Slots(0, 0, 330));
    EXPECT_EQ(y.Get<CattleNoteRecord>(kCattleNoteChainFile, 1).NoteSecond, Slots(0, 0, 80));
    EXPECT_EQ(ReadBytes(y.folder + "LOCKRTN.DAT"), locked_bytes);
    EXPECT_EQ(ReadBytes(y.folder + "LOTSTAT.DAT"), std::string(64, '\0'));

    // The history entry at its hand-worked offsets.
    std::string h = Record(ReadBytes(y.folder + "BILLHIST.DAT"), 64, 4);
    EXPECT_EQ(CVI(h.substr(0, 2)), DayNumberLenient("03-31-11"));
    EXPECT_EQ(CVL(h.substr(2, 4)), 3);
    EXPECT_EQ(CVI(h.substr(6, 2)), 1);
    EXPECT_EQ(CVI(h.substr(8, 2)), 7);
    EXPECT_EQ(CVL(h.substr(10, 4)), 2200);   // rations
    EXPECT_EQ(CVL(h.substr(14, 4)), 250);    // fees
    EXPECT_EQ(CVL(h.substr(18, 4)), 60);     // cattle finance
    EXPECT_EQ(CVL(h.substr(22, 4)), 90);     // feed finance
    EXPECT_EQ(CVL(h.substr(26, 4)), 400);    // credits
    EXPECT_EQ(CVL(h.substr(30, 4)), 2000);   // charge paid
    EXPECT_EQ(CVL(h.substr(34, 4)), 5000);   // cattle notes
    EXPECT_EQ(CVL(h.substr(38, 4)), 10);     // cattle finance paid
    EXPECT_EQ(CVL(h.substr(42, 4)), 40);     // feed finance paid
    EXPECT_EQ(h.substr(46, 6), "1234  ");
    EXPECT_EQ(CVL(h.substr(52, 4)), 2200 + 250 + 60 + 90 - 400);
    EXPECT_EQ(CVL(h.substr(56, 4)), 1);
    EXPECT_EQ(h.substr(60, 4), std::string(4, '\0'));
}

// The lot's own triples roll once per lot; the invoice-less, interface-off roll still takes
// LOTSTAT.DAT, rolls and writes history with the owner's account.
TEST(LotRoll, LotTriplesAndInterfaceOff) {
    LotYard y;
    LotRecord lot;
    lot.LotId = "LOT00002";
    lot.OwnerAccount = 7;
    lot.MainInfoRecord = 1;
    lot.HeadOnHand = 4;
    lot.CategoryFollowing[1] = 5;
    lot.CategoryBilled[1] = 7;
    lot.CategoryEarlier[1] = 100;
    lot.CategoryFollowing[0] = 9;
    lot.PeriodValueEarlier = 10;
    lot.PeriodValueBilled = 3;
    lot.PeriodValueFollowing = 4;
    lot.Carried453 = std::string(60, 'k');
    y.Put(kLotDataFile, 1, lot);
    LotInfoRecord info;
    info.InfoAccount = 8;  // not the owner: the history takes the owner with the interface off
    y.Put(kLotInfoFile, 1, info);
    Roll roll(y, false);
    roll.Lot(1);
    EXPECT_TRUE(roll.amounts.calls.empty());
    auto after = y.Get<LotRecord>(kLotDataFile, 1);
    EXPECT_EQ(after.CategoryFollowing[1], 0);
    EXPECT_EQ(after.CategoryBilled[1], 5);
    EXPECT_EQ(after.CategoryEarlier[1], 107);
    EXPECT_EQ(after.CategoryFollowing[0], 9);
    EXPECT_EQ(after.PeriodValueEarlier, 13);
    EXPECT_EQ(after.PeriodValueBilled, 4);
    EXPECT_EQ(after.PeriodValueFollowing, 0);
    EXPECT_EQ(after.Carried453, std::string(60, 'k'));
    std::string h = Record(ReadBytes(y.folder + "BILLHIST.DAT"), 64, 1);
    EXPECT_EQ(CVI(h.substr(8, 2)), 7);
    EXPECT_EQ(h.substr(46, 6), std::string(6, ' '));
    EXPECT_EQ(ReadBytes(y.folder + "LOTSTAT.DAT"), std::string(64, '\0'));
}

// A lot beyond LOTDATA.DAT and a lot whose main record points past LOTINFO.DAT: each gets a
// blank main record with the owner's account at the end of LOTINFO.DAT, named by the lot record
// and rolled in the same run.
TEST(LotRoll, MissingMainBillingRecordIsAppended) {
    LotYard y;
    y.Lot(1, "LOT00001", 7, 9);  // LOTINFO.DAT holds 2 records
    y.Put(kLotInfoFile, 2, LotInfoRecord{});
    Roll roll(y, false);
    roll.Lot(1);
    roll.Lot(2);  // beyond LOTDATA.DAT: all NULs
    EXPECT_EQ(y.Count(kLotInfoFile), 4);
    EXPECT_EQ(y.Get<LotRecord>(kLotDataFile, 1).MainInfoRecord, 3);
    EXPECT_EQ(y.Get<LotInfoRecord>(kLotInfoFile, 3).InfoAccount, 7);
    EXPECT_EQ(y.Get<LotInfoRecord>(kLotInfoFile, 3).BillHistoryRecord, 1);
    auto second = y.Get<LotRecord>(kLotDataFile, 2);
    EXPECT_EQ(second.MainInfoRecord, 4);
    EXPECT_EQ(second.LotId, std::string(8, '\0'));
    EXPECT_EQ(y.Get<LotInfoRecord>(kLotInfoFile, 4).InfoAccount, 0);
    EXPECT_EQ(y.Get<LotInfoRecord>(kLotInfoFile, 4).InfoTail, std::string(30, '\0'));
    EXPECT_EQ(y.Count(kBillingHistoryFile), 2);
}

// A partnership: the main record is rolled without amounts or history; partners A (at the head),
// B (the 20th record of a partner chain of 20, past where a search of 17 stopped) and C (new)
// are rolled under their own names; a slot of account 0 is passed over and an account listed
// twice is rolled once.
TEST(LotRoll, PartnershipWithThreePartners) {
    LotYard y;
    y.Lot(1, "LOT00001", 50, 1);
    y.Account(50, "PARTNERSHIP");
    y.Account(61, "PARTNER A");
    y.Account(62, "PARTNER B");
    y.Account(63, "PARTNER C");
    y.Partnership(50, {61, 0, 62, 61, 63});
    LotInfoRecord main;
    main.InfoAccount = 50;
    main.RationHead = 1;
    y.Put(kLotInfoFile, 1, main);
    y.Invoice(1, 1000);
    y.Ration(1, 1, Slots(100, 0, 0), 0);
    // Partner chain: records 2..21; record 2 is A's, record 21 (the 20th) is B's, the rest
    // belong to account 99.
    LotRecord lot = y.Get<LotRecord>(kLotDataFile, 1);
    lot.PartialInfoHead = 2;
    y.Put(kLotDataFile, 1, lot);
    for (int r = 2; r <= 21; ++r) {
        LotInfoRecord partial;
        partial.InfoAccount = r == 2 ? 61 : r == 21 ? 62 : 99;
        partial.InfoLot = 1;
        partial.NextInfoRecord = r == 21 ? 0 : r + 1;
        partial.FeedFinanceAmounts = Slots(r, 0, 0);
        y.Put(kLotInfoFile, r, partial);
    }
    y.Invoice(21, 1021);

    Roll roll(y, true);
    roll.Lot(1);
    EXPECT_EQ(roll.amounts.calls, (std::vector<std::string>{
                                      "start PARTNER A|      |LOT00001|03-31-11", "feedfin 0 2", "cattlefin 0 0", "post",
                                      "start PARTNER B|1021  |LOT00001|03-31-11", "feedfin 0 21", "cattlefin 0 0", "post",
                                      "start PARTNER C|      |LOT00001|03-31-11", "feedfin 0 0", "cattlefin 0 0", "post"}));
    EXPECT_EQ(y.Count(kLotInfoFile), 22);  // only C's record is new
    auto c = y.Get<LotInfoRecord>(kLotInfoFile, 22);
    EXPECT_EQ(c.InfoAccount, 63);
    EXPECT_EQ(c.InfoLot, 1);
    EXPECT_EQ(c.NextInfoRecord, 2);
    EXPECT_EQ(y.Get<LotRecord>(kLotDataFile, 1).PartialInfoHead, 22);
    EXPECT_EQ(y.Get<LotInfoRecord>(kLotInfoFile, 21).FeedFinanceAmounts, Slots(0, 0, 21));
    EXPECT_EQ(y.Get<LotInfoRecord>(kLotInfoFile, 3).FeedFinanceAmounts, Slots(3, 0, 0));  // not a partner
    // The main record: rolled, its LOTSTAT.DAT cleared, no history.
    EXPECT_EQ(y.Get<LotInfoRecord>(kLotInfoFile, 1).ChargeAmounts, Slots(0, 0, 100));
    EXPECT_EQ(y.Get<LotInfoRecord>(kLotInfoFile, 1).BillHistoryRecord, 0);
    EXPECT_EQ(y.Get<LotStatRecord>(kLotStatFile, 1).LotInvoiceNo, std::string(6, '\0'));
    std::string history = ReadBytes(y.folder + "BILLHIST.DAT");
    ASSERT_EQ(history.size(), 3u * 64);
    EXPECT_EQ(CVI(Record(history, 64, 1).substr(8, 2)), 61);
    EXPECT_EQ(CVI(Record(history, 64, 2).substr(8, 2)), 62);
    EXPECT_EQ(CVL(Record(history, 64, 2).substr(56, 4)), 21);
    EXPECT_EQ(CVI(Record(history, 64, 3).substr(8, 2)), 63);
}

// A partner's credit under a partnership agreement reads that agreement apart from the lot's
// partner table: the partners after it are still the lot's own.
TEST(LotRoll, CreditAgreementLeavesThePartnerTableAlone) {
    LotYard y;
    y.Lot(1, "LOT00001", 50, 1);
    y.Partnership(50, {61, 62});
    AgreementRecord other;
    other.AgreementType = "P";
    SetPartner(other, 1, 77, 10000);
    SetPartner(other, 2, 78, 10000);
    SetPartner(other, 3, 79, 10000);
    const int32_t other_number = y.yard.Append(kAgreementFile, other);
    y.Put(kLotInfoFile, 1, LotInfoRecord{});
    LotCreditRecord credit;
    credit.CreditAmount = Slots(500, 0, 0);
    credit.CreditAgreement = other_number;
    y.Put(kCreditChainFile, 1, credit);
    LotInfoRecord a;
    a.InfoAccount = 61;
    a.CreditHead = 1;
    y.Put(kLotInfoFile, 2, a);
    LotRecord lot = y.Get<LotRecord>(kLotDataFile, 1);
    lot.PartialInfoHead = 2;
    y.Put(kLotDataFile, 1, lot);
    Roll roll(y, true);
    roll.Lot(1);
    // No account for a "P" credit; partner 62 follows; nobody else.
    EXPECT_EQ(y.Count(kLotInfoFile), 3);
    EXPECT_EQ(y.Get<LotInfoRecord>(kLotInfoFile, 3).InfoAccount, 62);
    EXPECT_EQ(y.Get<LotInfoRecord>(kLotInfoFile, 2).CreditAmounts, Slots(0, 0, 500));
    for (const auto& call : roll.amounts.calls) EXPECT_EQ(call.rfind("credit", 0), std::string::npos) << call;
}

// A chain that loops (1 -> 2 -> 1): each record is totalled and rolled once. A ration chain of
// 300 records is totalled and rolled whole; the 301st record is neither.
TEST(LotRoll, ChainsAreWalkedOnceEachRecordOnce) {
    {
        LotYard y;
        y.Lot(1, "LOT00001", 7, 1);
        LotInfoRecord info;
        info.RationHead = 1;
        y.Put(kLotInfoFile, 1, info);
        y.Ration(1, 1, Slots(100, 0, 0), 2);
        y.Ration(2, 1, Slots(40, 0, 0), 1);
        Roll roll(y, false);
        roll.Lot(1);
        EXPECT_EQ(roll.roller.last_totals().rations, 140);
        EXPECT_EQ(y.Get<LotRationRecord>(kRationChainFile, 1).RationAmount, Slots(0, 0, 100));
        EXPECT_EQ(y.Get<LotRationRecord>(kRationChainFile, 2).RationAmount, Slots(0, 0, 40));
        EXPECT_EQ(y.Get<LotInfoRecord>(kLotInfoFile, 1).ChargeAmounts, Slots(0, 0, 140));
    }
    {
        LotYard y;
        y.Lot(1, "LOT00001", 7, 1);
        LotInfoRecord info;
        info.RationHead = 1;
        y.Put(kLotInfoFile, 1, info);
        for (int n = 1; n <= 301; ++n) y.Ration(n, 1, Slots(1, 0, 0), n == 301 ? 0 : n + 1);
        Roll roll(y, false);
        roll.Lot(1);
        EXPECT_EQ(roll.roller.last_totals().rations, 300);
        EXPECT_EQ(y.Get<LotRationRecord>(kRationChainFile, 300).RationAmount, Slots(0, 0, 1));
        EXPECT_EQ(y.Get<LotRationRecord>(kRationChainFile, 301).RationAmount, Slots(1, 0, 0));
    }
}

// A lot without head on hand is dated by its last shipment or death of the period: later
// movements, "DELETE" and "BACKOUT" remarks and movements in never date it.
TEST(LotRoll, HistoryDayOfALotWithoutHeadOnHand) {
    LotYard y;
    y.Lot(1, "LOT00001", 7, 1, 0);
    y.Put(kLotInfoFile, 1, LotInfoRecord{});
    struct Move {
        const char* date;
        const char* remark;
        const char* kind;
    };
    std::vector<Move> moves = {{"03-10-11", "SOLD", "O"},     {"03-20-11", "DIED", "D"},
                               {"04-02-11", "LATER", "O"},    {"03-25-11", "DELETE 1", "O"},
                               {"03-26-11", "BACKOUT", "D"},  {"03-27-11", "IN", "I"}};
    for (size_t i = 0; i < moves.size(); ++i) {
        MovementRecord m;
        m.MoveDate = moves[i].date;
        m.MoveRemark = PadRight(moves[i].remark, 32);
        m.MoveKind = moves[i].kind;
        m.MoveNext = i + 1 < moves.size() ? static_cast<int32_t>(i + 2) : 1;  // loops back
        y.Put(kMovementFile, static_cast<int64_t>(i + 1), m);
    }
    LotRecord lot = y.Get<LotRecord>(kLotDataFile, 1);
    lot.MovementHead = 1;
    y.Put(kLotDataFile, 1, lot);
    Roll roll(y, false);
    roll.Lot(1);
    EXPECT_EQ(CVI(ReadBytes(y.folder + "BILLHIST.DAT").substr(0, 2)), DayNumberLenient("03-20-11"));
}

// The ledger edition end to end on the lot side: the "A/R" journal lines of a billing record with
// the account fallbacks, and the commodity's lines kept for the run's adjustment.
TEST(LotRoll, JournalLinesOfTheDistributions) {
    LotYard y;
    y.Lot(1, "LOT00001", 7, 1);
    y.Account(7, "SMITH CATTLE", "BOX 7");
    std::vector<std::string> fixed;
    for (int n = 1; n <= 25; ++n) fixed.push_back(std::string(n < 10 ? "00" : "0") + std::to_string(n) + "000");
    y.yard.LedgerAccounts(fixed).AccountTable("RATNACCT.DAT", 6, 1, "40 100").CommodityAccounts(2, {"130200", "", "510200"});
    LedgerSetup ledger;
    ledger.chart = {"011000", "002000", "130200", "510200"};
    y.yard.Ledger(ledger);
    LotInfoRecord info;
    info.InfoAccount = 7;
    info.RationHead = 1;
    info.CommodityHead = 1;
    y.Put(kLotInfoFile, 1, info);
    y.Invoice(1, 1234);
    y.Ration(1, 1, Slots(1500, 0, 0), 0);
    LotCommodityRecord commodity;
    commodity.CommodityNo = 2;
    commodity.CommodityAmount = Slots(330, 0, 0);
    y.Put(kCommodityChainFile, 1, commodity);

    LedgerBatchAmounts amounts(y.folder, kLedgerEdition, LoadFixedAccounts(y.folder, kLedgerEdition),
                               JournalLines::Current);
    LotRoller roller(y.folder, kLedgerEdition, {"03-31-11", true}, amounts);
    GuardedSteps step(Fail);
    ASSERT_TRUE(roller.RollLot(1, step));
    std::string journal = ReadBytes(y.yard.ledger_folder() + "GENJRNL.DAT");
    ASSERT_EQ(journal.size(), 3u * 165);
    std::string credit = Record(journal, 165, 2), debit = Record(journal, 165, 3);
    EXPECT_EQ(credit.substr(0, 8), "A/R     ");
    EXPECT_EQ(CVI(credit.substr(12, 2)), 1);  // 011000: the fallback of a ration account
    EXPECT_EQ(CVD(credit.substr(16, 8)), 15.0);
    EXPECT_EQ(credit[24], 'C');
    EXPECT_EQ(credit.substr(29, 6), "1234  ");
    EXPECT_EQ(credit.substr(35, 40), Padded("SMITH CATTLE, BOX 7", 40));
    EXPECT_EQ(credit.substr(95, 12), "LOT LOT00001");
    EXPECT_EQ(CVI(debit.substr(12, 2)), 2);
    EXPECT_EQ(debit[24], 'D');
    amounts.PostAdjustment("03-31-11");
    journal = ReadBytes(y.yard.ledger_folder() + "GENJRNL.DAT");
    ASSERT_EQ(journal.size(), 5u * 165);
    EXPECT_EQ(Record(journal, 165, 4).substr(0, 8), "ADJUST  ");
    EXPECT_EQ(CVI(Record(journal, 165, 4).substr(12, 2)), 3);
    EXPECT_EQ(CVI(Record(journal, 165, 5).substr(12, 2)), 4);
}

// Account 0: a billing record of no account posts under a blank name, not the name of the
// account read before it.
TEST(LotRoll, AccountZeroPostsUnderABlankName) {
    LotYard y;
    y.Lot(1, "LOT00001", 7, 1);
    y.Lot(2, "LOT00002", 0, 2);
    y.Account(7, "SMITH CATTLE");
    LotInfoRecord owned;
    owned.InfoAccount = 7;
    owned.FeedFinanceAmounts = Slots(5, 0, 0);
    y.Put(kLotInfoFile, 1, owned);
    LotInfoRecord orphan;
    orphan.FeedFinanceAmounts = Slots(6, 0, 0);
    y.Put(kLotInfoFile, 2, orphan);
    Roll roll(y, true);
    roll.Lot(1);
    roll.Lot(2);
    EXPECT_EQ(roll.amounts.calls[4], "start |      |LOT00002|03-31-11");
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

// The older roads take the invoice number as stored: a LOTSTAT.DAT record a previous close
// cleared gives the history six NULs; the Quicken editions send a credit without an agreement
// to the trap (error 63), where the ledger editions give it no account.
TEST(LotRoll, EditionsDifferInInvoiceAndCreditWithoutAgreement) {
    for (const RollEdition* edition : {&kLedgerEdition, &kLedgerOlderRoad, &kQuickenEdition}) {
        LotYard y;
        y.Lot(1, "LOT00001", 7, 1);
        LotInfoRecord info;
        info.InfoAccount = 7;
        info.CreditHead = 1;
        y.Put(kLotInfoFile, 1, info);
        LotCreditRecord credit;
        credit.CreditAmount = Slots(500, 0, 0);
        y.Put(kCreditChainFile, 1, credit);
        Recorded amounts;
        std::vector<int> errors;
        GuardedSteps step([&](const RuntimeError& e) {
            errors.push_back(e.number());
            return TrapAction::Continue;
        });
        LotRoller roller(y.folder, *edition, {"03-31-11", true}, amounts);
        ASSERT_TRUE(roller.RollLot(1, step));
        std::string history = ReadBytes(y.folder + "BILLHIST.DAT");
        EXPECT_EQ(history.substr(46, 6), std::string(6, edition->invoice_as_stored ? '\0' : ' ')) << edition->name;
        EXPECT_EQ(errors, edition->credit_without_agreement_is_error ? std::vector<int>{err::BadRecordNumber}
                                                                     : std::vector<int>{})
            << edition->name;
        EXPECT_EQ(y.Get<LotCreditRecord>(kCreditChainFile, 1).CreditAmount, Slots(0, 0, 500)) << edition->name;
    }
}

}  // namespace
}  // namespace corvane
