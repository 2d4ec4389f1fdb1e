#include "periodclose_core/roll/masters_roll.h"

#include <gtest/gtest.h>

#include "common/commodity/commodity_activity.h"
#include "common/ledger_fixture.h"
#include "common/records/codecs.h"
#include "masters/feed_masters.h"
#include "periodclose_core/roll/ledger_batch_amounts.h"
#include "platform/files/other_program.h"
#include "platform/runtime/runtime_error.h"
#include "support/yard_builder.h"

namespace corvane {
namespace {

using namespace corvane::testing;

// Records the destination's calls, for the masters roll's drug amounts and posting.
struct Recorded : PeriodAmounts {
    std::vector<int32_t> drugs;
    std::vector<std::string> posted;
    void StartRecord(const BillingRecordLabel&) override {}
    void Ration(int16_t, int32_t) override {}
    void Fee(int16_t, int32_t) override {}
    void Credit(int, int32_t) override {}
    void FeedFinance(int32_t) override {}
    void CattleFinance(int32_t) override {}
    void Commodity(int16_t, int32_t) override {}
    void PostRecord() override {}
    void Drug(int32_t cents) override { drugs.push_back(cents); }
    void PostAdjustment(const std::string& end) override { posted.push_back(end); }
};

TrapAction Fail(const RuntimeError& e) { throw e; }

double DoubleAt(const std::string& record, int position) { return CVD(record.substr(position - 1, 8)); }
int32_t LongAt(const std::string& record, int position) { return CVL(record.substr(position - 1, 4)); }

struct MastersYard {
    TempFolder dir;
    YardBuilder yard{dir.path()};
    std::string folder = dir.path();

    MastersYard() {
        // Commodity 1: 500.00 on hand, 120.00 received and 30.00 used in the next period.
        CommodityRecord corn = MakeCommodity("CORN", "CORN");
        corn.InventoryQuantity = 50000;
        corn.InventoryValue = 900000;
        corn.PurchasedQuantity = {8000, 12000};
        corn.PurchasedCost = {16000, 24000};
        corn.QuantityOut = {1000, 3000};
        corn.CostOut = {2000, 6000};
        yard.PutCommodityRecord(1, corn);
        yard.PutCommodityRecord(2, MakeCommodity("    ", ""));  // a free record: left alone
        CommodityRecord hay = MakeCommodity("HAY ", "HAY");
        hay.InventoryQuantity = 100;
        yard.PutCommodityRecord(3, hay);

        DrugRecord drug;
        drug.DrugId = "VACC1  ";
        drug.DrugInventoryQuantity = 5000;
        drug.DrugInventoryValue = 20000;
        drug.DrugPurchasedQuantity = {3, 10};
        drug.DrugPurchasedCost = {300, 1000};
        drug.DrugQuantityOut = {2, 4};
        drug.DrugCostOut = {250, 400};
        yard.WriteRecordBytes("DRUGS.DAT", 128, 1, EncodeRecord(drug));
        DrugRecord idle;  // NUL ID: not rolled, not written
        idle.DrugCostOut = {777, 1};
        yard.WriteRecordBytes("DRUGS.DAT", 128, 2, EncodeRecord(idle));

        VendorRecord vendor = MakeVendor("V1", "VENDOR");
        vendor.PtdAmount = 5000;
        vendor.PtdPaid = 4000;
        vendor.YtdPaid = 9000;
        yard.PutVendorAt(1, vendor);
        yard.WriteRecordBytes("VENDOR.DAT", 157, 2, std::string(157, '\0'));
        ShipperRecord shipper = MakeShipper("S1", "SHIPPER");
        shipper.ShipperPtdFreight = 300;
        shipper.ShipperPtdPaid = 200;
        shipper.ShipperOutstanding = 100;
        yard.PutShipperAt(1, shipper);

        std::string m(128, '\0'), c(128, '\0'), p(128, '\0');
        m[0] = 'm';
        m.replace(10, 4, MKL(11));
        m.replace(14, 4, MKL(15));
        m.replace(18, 4, MKL(19));
        c[0] = 'c';
        c.replace(11, 4, MKL(12));
        c.replace(15, 4, MKL(16));
        c.replace(19, 4, MKL(20));
        p[0] = 'P';
        p.replace(3, 2, MKI(7));
        yard.WriteRecordBytes("AGREEMNT.DAT", 128, 1, m);
        yard.WriteRecordBytes("AGREEMNT.DAT", 128, 2, c);
        yard.WriteRecordBytes("AGREEMNT.DAT", 128, 3, p);
    }
    std::string Bytes(const std::string& file) const { return ReadBytes(folder + file); }
};

// A mid-month close: the commodity and drug pairs move on, vendors and shippers are cleared,
// the month files stay untouched and the ledger edition leaves the agreements as they are.
TEST(MastersRoll, MidMonthCloseRollsPairsAndClearsPeriodFigures) {
    MastersYard y;
    std::string agreements = y.Bytes("AGREEMNT.DAT");
    Recorded amounts;
    GuardedSteps step(Fail);
    ASSERT_TRUE(RollMasters(y.folder, kLedgerEdition, {"03-16-11", false, true, "03-15-11"}, amounts, step));

    std::string corn = Record(y.Bytes("COMMODS.DAT"), 176, 1);
    EXPECT_EQ(DoubleAt(corn, 59), 41000);           // 500.00 - 120.00 + 30.00
    EXPECT_EQ(DoubleAt(corn, 67), 900000 - 24000 + 6000);
    EXPECT_EQ(DoubleAt(corn, 92), 12000);
    EXPECT_EQ(DoubleAt(corn, 100), 0);
    EXPECT_EQ(DoubleAt(corn, 108), 24000);
    EXPECT_EQ(DoubleAt(corn, 124), 3000);
    EXPECT_EQ(DoubleAt(corn, 140), 6000);
    EXPECT_EQ(DoubleAt(corn, 148), 0);
    EXPECT_EQ(Record(y.Bytes("COMMODS.DAT"), 176, 2).substr(0, 4), "    ");
    EXPECT_FALSE(Exists(y.folder + "MONTHPNT.DAT"));
    EXPECT_FALSE(Exists(y.folder + "MONTHTRL.DAT"));

    std::string drug = Record(y.Bytes("DRUGS.DAT"), 128, 1);
    EXPECT_EQ(LongAt(drug, 49), 5000 - 1000 + 400);  // 50.00 on hand, 10 in, 4 out next period
    EXPECT_EQ(LongAt(drug, 53), 20000 - 1000 + 400);
    EXPECT_EQ(LongAt(drug, 65), 10);
    EXPECT_EQ(LongAt(drug, 69), 0);
    EXPECT_EQ(LongAt(drug, 89), 400);
    EXPECT_EQ(LongAt(drug, 93), 0);
    EXPECT_EQ(LongAt(Record(y.Bytes("DRUGS.DAT"), 128, 2), 89), 777);
    EXPECT_EQ(amounts.drugs, std::vector<int32_t>{250});
    EXPECT_EQ(amounts.posted, std::vector<std::string>{"03-15-11"});

    std::string vendors = y.Bytes("VENDOR.DAT");
    EXPECT_EQ(LongAt(vendors, 113), 0);
    EXPECT_EQ(LongAt(vendors, 117), 0);
    EXPECT_EQ(LongAt(vendors, 109), 9000);  // the year's figure stays
    EXPECT_EQ(vendors.size(), 2u * 157);
    std::string shippers = y.Bytes("SHIPPER.DAT");
    EXPECT_EQ(LongAt(shippers, 113), 0);
    EXPECT_EQ(LongAt(shippers, 117), 0);
    EXPECT_EQ(LongAt(shippers, 121), 100);
    EXPECT_EQ(y.Bytes("AGREEMNT.DAT"), agreements);
}

// Into a new month: an existing month record with a chain holding commodity 3's record is
// updated in place and commodity 1 gets a new record at the head; the Quicken edition moves the
// "m" and "c" agreement figures on; with the interface off nothing reaches the destination.
TEST(MastersRoll, NewMonthFillsTheMonthChain) {
    MastersYard y;
    MonthPointerRecord other;
    other.MonthKey = "03-01-11";
    other.Head = 1;
    MonthPointerRecord april;
    april.MonthKey = "04-01-11";
    april.Head = 2;
    y.yard.WriteRecordBytes("MONTHPNT.DAT", 32, 1, EncodeRecord(other));
    y.yard.WriteRecordBytes("MONTHPNT.DAT", 32, 2, EncodeRecord(april));
    MonthTotalRecord march_hay, april_hay;
    march_hay.MonthKey = "03-01-11";
    march_hay.Kind = "C";
    march_hay.Commodity = 3;
    april_hay = march_hay;
    april_hay.MonthKey = "04-01-11";
    april_hay.TicketQuantity = 55;
    y.yard.WriteRecordBytes("MONTHTRL.DAT", 128, 1, EncodeRecord(march_hay));
    y.yard.WriteRecordBytes("MONTHTRL.DAT", 128, 2, EncodeRecord(april_hay));

    Recorded amounts;
    GuardedSteps step(Fail);
    ASSERT_TRUE(RollMasters(y.folder, kQuickenEdition, {"04-01-11", true, false, "03-31-11"}, amounts, step));

    std::string pointers = y.Bytes("MONTHPNT.DAT");
    ASSERT_EQ(pointers.size(), 64u);
    EXPECT_EQ(LongAt(Record(pointers, 32, 2), 9), 3);  // the new node is the head
    std::string totals = y.Bytes("MONTHTRL.DAT");
    ASSERT_EQ(totals.size(), 3u * 128);
    std::string corn = Record(totals, 128, 3);
    EXPECT_EQ(corn.substr(0, 9), "04-01-11C");
    EXPECT_EQ(CVI(corn.substr(9, 2)), 1);
    EXPECT_EQ(DoubleAt(corn, 12), 41000);
    EXPECT_EQ(DoubleAt(corn, 28), 12000);
    EXPECT_EQ(DoubleAt(corn, 60), 50000);
    EXPECT_EQ(DoubleAt(corn, 68), 900000);
    EXPECT_EQ(LongAt(corn, 93), 2);
    EXPECT_EQ(corn.substr(96), std::string(32, '\0'));
    std::string hay = Record(totals, 128, 2);
    EXPECT_EQ(DoubleAt(hay, 12), 100);
    EXPECT_EQ(DoubleAt(hay, 76), 55);  // the tickets' own columns stay
    EXPECT_EQ(Record(totals, 128, 1), EncodeRecord(march_hay));

    std::string agreements = y.Bytes("AGREEMNT.DAT");
    EXPECT_EQ(LongAt(agreements, 11), 19);
    EXPECT_EQ(LongAt(agreements, 15), 0);
    EXPECT_EQ(LongAt(agreements, 19), 19);
    EXPECT_EQ(LongAt(Record(agreements, 128, 2), 12), 20);
    EXPECT_EQ(LongAt(Record(agreements, 128, 2), 16), 0);
    EXPECT_EQ(CVI(Record(agreements, 128, 3).substr(3, 2)), 7);
    EXPECT_TRUE(amounts.drugs.empty());
    EXPECT_TRUE(amounts.posted.empty());
}

// A month chain that loops back on itself: the walk stops at the record it has seen, and the
// commodity gets one new record at the head instead of a walk of 400 reads.
TEST(MastersRoll, LoopingMonthChainStopsAtAVisitedRecord) {
    MastersYard y;
    MonthPointerRecord april;
    april.MonthKey = "04-01-11";
    april.Head = 1;
    y.yard.WriteRecordBytes("MONTHPNT.DAT", 32, 1, EncodeRecord(april));
    MonthTotalRecord a, b;
    a.MonthKey = b.MonthKey = "04-01-11";
    a.Kind = b.Kind = "X";
    a.Next = 2;
    b.Next = 1;
    y.yard.WriteRecordBytes("MONTHTRL.DAT", 128, 1, EncodeRecord(a));
    y.yard.WriteRecordBytes("MONTHTRL.DAT", 128, 2, EncodeRecord(b));
    Recorded amounts;
    GuardedSteps step(Fail);
    ASSERT_TRUE(RollMasters(y.folder, kLedgerEdition, {"04-01-11", true, false, "03-31-11"}, amounts, step));
    std::string totals = y.Bytes("MONTHTRL.DAT");
    ASSERT_EQ(totals.size(), 4u * 128);  // one new record each for commodities 1 and 3
    EXPECT_EQ(LongAt(Record(totals, 128, 3), 93), 1);
    EXPECT_EQ(LongAt(Record(totals, 128, 4), 93), 3);
    EXPECT_EQ(LongAt(y.Bytes("MONTHPNT.DAT"), 9), 4);
}

// Another program holding VENDOR.DAT: the open is refused (70) and the trap decides; leaving
// stops the roll before the shippers, the agreements and the posting.
TEST(MastersRoll, LockedVendorFileGoesToTheTrap) {
    MastersYard y;
    OtherProgram other;
    ASSERT_EQ(other.Open(y.folder + "VENDOR.DAT", 157, Access::Read, Share::LockReadWrite), 0);
    Recorded amounts;
    std::vector<int> errors;
    GuardedSteps step([&](const RuntimeError& e) {
        errors.push_back(e.number());
        return TrapAction::Leave;
    });
    EXPECT_FALSE(RollMasters(y.folder, kLedgerEdition, {"03-16-11", false, true, "03-15-11"}, amounts, step));
    EXPECT_EQ(errors, std::vector<int>{err::PermissionDenied});
    EXPECT_EQ(LongAt(y.Bytes("SHIPPER.DAT"), 113), 300);
    EXPECT_TRUE(amounts.posted.empty());
}

}  // namespace
}  // namespace corvane
