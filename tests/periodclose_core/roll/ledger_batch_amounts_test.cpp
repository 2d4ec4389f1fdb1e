#include "periodclose_core/roll/ledger_batch_amounts.h"

#include <gtest/gtest.h>

#include "common/ledger/ledger_batch.h"
#include "common/ledger_fixture.h"
#include "common/records/codecs.h"
#include "platform/runtime/mbf.h"
#include "platform/runtime/runtime_error.h"
#include "support/raised_error.h"
#include "support/yard_builder.h"

namespace corvane {
namespace {

using namespace corvane::testing;

// Fixed account n is 1000n as six digits (entry 2 = 002000 ... entry 17 = 017000).
std::vector<std::string> FixedSix() {
    std::vector<std::string> accounts;
    for (int n = 1; n <= 25; ++n) accounts.push_back(std::string(n < 10 ? "00" : "0") + std::to_string(n) + "000");
    return accounts;
}

struct Entry {
    std::string account;
    int32_t debit, credit;
    bool operator==(const Entry&) const = default;
};

std::vector<Entry> Entries(const std::string& batch) {
    std::vector<Entry> out;
    for (const auto& e : LedgerEntries(batch)) out.push_back({e.account, CVL(e.debit), CVL(e.credit)});
    return out;
}

struct Yard {
    TempFolder dir;
    YardBuilder yard{dir.path()};
    Yard() {
        yard.LedgerAccounts(FixedSix())
            .AccountTable("RATNACCT.DAT", 6, 1, "400100")
            .AccountTable("RATNACCT.DAT", 6, 2, "40 200")   // a blank inside: not usable
            .AccountTable("FEEACCT.DAT", 6, 3, "450300")
            .CommodityAccounts(2, {"130200", "", "510200"})
            .CommodityAccounts(3, {"13X300", "", ""});         // not usable, then never written
        LedgerSetup ledger;
        ledger.chart = {"002000", "011000", "015000", "016000", "400100", "450300", "010000"};
        yard.Ledger(ledger);
    }
};

// The ledger edition: per-item accounts with their fallbacks, the credit's entry and the negated
// receivables debit, the two finance entries; commodities go to the adjustment batch only.
TEST(LedgerBatchAmounts, LedgerEditionGathersWithFallbacks) {
    Yard y;
    LedgerBatchAmounts amounts(y.dir.path(), kLedgerEdition, LoadFixedAccounts(y.dir.path(), kLedgerEdition),
                               JournalLines::Current);
    amounts.StartRecord({"SMITH CATTLE  \0\0", "BOX 7", " 1001 ", "LOT00001", "03-31-11"});
    amounts.Ration(1, 1500);
    amounts.Ration(2, 700);     // 40 200 is no account: entry 11
    amounts.Fee(3, 250);
    amounts.Fee(3, 0);          // nothing
    amounts.Credit(10, 400);
    amounts.FeedFinance(90);
    amounts.CattleFinance(60);
    amounts.Commodity(2, 330);
    amounts.Commodity(3, 20);   // 13X300 -> entry 4; NULs -> entry 14
    EXPECT_EQ(Entries(amounts.record_batch()),
              (std::vector<Entry>{{"400100", 0, 1500},
                                  {"002000", 1500 + 700 + 250 - 400 + 90 + 60, 0},
                                  {"011000", 0, 700},
                                  {"450300", 0, 250},
                                  {"010000", 400, 0},
                                  {"015000", 0, 90},
                                  {"016000", 0, 60}}));
    EXPECT_EQ(Entries(amounts.adjustment_batch()),
              (std::vector<Entry>{{"130200", 0, 330}, {"510200", 330, 0}, {"004000", 0, 20}, {"014000", 20, 0}}));
}

// Posting: one "A/R" entry per billing record, reference = the invoice trimmed, the name and
// "LOT " and the lot ID; an empty batch posts nothing; the adjustment goes out as "ADJUST".
TEST(LedgerBatchAmounts, LedgerEditionPostsCurrentLines) {
    Yard y;
    LedgerBatchAmounts amounts(y.dir.path(), kLedgerEdition, LoadFixedAccounts(y.dir.path(), kLedgerEdition),
                               JournalLines::Current);
    amounts.StartRecord({"SMITH CATTLE  \0\0", "BOX 7", " 1001 ", "LOT00001", "03-31-11"});
    amounts.Ration(1, 1500);
    amounts.PostRecord();
    amounts.StartRecord({"JONES", "", "", "LOT00002", "03-31-11"});
    amounts.PostRecord();  // nothing gathered: no lines
    amounts.Drug(125);
    amounts.PostAdjustment("03-31-11");

    std::string journal = ReadBytes(y.yard.ledger_folder() + "GENJRNL.DAT");
    ASSERT_EQ(journal.size(), 5u * 165);
    EXPECT_EQ(CVS(journal.substr(0, 4)), 5.0f);
    std::string line2 = Record(journal, 165, 2), line3 = Record(journal, 165, 3), line4 = Record(journal, 165, 4);
    EXPECT_EQ(line2.substr(0, 8), "A/R     ");
    EXPECT_EQ(line2.substr(29, 6), "1001  ");
    EXPECT_EQ(line2.substr(35, 40), Padded("SMITH CATTLE, BOX 7", 40));
    EXPECT_EQ(line2.substr(95, 40), Padded("LOT LOT00001", 40));
    EXPECT_EQ(CVI(line2.substr(12, 2)), 5);  // 400100 is chart index 5
    EXPECT_EQ(CVD(line2.substr(16, 8)), 15.0);
    EXPECT_EQ(line2[24], 'C');
    EXPECT_EQ(line3[24], 'D');
    EXPECT_EQ(CVI(line3.substr(12, 2)), 1);
    EXPECT_EQ(line4.substr(0, 8), "ADJUST  ");
    EXPECT_EQ(line4.substr(95, 40), Padded("FORWARDING ADJ TO INV/COS", 40));
    EXPECT_EQ(CVD(line4.substr(16, 8)), 1.25);
    EXPECT_TRUE(amounts.adjustment_batch().empty());
}

// The Quicken edition's older road: 40-character fixed names give an entry per addition, item
// accounts are posted as read, both finance charges go to entry 15, and the lines are the
// older 160-byte ones with the invoice (NULs to blanks, untrimmed) as their source.
TEST(LedgerBatchAmounts, QuickenOlderRoadUsesNamesAndOlderLines) {
    TempFolder dir;
    YardBuilder yard(dir.path());
    for (int n = 1; n <= 25; ++n) yard.AccountTable("QLEDGACT.DAT", 40, n, "Q" + std::to_string(n) + " Quicken name");
    yard.AccountTable("RATNACCT.DAT", 6, 2, "40 200");
    LedgerSetup ledger;
    ledger.chart = {"40 200"};
    yard.Ledger(ledger);
    WriteBytes(yard.ledger_folder() + "GENJRNL.DAT", MKSToMBF(1.0f) + std::string(156, ' '));

    LedgerBatchAmounts amounts(dir.path(), kQuickenOlderRoad, LoadFixedAccounts(dir.path(), kQuickenOlderRoad),
                               JournalLines::Older);
    amounts.StartRecord({"SMITH", "", std::string("10\0\0\0\0", 6), "LOT00001", "03-31-11"});
    amounts.Ration(2, 700);
    amounts.FeedFinance(90);
    amounts.CattleFinance(60);
    EXPECT_EQ(Entries(amounts.record_batch()),
              (std::vector<Entry>{{"40 200", 0, 700},
                                  {"Q2 Qui", 700, 0},
                                  {"Q15 Qu", 0, 90},
                                  {"Q2 Qui", 90, 0},
                                  {"Q15 Qu", 0, 60},
                                  {"Q2 Qui", 60, 0}}));
    amounts.PostRecord();
    std::string journal = ReadBytes(yard.ledger_folder() + "GENJRNL.DAT");
    ASSERT_EQ(journal.size(), 7u * 160);
    std::string line2 = Record(journal, 160, 2);
    EXPECT_EQ(line2.substr(0, 8), "A/R     ");
    EXPECT_EQ(line2.substr(25, 6), "10    ");
    EXPECT_EQ(line2.substr(90, 12), "LOT LOT00001");
}

TEST(LedgerBatchAmounts, ItemTablesKeepTheirErrors) {
    Yard y;
    LedgerBatchAmounts amounts(y.dir.path(), kLedgerEdition, LoadFixedAccounts(y.dir.path(), kLedgerEdition),
                               JournalLines::Current);
    amounts.StartRecord({});
    EXPECT_EQ(RaisedError([&] { amounts.Ration(0, 100); }), err::BadRecordNumber);
    std::filesystem::remove(y.dir.path() + "FEEACCT.DAT");
    EXPECT_EQ(RaisedError([&] { amounts.Fee(3, 100); }), err::FileNotFound);
    EXPECT_TRUE(amounts.record_batch().empty());
}

}  // namespace
}  // namespace corvane
