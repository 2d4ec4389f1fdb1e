// The Quicken edition's roll-forward writing its period amounts to TRANSACT.IIF: the bytes of
// each transaction kind at hand-worked values, a partnership, account 0, a chain with a loop,
// cleaned fields, and the drug-inventory adjustment posted in the older 160-byte journal lines.
// Every TRANSACT.IIF written is read back by the strict reader: each transaction's TRNS and SPL
// amounts sum to 0 in cents.
#include "periodclose_core/roll/iif_journal_amounts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "common/iif/iif_writer.h"
#include "common/ledger_fixture.h"
#include "lot_yard.h"
#include "support/iif_reader.h"

namespace corvane {
namespace {

using namespace corvane::testing;

std::string Name40(const std::string& name) { return PadRight(name, 40); }

// The Quicken tables of the small yard: QLEDGACT entries "Fixed n", with the balancing account
// (entry 2), the credit entries and the finance entry named; rations 1-3, fees 1-2, commodity 2.
void QuickenTables(LotYard& y) {
    std::vector<std::string> fixed;
    for (int n = 1; n <= 25; ++n) fixed.push_back("Fixed " + std::to_string(n));
    fixed[1] = "Accounts Receivable";
    fixed[9] = "Feeding Credits";
    fixed[14] = "Finance Charges";
    y.yard.QuickenAccounts(fixed);
    for (int r = 1; r <= 3; ++r) y.yard.AccountTable("QRTNACCT.DAT", 40, r, "  Ration Sales " + std::to_string(r) + "  ");
    for (int f = 1; f <= 2; ++f) y.yard.AccountTable("QFEEACCT.DAT", 40, f, "Fee Income " + std::to_string(f));
    y.yard.QuickenCommodityAccounts(2, {"Corn Inventory", "", "Corn Used"});
}

struct IifRoll {
    IifJournalAmounts amounts;
    LotRoller roller;
    GuardedSteps step{Fail};
    explicit IifRoll(const LotYard& y, const std::string& class_name = " Pen A ")
        : amounts(y.folder, kQuickenEdition, LoadFixedAccounts(y.folder, kQuickenEdition), JournalLines::Older,
                  "04-02-11", class_name),
          roller(y.folder, kQuickenEdition, {"03-31-11", true}, amounts) {}
    void Lot(int n) { ASSERT_TRUE(roller.RollLot(n, step)); }
};

std::string Transact(const LotYard& y) { return ReadBytes(y.folder + "TRANSACT.IIF"); }

int64_t Cents(const std::string& amount) { return std::llround(std::stod(amount) * 100); }

// The transactions after the header, each checked as Quicken would take it: TRNS, SPL, ENDTRNS,
// the TRNS line of 9 fields and the SPL line of 8, the two amounts summing to 0 in cents.
std::vector<IifLine> Transactions(const std::string& bytes) {
    const std::vector<IifLine> lines = ReadIif(bytes);
    EXPECT_GE(lines.size(), 3u);
    if (lines.size() < 3) return {};
    EXPECT_EQ(bytes.substr(0, iif::JournalExportHeader().size()), iif::JournalExportHeader());
    std::vector<IifLine> body(lines.begin() + 3, lines.end());
    EXPECT_EQ(body.size() % 3, 0u);
    for (size_t t = 0; t + 2 < body.size(); t += 3) {
        EXPECT_EQ(body[t][0], "TRNS");
        EXPECT_EQ(body[t].size(), 9u);
        EXPECT_EQ(body[t + 1][0], "SPL");
        EXPECT_EQ(body[t + 1].size(), 8u);
        EXPECT_EQ(body[t + 2], IifLine{"ENDTRNS"});
        if (body[t].size() == 9 && body[t + 1].size() == 8) {
            EXPECT_EQ(Cents(body[t][4]) + Cents(body[t + 1][4]), 0) << "transaction " << t / 3 + 1;
        }
    }
    return body;
}

// One owner, each amount kind: a ration of 1234.56 and one of 7.00, a zero and a negative ration
// (nothing written), a fee, a credit whose "R"/"D" agreement chooses entry 10, a credit under an
// "m" agreement and a reversal (nothing), both finance charges on entry 15, a commodity.
TEST(IifJournal, OneOwnerLotWritesATransactionPerPositiveAmount) {
    LotYard y;
    QuickenTables(y);
    y.Lot(1, "LOT7", 7, 1);
    y.Account(7, "SMITH CATTLE", "BOX 7");
    LotInfoRecord info;
    info.InfoAccount = 7;
    info.RationHead = 1;
    info.FeeHead = 1;
    info.CreditHead = 1;
    info.CommodityHead = 1;
    info.FeedFinanceAmounts = Slots(90, 0, 0);
    info.CattleFinanceAmounts = Slots(5, 0, 0);
    y.Put(kLotInfoFile, 1, info);
    y.Invoice(1, 1234);
    y.Ration(1, 3, Slots(123456, 0, 0), 2);
    y.Ration(2, 1, Slots(0, 0, 0), 3);
    y.Ration(3, 2, Slots(-50, 0, 0), 4);
    y.Ration(4, 1, Slots(700, 0, 0), 0);
    LotFeeRecord fee;
    fee.FeeNo = 2;
    fee.FeeAmount = Slots(250, 0, 0);
    y.Put(kFeeChainFile, 1, fee);
    AgreementRecord rd;
    rd.AgreementType = "R";
    SetAgreementChar(rd, 6, 'D');
    y.Put(kAgreementFile, 1, rd);
    AgreementRecord m;
    m.AgreementType = "m";
    y.Put(kAgreementFile, 2, m);
    for (int n = 1; n <= 3; ++n) {
        LotCreditRecord credit;
        credit.CreditAmount = Slots(n == 1 ? 400 : n == 2 ? 300 : -20, 0, 0);
        credit.CreditAgreement = n == 2 ? 2 : 1;
        credit.ChainNext = n < 3 ? n + 1 : 0;
        y.Put(kCreditChainFile, n, credit);
    }
    LotCommodityRecord commodity;
    commodity.CommodityNo = 2;
    commodity.CommodityAmount = Slots(330, 0, 0);
    y.Put(kCommodityChainFile, 1, commodity);

    IifRoll roll(y);
    roll.Lot(1);

    auto trns = [](const std::string& account, const std::string& amount) {
        return "TRNS\tGENERAL JOURNAL\t04-02-11\t" + account + "\t" + amount +
               "\tSMITH CATTLE\t Pen A \t 1234 \tLOT7    \t\r\n";
    };
    auto spl = [](const std::string& account, const std::string& amount) {
        return "SPL\tGENERAL JOURNAL\t04-02-11\t" + account + "\t" + amount + "\tSMITH CATTLE\t Pen A \tLOT7    \t\r\n";
    };
    const std::string end = "ENDTRNS\t\r\n";
    const std::string expected = iif::JournalExportHeader() +
                                 trns("Ration Sales 3", "-1234.56 ") + spl("Accounts Receivable", " 1234.56 ") + end +
                                 trns("Ration Sales 1", "-7 ") + spl("Accounts Receivable", " 7 ") + end +
                                 trns("Fee Income 2", "-2.5 ") + spl("Accounts Receivable", " 2.5 ") + end +
                                 trns("Feeding Credits", " 4 ") + spl("Accounts Receivable", "-4 ") + end +
                                 trns("Finance Charges", "-.9 ") + spl("Accounts Receivable", " .9 ") + end +
                                 trns("Finance Charges", "-.05 ") + spl("Accounts Receivable", " .05 ") + end +
                                 trns("Corn Inventory", "-3.3 ") + spl("Corn Used", " 3.3 ") + end;
    EXPECT_EQ(Transact(y), expected);
    EXPECT_EQ(Transactions(Transact(y)).size(), 7u * 3);
    // Every amount still counts in the record's totals: rations 123456 + 700 - 50, credits 680.
    EXPECT_EQ(roll.roller.last_totals().rations, 124106);
    EXPECT_EQ(roll.roller.last_totals().credits, 680);
}

// A partnership lot: its main record writes nothing, each partner's record its own transactions
// under the partner's name and invoice number; a partner listed twice is rolled once. A lot of
// owner account 0 posts under a blank name (not the previous lot's partner), with transaction
// number 0. A ration chain that loops back writes each ration once.
TEST(IifJournal, PartnersAccountZeroAndALoopingChain) {
    LotYard y;
    QuickenTables(y);
    y.Lot(1, "PART0001", 50, 1);
    y.Lot(2, "ORPHAN02", 0, 2);
    y.Account(50, "PARTNERSHIP");
    y.Account(61, "PARTNER A");
    y.Account(62, "PARTNER B");
    y.Partnership(50, {61, 0, 62, 61});
    LotInfoRecord main;
    main.InfoAccount = 50;
    main.FeedFinanceAmounts = Slots(1000, 0, 0);
    y.Put(kLotInfoFile, 1, main);
    LotInfoRecord orphan;
    orphan.RationHead = 1;
    y.Put(kLotInfoFile, 2, orphan);
    y.Ration(1, 1, Slots(100, 0, 0), 2);
    y.Ration(2, 2, Slots(200, 0, 0), 1);  // back to the first: the chain loops
    y.Invoice(1, 5555);

    IifRoll roll(y, "");
    roll.Lot(1);
    // The partners' records were appended at 3 and 4; give them amounts and roll again.
    ASSERT_EQ(y.Count(kLotInfoFile), 4);
    for (int32_t record : {3, 4}) {
        LotInfoRecord partner = y.Get<LotInfoRecord>(kLotInfoFile, record);
        partner.FeedFinanceAmounts = Slots(record == 3 ? 111 : 222, 0, 0);
        y.Put(kLotInfoFile, record, partner);
    }
    y.Invoice(3, 1001);
    y.Invoice(4, 1002);
    std::filesystem::remove(y.folder + "TRANSACT.IIF");
    IifRoll again(y, "");
    again.Lot(1);
    again.Lot(2);

    const std::vector<IifLine> body = Transactions(Transact(y));
    ASSERT_EQ(body.size(), 4u * 3);
    EXPECT_EQ(body[0], (IifLine{"TRNS", "GENERAL JOURNAL", "04-02-11", "Finance Charges", "-1.11 ", "PARTNER A", "",
                                " 1001 ", "PART0001"}));
    EXPECT_EQ(body[3][5], "PARTNER B");
    EXPECT_EQ(body[3][7], " 1002 ");
    EXPECT_EQ(body[3][4], "-2.22 ");
    EXPECT_EQ(body[6], (IifLine{"TRNS", "GENERAL JOURNAL", "04-02-11", "Ration Sales 1", "-1 ", "", "", " 0 ",
                                "ORPHAN02"}));
    EXPECT_EQ(body[9][3], "Ration Sales 2");
    EXPECT_EQ(body[10][5], "");
}

// Fields from the records are cleaned: a TAB, CR or LF in a name or an account is dropped and a
// NUL becomes a blank, so no line is split and no column shifted.
TEST(IifJournal, FieldsFromRecordsAreCleaned) {
    LotYard y;
    QuickenTables(y);
    y.yard.AccountTable("QRTNACCT.DAT", 40, 1, std::string("Ration\tSales\r\n1"));
    y.Lot(1, std::string("LOT\0\t0001", 9).substr(0, 8), 7, 1);
    y.Account(7, std::string("SMITH\tCAT\0TLE", 13));
    LotInfoRecord info;
    info.InfoAccount = 7;
    info.RationHead = 1;
    y.Put(kLotInfoFile, 1, info);
    y.Ration(1, 1, Slots(100, 0, 0), 0);
    IifRoll roll(y, "Class\tA\n");
    roll.Lot(1);
    const std::vector<IifLine> body = Transactions(Transact(y));
    ASSERT_EQ(body.size(), 3u);
    EXPECT_EQ(body[0], (IifLine{"TRNS", "GENERAL JOURNAL", "04-02-11", "RationSales1", "-1 ", "SMITHCAT TLE",
                                "ClassA", " 0 ", "LOT 000"}));
}

// The drug-inventory adjustment goes to the general ledger in the older 160-byte lines, dated
// the closed period's end, "ADJUST" with "FORWARDING ADJ TO INV/COS"; TRANSACT.IIF is not touched.
TEST(IifJournal, DrugAdjustmentPostsInTheOlderJournalLines) {
    JournalFixture f(160, Hex("00 00 24 86"));  // MBF Single 41
    FixedAccounts fixed;
    fixed[5] = Name40("500000 Drug inventory");
    fixed[13] = Name40("400000 Drug cost");
    IifJournalAmounts amounts(f.data, kQuickenEdition, fixed, JournalLines::Older, "04-02-11", "");
    amounts.Drug(1500);
    amounts.Drug(0);
    amounts.PostAdjustment("03-31-11");
    ASSERT_EQ(f.Ledger("GENJRNL.DAT").size(), 43u * 160);
    const std::string credit = f.JournalRecord(42), debit = f.JournalRecord(43);
    EXPECT_EQ(credit.substr(0, 8), "ADJUST  ");
    EXPECT_EQ(credit.substr(8, 3), Hex("03 1f 0b"));
    EXPECT_EQ(credit.substr(11, 2), Hex("05 00"));  // 500000, chart index 5
    EXPECT_EQ(credit.substr(13, 8), Hex("00 00 00 00 00 00 70 84"));  // 15.00 in MBF
    EXPECT_EQ(credit[21], 'C');
    EXPECT_EQ(credit.substr(90, 40), PadRight("FORWARDING ADJ TO INV/COS", 40));
    EXPECT_EQ(debit.substr(11, 2), Hex("03 00"));  // 400000, chart index 3
    EXPECT_EQ(debit[21], 'D');
    EXPECT_FALSE(std::filesystem::exists(f.data + "TRANSACT.IIF"));
}

}  // namespace
}  // namespace corvane
