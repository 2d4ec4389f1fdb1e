// The Save button end to end: a ticket typed through the screen, saved, and every file it
// touches read back byte by byte at positions worked out by hand.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/commodity/current_records.h"
#include "common/commodity/contract_files.h"
#include "common/commodity/index_damage.h"
#include "common/commodity/ticket_files.h"
#include "common/commodity/vendor_files.h"
#include "common/records/structure_record.h"
#include "common/settings/system_settings.h"
#include "platform/files/other_program.h"
#include "platform/runtime/conversions.h"
#include "support/folder_bytes.h"
#include "support/raw_bytes.h"
#include "tickentry_fixture.h"

namespace corvane::testing {
namespace {

constexpr int32_t kMarch17of2011 = 2455638;  // Julian day number
constexpr int16_t kMarch17DayNumber = 8111;  // days since 12-31-88

std::string Blanks(size_t n) { return std::string(n, ' '); }
std::string Nul(size_t n) { return std::string(n, '\0'); }

class TicketSaveTest : public TickEntryTest {
protected:
    // The scenario yard with corn in stock: 56,000 pounds (1000 bushels of 56 pounds) worth
    // 2,500.00, an average of 2.50 a bushel; markup 10%, adder 0.05.
    void BuildYard(bool interfaced, bool send_to_ledger) {
        BuildScenarioYard(yard);
        yard.PutCommodityRecord(1, StockedCorn());
        SystemSettings system;
        system.InterfaceFlag = interfaced ? 'Y' : 'N';
        yard.System(system);
        yard.ReportOption(199, 2, send_to_ledger ? "1" : "2");
        std::vector<std::string> fixed(25, "");
        fixed[3] = "140000";   // 4: fallback debit, check-off debit
        fixed[5] = "200000";   // 6: payable
        fixed[17] = "510000";  // 18: freight
        fixed[18] = "220000";  // 19: check-off credit
        yard.LedgerAccounts(fixed);
        yard.CommodityAccounts(1, {"130000", "131000", "132000"});
        LedgerSetup ledger;
        ledger.chart = {"130000", "140000", "200000", "220000", "510000"};
        yard.Ledger(ledger);
    }

    // Runs script lines on the program: the first call starts it.
    void Run(const std::string& lines) {
        std::istringstream in(lines);
        std::ostringstream out;
        const bool ok = started_ ? RunScenario(driver, in, out, nullptr, false)
                                 : RunScenario(driver, in, out, [this] { program.Start(); }, false);
        started_ = true;
        EXPECT_TRUE(ok) << out.str();
    }
    bool started_ = false;

    std::string Journal(int64_t record) const {
        RecordFile f(yard.ledger_folder() + "GENJRNL.DAT", 165, Access::Read, Share::Default);
        return f.Get(record);
    }
    int64_t JournalRecords() const {
        RecordFile f(yard.ledger_folder() + "GENJRNL.DAT", 165, Access::Read, Share::Default);
        return f.RecordCount();
    }
};

// One journal line as the posting writes it, at the positions of the current journal format.
void ExpectJournalLine(const std::string& line, int32_t chart_index, double amount, char side,
                       const std::string& name) {
    SCOPED_TRACE(name + " " + side);
    EXPECT_EQ(RawText(line, 1, 8), "A/P     ");
    EXPECT_EQ(RawLong(line, 9), kMarch17of2011);
    EXPECT_EQ(RawLong(line, 13), chart_index);
    EXPECT_DOUBLE_EQ(RawDouble(line, 17), amount);
    EXPECT_EQ(line[24], side);
    EXPECT_EQ(RawText(line, 30, 6), "1001  ");
    EXPECT_EQ(RawText(line, 36, 40), name + Blanks(40 - name.size()));
    EXPECT_EQ(RawDouble(line, 80), 0.0);
    EXPECT_EQ(RawText(line, 88, 4), "    ");
    const std::string description = "GRAIN INVOICE # 1001      48500 LBS";
    EXPECT_EQ(RawText(line, 96, 40), description + Blanks(40 - description.size()));
    EXPECT_EQ(RawLong(line, 136), kMarch17of2011);
    EXPECT_EQ(line[139], 'N');
}

// The worked ticket 1001 as the save writes its TICKET.DAT record, every byte of it.
void ExpectWorkedTicket(const std::string& t) {
    ASSERT_EQ(t.size(), 164u);
    EXPECT_EQ(RawText(t, 1, 8), "1001    ");
    EXPECT_EQ(RawLong(t, 9), kMarch17of2011);
    EXPECT_EQ(RawText(t, 13, 9), "C100     ");
    EXPECT_EQ(RawText(t, 22, 4), "CORN");
    EXPECT_EQ(RawText(t, 26, 8), "AGRI    ");
    EXPECT_EQ(RawText(t, 34, 8), "TRK1    ");
    const int32_t longs[] = {8000000, 3000000, 5000000, 1750, 4850000, 4825000, 5200, 200, 31800, 275411, 12500};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(RawLong(t, 42 + 4 * i), longs[i]) << "at " << 42 + 4 * i;
    EXPECT_EQ(RawText(t, 86, 6), "INV77 ");
    EXPECT_EQ(RawText(t, 92, 4), "CORN");
    EXPECT_EQ(RawLong(t, 96), 0);
    EXPECT_EQ(RawLong(t, 100), 0);
    EXPECT_EQ(RawText(t, 104, 6), Blanks(6));
    EXPECT_EQ(RawLong(t, 110), 0);
    EXPECT_EQ(RawLong(t, 114), 0);
    EXPECT_EQ(RawText(t, 118, 6), Blanks(6));
    EXPECT_EQ(RawLong(t, 124), 866);
    EXPECT_EQ(RawLong(t, 128), 274545);
    EXPECT_EQ(RawText(t, 132, 33), Nul(33));
}

TEST_F(TicketSaveTest, AFullTicketMovesEveryFileItTouches) {
    BuildYard(true, true);
    const std::string contract_before = Record("CONTRACT.DAT", 128, 1);
    const std::string vendor_before = Record("VENDOR.DAT", 157, 1);
    const std::string shipper_before = Record("SHIPPER.DAT", 132, 1);
    RunScript("save_worked");

    ExpectWorkedTicket(Record("TICKET.DAT", 164, 2));

    const std::string slots = Record("TICKLIST.DAT", 256, 1);
    EXPECT_EQ(slots.substr(0, 27), "1000    :1001    :        :");

    // The contract: deliveries added, every other byte as it was.
    std::string contract = contract_before;
    const std::string c = Record("CONTRACT.DAT", 128, 1);
    EXPECT_EQ(RawLong(c, 55), 250000 + 275411);
    EXPECT_EQ(RawLong(c, 59), 4850000);
    EXPECT_EQ(RawLong(c, 63), 12500);
    EXPECT_EQ(c.substr(0, 54), contract.substr(0, 54));
    EXPECT_EQ(c.substr(66), contract.substr(66));

    // Corn: the ticket in stock and accumulator 1; the typed cost 2.60 and its price
    // (2.60 x 1.10 + 0.05 = 2.91).
    const std::string m = Record("COMMODS.DAT", 176, 1);
    const double landed_cents = (2754.11 + 125) * 100;
    EXPECT_EQ(RawLong(m, 31), 26000);
    EXPECT_EQ(RawLong(m, 43), 29100);
    EXPECT_EQ(RawDouble(m, 59), 5600000.0);
    EXPECT_EQ(RawDouble(m, 67), 250000.0);
    EXPECT_EQ(RawDouble(m, 75), 250000.0 + landed_cents);
    EXPECT_EQ(RawDouble(m, 83), 5600000.0 + 4825000);
    EXPECT_EQ(RawDouble(m, 92), 4825000.0);
    EXPECT_EQ(RawDouble(m, 100), 0.0);
    EXPECT_EQ(RawDouble(m, 108), 0.0 + landed_cents);
    EXPECT_EQ(RawDouble(m, 116), 0.0);

    // The vendor is owed the cost less the check-off; the shipper the freight.
    const std::string v = Record("VENDOR.DAT", 157, 1);
    for (int pos : {105, 113, 121}) EXPECT_EQ(RawLong(v, pos), RawLong(vendor_before, pos) + 274545) << pos;
    for (int pos : {109, 117}) EXPECT_EQ(RawLong(v, pos), RawLong(vendor_before, pos)) << pos;
    const std::string s = Record("SHIPPER.DAT", 132, 1);
    for (int pos : {105, 113, 121}) EXPECT_EQ(RawLong(s, pos), RawLong(shipper_before, pos) + 12500) << pos;

    EXPECT_EQ(RawLong(Record("NXTICK.DAT", 128, 1), 1), 1002);

    // The day's and the month's activity of corn.
    const std::string day = Record("DLYPOINT.DAT", 16, 1);
    EXPECT_EQ(RawInteger(day, 1), kMarch17DayNumber);
    EXPECT_EQ(RawLong(day, 7), 1);
    const std::string node = Record("DYRATCOM.DAT", 48, 1);
    EXPECT_EQ(RawInteger(node, 1), kMarch17DayNumber);
    EXPECT_EQ(RawInteger(node, 3), 1);
    EXPECT_EQ(RawLong(node, 9), 26000);
    EXPECT_EQ(RawLong(node, 13), 29100);
    EXPECT_EQ(RawLong(node, 17), 4825000);
    EXPECT_EQ(RawDouble(node, 21), 5600000.0 + 4825000);
    EXPECT_EQ(RawText(node, 29, 1), "C");
    EXPECT_EQ(RawLong(node, 30), 287911);
    EXPECT_EQ(RawLong(node, 34), 0);
    const std::string month = Record("MONTHPNT.DAT", 32, 1);
    EXPECT_EQ(RawText(month, 1, 8), "03-01-11");
    EXPECT_EQ(RawLong(month, 9), 1);
    const std::string total = Record("MONTHTRL.DAT", 128, 1);
    EXPECT_EQ(RawText(total, 1, 9), "03-01-11C");
    EXPECT_EQ(RawInteger(total, 10), 1);
    EXPECT_DOUBLE_EQ(RawDouble(total, 76), 4825000.0);
    EXPECT_DOUBLE_EQ(RawDouble(total, 84), 287911.0);
    EXPECT_EQ(RawLong(total, 93), 0);

    // Three batches, six lines after the header: freight, check-off, commodity cost. Chart
    // indexes: 130000 1, 140000 2, 200000 3, 220000 4, 510000 5.
    ASSERT_EQ(JournalRecords(), 7);
    ExpectJournalLine(Journal(2), 5, 125.00, 'D', "PRAIRIE TRUCKING");
    ExpectJournalLine(Journal(3), 3, 125.00, 'C', "PRAIRIE TRUCKING");
    ExpectJournalLine(Journal(4), 2, 8.66, 'D', "AGRI SUPPLY CO");
    ExpectJournalLine(Journal(5), 4, 8.66, 'C', "AGRI SUPPLY CO");
    ExpectJournalLine(Journal(6), 1, 2754.11, 'D', "AGRI SUPPLY CO");
    ExpectJournalLine(Journal(7), 3, 2754.11, 'C', "AGRI SUPPLY CO");
    EXPECT_EQ(RawSingle(Journal(1), 1), 7.0f);
}

// Ticket 1000 deleted by another program of the product: its TICKLIST.DAT slot is blank, its
// TICKET.DAT record as it was (paid, with a voucher and bytes in the unused tail). The save takes
// that first free slot and writes the new ticket over the whole record, none of the old one's
// bytes left; the file does not grow.
TEST_F(TicketSaveTest, AFreeSlotOverADeletedTicketTakesTheNewTicketWhole) {
    BuildYard(true, true);
    std::string index = Record("TICKLIST.DAT", 256, 1);
    ASSERT_EQ(index.substr(0, 18), "1000    :        :");
    index.replace(0, 8, Blanks(8));
    yard.WriteRecordBytes("TICKLIST.DAT", 256, 1, index);
    std::string old = Record("TICKET.DAT", 164, 1);
    ASSERT_EQ(RawText(old, 1, 8), "1000    ");
    for (size_t i = 95; i < old.size(); ++i) old[i] = static_cast<char>('A' + i % 26);  // paid, voucher, tail
    yard.WriteRecordBytes("TICKET.DAT", 164, 1, old);

    RunScript("save_worked");

    ExpectWorkedTicket(Record("TICKET.DAT", 164, 1));
    EXPECT_EQ(std::filesystem::file_size(dir.path() + "TICKET.DAT"), 164u);
    EXPECT_EQ(Record("TICKLIST.DAT", 256, 1).substr(0, 18), "1001    :        :");
    EXPECT_EQ(FindTicket(dir.path(), "1001"), 1);
    EXPECT_EQ(FindTicket(dir.path(), "1000"), 0);
    EXPECT_EQ(RawLong(Record("NXTICK.DAT", 128, 1), 1), 1002);
    EXPECT_EQ(RawLong(Record("CONTRACT.DAT", 128, 1), 55), 250000 + 275411);
}

// The worked ticket typed as far as the invoice field, without leaving it.
constexpr const char* kTicketToInvoice =
    "key Enter\nkey Enter\nkeys C100\nkey Enter\nkey Enter\nkey Enter\nkeys TRK1\nkey Enter\nkeys 80000\n"
    "key Enter\nkeys 30000\nkey Enter\nkey Enter\nkeys 17.5\nkey Enter\nkey Enter\nkey Enter\nkeys 52\n"
    "key Enter\nkeys 2\nkey Enter\nkey Enter\nkey Enter\nkeys C0.25\nkey Enter\nkey Enter\nkeys INV77\n";

// Refusals at Save that keep the ticket on the screen and write nothing: a ticket number
// emptied or "0", a net below zero, and a number that another workstation saved after this
// screen checked it.
TEST_F(TicketSaveTest, RefusalsWriteNothing) {
    BuildYard(false, false);
    yard.PriceLock("N");
    const std::string index_before = Record("TICKLIST.DAT", 256, 1);
    Run(std::string(kTicketToInvoice) + "key Enter\n");
    Run("type txtNum 0\nanswer OK\nclick cmdSave\nexpect-focus txtNum\n"
        "type txtNum \"\"\nanswer OK\nclick cmdSave\n"
        "type txtNum 1001\n"
        "type txtTare 90000\nfocus txtNet\nexpect txtNet -10000\nfocus txtMoist\nanswer OK\nclick cmdSave\n"
        "expect-focus txtTare\n"
        "type txtTare 30000\nfocus txtNet\nexpect txtNet 50000\nfocus txtMoist\n");
    EXPECT_EQ(Record("TICKLIST.DAT", 256, 1), index_before);

    // Saved meanwhile at another workstation, in the next free slot.
    std::string taken = index_before;
    taken.replace(9, 9, "1001    :");
    yard.WriteRecordBytes("TICKLIST.DAT", 256, 1, taken);
    Run("answer OK\nclick cmdSave\nexpect-focus txtNum\nexpect txtNum \"\"\n"
        "expect txtCnt C100\n");
    EXPECT_EQ(Record("TICKLIST.DAT", 256, 1), taken);
    std::vector<std::string> titles;
    for (const ShownBox& box : driver.Boxes()) titles.push_back(box.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"INVALID TICKET NUMBER", "INVALID TICKET NUMBER", "INVALID NET WEIGHT",
                                                 "EXISTING TICKET NUMBER"}));
    EXPECT_EQ(Record("TICKET.DAT", 164, 2), Nul(164));
    EXPECT_EQ(RawLong(Record("CONTRACT.DAT", 128, 1), 55), 250000);
    EXPECT_EQ(RawLong(Record("NXTICK.DAT", 128, 1), 1), 1001);

    // Another number saves the ticket on the screen.
    Run("type txtNum 1002\nclick cmdSave\nexpect-focus txtNum\nexpect txtNum 1003\n");
    EXPECT_EQ(Record("TICKLIST.DAT", 256, 1).substr(0, 27), "1000    :1001    :1002    :");
    EXPECT_EQ(RawText(Record("TICKET.DAT", 164, 3), 1, 8), "1002    ");
}

// Leaving the invoice field again counts the ticket once in the commodity record the screen
// holds, and the average cost check asks nothing it did not ask the first time.
TEST_F(TicketSaveTest, LeavingTheInvoiceTwiceCountsTheTicketOnce) {
    BuildYard(false, false);
    // Old average 2.50; with the ticket once the new cost is 2.6636 (6.5% more); counted twice
    // it would be 2.774, beyond 10%.
    yard.PutCommodityRecord(1, StockedCommodity("CORN", "YELLOW CORN", 20000000, 892857.14, 25000));
    Run(std::string(kTicketToInvoice) + "key Enter\nexpect-focus txtCinv\nclick txtInvce\nclick txtCinv\n"
                                        "click txtInvce\nclick txtCinv\nexpect-focus txtCinv\n");
    EXPECT_DOUBLE_EQ(cur.CurCommodity.InventoryQuantity, 20000000 + 4825000.0);
    EXPECT_DOUBLE_EQ(cur.CurCommodity.PurchasedQuantity[0], 4825000.0);
    EXPECT_FALSE(program.frmChnge.IsLoaded());
    EXPECT_NEAR(screen.Price.VerifiedCost, 2.6636f, 0.0001f);
    EXPECT_EQ(cur.CurCommodity.UnitCost, CLng(screen.Price.VerifiedCost * 10000.0));
}

// The clerk verified the cost of corn in the PRICE VERIFICATION dialog from the costs it showed,
// and another workstation's ticket of corn was saved before this Save: the figures that cost was
// worked out from are not on file any more. The Save is refused with nothing written, the clerk
// told, and the focus put in the invoice field, whose leaving asks again with the costs as they
// stand now; the cost verified then is stored, both tickets counted.
TEST_F(TicketSaveTest, ACostVerifiedFromFiguresChangedSinceIsVerifiedAgain) {
    BuildYard(true, true);
    Run(std::string(kTicketToInvoice) +
        "key Enter\nexpect lblChange \"OLD COST >>>  2.5000   2.8895 <<<NEW COST IS\"\n"
        "type txtNew 2.6\nkey Enter\nclick cmdSdel\nexpect-focus txtCinv\n");
    // The other ticket: 10,000 pounds for 300.00 into stock and accumulator 1, and the cost its
    // own check stored.
    CommodityRecord corn = DecodeRecord<CommodityRecord>(Record("COMMODS.DAT", 176, 1));
    corn.InventoryQuantity += 1000000;
    corn.InventoryValue += 30000;
    corn.PurchasedQuantity[0] += 1000000;
    corn.PurchasedCost[0] += 30000;
    corn.UnitCost = 27000;
    yard.PutCommodityRecord(1, corn);
    const std::map<std::string, std::string> before = FolderBytes(dir.path());

    Run("answer OK\nclick cmdSave\nexpect-msg \"Err....The cost of YELLOW CORN has changed on file since it was "
        "verified....Nothing was written. Leave the invoice field to verify it again !!\"\n"
        "expect-focus txtInvce\nexpect txtNum 1001\nexpect txtCnt C100\nexpect txtInvce INV77\n");
    EXPECT_TRUE(FolderBytes(dir.path()) == before);

    Run("key Enter\nexpect lblChange \"OLD COST >>>  2.3758   2.7836 <<<NEW COST IS\"\n"
        "type txtNew 2.7\nkey Enter\nclick cmdSdel\nexpect-focus txtCinv\nclick cmdSave\nexpect txtNum 1002\n");
    const CommodityRecord saved = DecodeRecord<CommodityRecord>(Record("COMMODS.DAT", 176, 1));
    EXPECT_EQ(saved.UnitCost, 27000);
    EXPECT_EQ(saved.InventoryQuantity, corn.InventoryQuantity + 4825000);
    EXPECT_EQ(saved.PurchasedQuantity[0], corn.PurchasedQuantity[0] + 4825000);
    EXPECT_EQ(RawText(Record("TICKET.DAT", 164, 2), 1, 8), "1001    ");
}

// The worked ticket of corn (no stock yet, so its check moves nothing and asks nothing) goes into
// milo's stock: 56,000 pounds worth 5,000.00, an average of 5.00. The cost stored for milo is worked
// out from milo's own figures: with the ticket, 4.2324, 15% down, which asks for verification. The
// Save is refused with nothing written, milo is read for the check, and leaving the invoice asks
// about milo; the same Save stores the cost verified, and corn keeps its own.
TEST_F(TicketSaveTest, AnotherInventoryCommoditysCostIsWorkedOutFromItsOwnFigures) {
    BuildScenarioYard(yard);
    yard.PutCommodityRecord(2, StockedCommodity("MILO", "MILO", 5600000, 500000, 50000));
    const std::string corn = Record("COMMODS.DAT", 176, 1);
    Run(std::string(kTicketToInvoice) + "key Enter\nexpect-focus txtCinv\ntype txtCinv MILO\n");
    const std::map<std::string, std::string> before = FolderBytes(dir.path());
    Run("answer OK\nclick cmdSave\nexpect-msg \"Err....The cost of MILO as it stands on file now has changed too much: "
        "verification required....Nothing was written. Leave the invoice field to verify it !!\"\n"
        "expect-focus txtInvce\nexpect txtCinv MILO\n");
    EXPECT_TRUE(FolderBytes(dir.path()) == before);
    Run("key Enter\nexpect lblDel \"COST OF MILO             HAS CHANGED TOO MUCH...VERIFICATION REQUIRED\"\n"
        "expect lblChange \"OLD COST >>>  5.0000   4.2324 <<<NEW COST IS\"\nclick cmdSdel\nclick cmdSave\n"
        "expect txtNum 1002\n");
    const CommodityRecord saved = DecodeRecord<CommodityRecord>(Record("COMMODS.DAT", 176, 2));
    EXPECT_EQ(saved.UnitCost, 42324);
    EXPECT_EQ(saved.InventoryQuantity, 5600000.0 + 4825000);
    EXPECT_EQ(Record("COMMODS.DAT", 176, 1), corn);
}

// The Alter Price button switches the stored flag; a flag never set (a NUL) counts as Yes, so
// the first press stores "Y" and the second "N". The rest of the record stays as it was.
TEST_F(TicketSaveTest, AlterPriceSwitchesTheStoredFlag) {
    BuildScenarioYard(yard);
    const std::string lock = std::string(1, '\0') + std::string(126, 'x') + "z";
    yard.WriteRecordBytes("COMLOCK.DAT", 128, 1, lock);
    Run("expect lblAlter \"COMMODITY PRICE WILL CHANGE\"\nclick cmdAlter\nexpect lblAlter \"COMMODITY PRICE WILL CHANGE\"\n");
    EXPECT_EQ(Record("COMLOCK.DAT", 128, 1), "Y" + lock.substr(1));
    Run("click cmdAlter\nexpect lblAlter \"COMMODITY PRICE WILL NOT CHANGE\"\n");
    EXPECT_EQ(Record("COMLOCK.DAT", 128, 1), "N" + lock.substr(1));
    EXPECT_EQ(cur.PriceLockFlag, "N");
    Run("click cmdAlter\nexpect lblAlter \"COMMODITY PRICE WILL CHANGE\"\n");
    EXPECT_EQ(Record("COMLOCK.DAT", 128, 1), "Y" + lock.substr(1));
}

// Nothing reaches the ledger unless the interface is on and the screen says to send; the rest of
// the save is the same.
class TicketSaveLedgerOffTest : public TicketSaveTest, public ::testing::WithParamInterface<std::pair<bool, bool>> {};

TEST_P(TicketSaveLedgerOffTest, PostsNothing) {
    BuildYard(GetParam().first, GetParam().second);
    RunScript("save_worked");
    EXPECT_EQ(JournalRecords(), 1);
    EXPECT_EQ(RawSingle(Journal(1), 1), 1.0f);
    EXPECT_EQ(RawText(Record("TICKET.DAT", 164, 2), 1, 8), "1001    ");
    EXPECT_EQ(RawLong(Record("CONTRACT.DAT", 128, 1), 55), 250000 + 275411);
}

INSTANTIATE_TEST_SUITE_P(InterfaceOrOption, TicketSaveLedgerOffTest,
                         ::testing::Values(std::pair{true, false}, std::pair{false, true}));

// DATEMAST.DAT as it stands when the ticket is saved decides its accumulator, whatever the screen
// read at its start: another workstation closes March while the ticket is typed on a screen
// started on 04-02-11 (the following period's accumulator then), or the processing date goes on
// past the period's end on a screen started on 03-17-11.
struct PeriodCase {
    const char* name;
    const char* processing_at_start;
    const char* processing_at_save;
    const char* end_at_save;  // the period's start is the day after March's end where it is April's
    int accumulator;          // 1 or 2
};

class TicketSavePeriodTest : public TicketSaveTest, public ::testing::WithParamInterface<PeriodCase> {};

TEST_P(TicketSavePeriodTest, TheTicketGoesToTheAccumulatorOfThePeriodAsItStands) {
    const PeriodCase& c = GetParam();
    BuildYard(false, false);
    yard.PriceLock("N");
    yard.Dates(c.processing_at_start, "03-01-11", "03-31-11");
    Run(std::string(kTicketToInvoice) + "key Enter\nexpect-focus txtCinv\n");
    const bool april = std::string(c.end_at_save) == "04-30-11";
    yard.Dates(c.processing_at_save, april ? "04-01-11" : "03-01-11", c.end_at_save);
    Run("click cmdSave\nexpect txtNum 1002\n");

    const CommodityRecord corn = DecodeRecord<CommodityRecord>(Record("COMMODS.DAT", 176, 1));
    const size_t in = static_cast<size_t>(c.accumulator - 1), out = 1 - in;
    EXPECT_EQ(corn.PurchasedQuantity[in], 4825000.0);
    EXPECT_EQ(corn.PurchasedQuantity[out], 0.0);
    EXPECT_NEAR(corn.PurchasedCost[in], (2754.11 + 125) * 100, 1e-6);
    EXPECT_EQ(corn.PurchasedCost[out], 0.0);
    EXPECT_EQ(corn.InventoryQuantity, 5600000.0 + 4825000);
}

INSTANTIATE_TEST_SUITE_P(
    TicketSave, TicketSavePeriodTest,
    ::testing::Values(PeriodCase{"MarchClosedMeanwhile", "04-02-11", "04-02-11", "04-30-11", 1},
                      PeriodCase{"DaysPastTheEndMeanwhile", "03-17-11", "04-02-11", "03-31-11", 2}),
    [](const ::testing::TestParamInfo<PeriodCase>& info) { return std::string(info.param.name); });

// A cost the clerk verified was worked out with the ticket in the period the screen read: where
// the period has moved by the Save (the processing date gone on past the period's end), nothing is
// written and the cost is worked out again as the invoice field is left, now without the ticket
// in the average; the ticket goes to the following period's accumulator.
TEST_F(TicketSaveTest, ACostVerifiedForAPeriodMovedSinceIsWorkedOutAgain) {
    BuildYard(true, true);
    Run(std::string(kTicketToInvoice) +
        "key Enter\nexpect lblChange \"OLD COST >>>  2.5000   2.8895 <<<NEW COST IS\"\n"
        "type txtNew 2.6\nkey Enter\nclick cmdSdel\nexpect-focus txtCinv\n");
    yard.Dates("04-02-11", "03-01-11", "03-31-11");
    const std::map<std::string, std::string> before = FolderBytes(dir.path());

    Run("answer OK\nclick cmdSave\nexpect-msg \"COMMODITY COST CHANGED\"\nexpect-focus txtInvce\nexpect txtNum 1001\n");
    EXPECT_TRUE(FolderBytes(dir.path()) == before);

    Run("key Enter\nexpect-focus txtCinv\nclick cmdSave\nexpect txtNum 1002\n");
    EXPECT_FALSE(program.frmChnge.IsLoaded());
    const CommodityRecord corn = DecodeRecord<CommodityRecord>(Record("COMMODS.DAT", 176, 1));
    EXPECT_EQ(corn.UnitCost, 25000);
    EXPECT_EQ(corn.UnitPrice, 28000);
    EXPECT_EQ(corn.PurchasedQuantity, (std::array<double, 2>{0.0, 4825000.0}));
}

// Whether the ticket reaches the ledger, and on which accounts, as SYSTEM.DAT and LEDGACCT.DAT
// stand at the Save: the interface turned on since the screen started (the ledger's files held
// too), or off; the freight debit moved from 510000 to 140000 meanwhile.
class TicketSaveSettingsTest : public TicketSaveTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TicketSaveSettingsTest, ThePostingGoesByTheSettingsAsTheyStand) {
    const bool on_at_start = GetParam();
    BuildYard(on_at_start, true);
    yard.PriceLock("N");
    Run(std::string(kTicketToInvoice) + "key Enter\nexpect-focus txtCinv\n");
    SystemSettings system;
    system.InterfaceFlag = on_at_start ? 'N' : 'Y';
    yard.System(system);
    std::vector<std::string> fixed(25, "");
    fixed[3] = "140000";
    fixed[5] = "200000";
    fixed[17] = "140000";
    fixed[18] = "220000";
    yard.LedgerAccounts(fixed);
    Run("click cmdSave\nexpect txtNum 1002\n");

    EXPECT_EQ(RawText(Record("TICKET.DAT", 164, 2), 1, 8), "1001    ");
    if (on_at_start) {
        EXPECT_EQ(JournalRecords(), 1);
        return;
    }
    ASSERT_EQ(JournalRecords(), 7);
    ExpectJournalLine(Journal(2), 2, 125.00, 'D', "PRAIRIE TRUCKING");
    ExpectJournalLine(Journal(3), 3, 125.00, 'C', "PRAIRIE TRUCKING");
    ExpectJournalLine(Journal(6), 1, 2754.11, 'D', "AGRI SUPPLY CO");
}

INSTANTIATE_TEST_SUITE_P(TicketSave, TicketSaveSettingsTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "TurnedOffMeanwhile" : "TurnedOnMeanwhile");
                         });

}  // namespace
}  // namespace corvane::testing

namespace corvane::testing {
namespace {

// An index entry at a record that holds another key: the look-up refuses with the files and the
// repair named, and nothing is written.
TEST_F(TicketSaveTest, ADamagedIndexEntryIsRefusedWithItsRepair) {
    struct Case {
        const IndexedMaster& master;
        int (*find)(const std::string&, const std::string&);
        const char* key;
        const char* script;
    } cases[] = {
        {kIndexedTickets, FindTicket, "1000", "type txtNum 1000\nanswer OK\nkey Enter\n"},
        {kIndexedContracts, FindContract, "C100", "key Enter\nkey Enter\nkeys C100\nanswer OK\nkey Enter\n"},
        {kIndexedVendors, FindVendorRecord, "AGRI", "key Enter\nkey Enter\nkeys C100\nanswer OK\nkey Enter\n"},
        {kIndexedShippers, FindShipperRecord, "TRK1",
         "key Enter\nkey Enter\nkeys C100\nkey Enter\nkey Enter\nkey Enter\nkeys TRK1\nanswer OK\nkey Enter\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.master.index);
        TempFolder folder;
        YardBuilder own(folder.path());
        BuildScenarioYard(own);
        own.PriceLock("N");
        const int record = c.find(folder.path(), c.key);
        ASSERT_GT(record, 0);
        std::string bytes = own.ReadRecordBytes(c.master.master, c.master.record_length, record);
        bytes.replace(0, 4, "ZZZZ");
        own.WriteRecordBytes(c.master.master, c.master.record_length, record, bytes);
        CloseAllFiles();
        const auto before = FolderBytes(folder.path());
        const auto changed = [&] {
            std::vector<std::string> names;
            const auto now = FolderBytes(folder.path());
            for (const auto& [path, bytes] : now) {
                auto it = before.find(path);
                if (it == before.end() || it->second != bytes) names.push_back(path.substr(path.rfind('/') + 1));
            }
            return names;
        };
        Application own_app;
        own_app.SetDataFolder(folder.path());
        HeadlessDriver own_driver{own_app};
        TickEntry own_program{own_app};
        std::istringstream in(c.script);
        std::ostringstream out;
        EXPECT_TRUE(RunScenario(own_driver, in, out, [&] { own_program.Start(); }, false)) << out.str();
        ASSERT_FALSE(own_driver.Boxes().empty());
        EXPECT_EQ(own_driver.Boxes().back().prompt, DamagedIndexMessage(c.master));
        EXPECT_EQ(own_driver.Boxes().back().title, kDamagedIndexTitle);
        CloseAllFiles();
        // Only the screen's options file, which the start-up writes, has changed.
        EXPECT_EQ(changed(), std::vector<std::string>{"WRPTDFLT.DAT"});
    }
}

// The ticket typed to its invoice with posting on (freight, check-off and commodity cost), the
// folder's bytes taken, then Save clicked with `answers` for the message boxes.
class FailedSaveTest : public TicketSaveTest {
protected:
    void TypeTicket() {
        BuildYard(true, true);
        screen.HoldWait = std::chrono::milliseconds(0);
        Run(std::string(kTicketToInvoice) + "key Enter\n");
        CloseAllFiles();
        before = FolderBytes(dir.path());
    }
    // Clicks Save; the program ends on the error trap's message.
    void Save() {
        std::istringstream in("answer OK\nanswer OK\nclick cmdSave\n");
        std::ostringstream out;
        RunScenario(driver, in, out, nullptr, false);
        CloseAllFiles();
    }
    // The trap's message, then the save's own account.
    void ExpectMessages(const std::string& error, const std::string& account) {
        const auto& boxes = driver.Boxes();
        ASSERT_GE(boxes.size(), 2u);
        EXPECT_EQ(boxes[boxes.size() - 2].prompt, error);
        EXPECT_EQ(boxes.back().prompt, account);
    }
    std::map<std::string, std::string> before;
};

constexpr const char* kNothingWritten = "Err....Ticket 1001 was not saved: nothing was written !!";

// Each file of the save, the ledger's included, held by another program: the save stops before
// its first write, says so, and every file of the folder is as it was.
class HeldFileSaveTest : public FailedSaveTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(HeldFileSaveTest, WritesNothing) {
    TypeTicket();
    const std::string name = GetParam();
    const bool ledger = name == "GENJRNL.DAT" || name.rfind("CHECK", 0) == 0 || name == "MOYRMNMX.DAT";
    OtherProgram other;
    ASSERT_EQ(other.Open((ledger ? yard.ledger_folder() : dir.path()) + name, 16, Access::ReadWrite, Share::Shared), 0);
    before = FolderBytes(dir.path());  // with the file the other program may have created
    Save();
    ExpectMessages("Permission Denied. You Must Abort!.", kNothingWritten);
    EXPECT_EQ(FolderBytes(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(EachFile, HeldFileSaveTest,
                         ::testing::Values("TICKLIST.DAT", "TICKET.DAT", "CONTRACT.DAT", "COMMODS.DAT", "VENDOR.DAT",
                                           "SHIPPER.DAT", "NXTICK.DAT", "DLYPOINT.DAT", "DYRATCOM.DAT", "MONTHPNT.DAT",
                                           "MONTHTRL.DAT", "GENJRNL.DAT", "CHECKPTR.DAT", "CHECKREC.DAT",
                                           "MOYRMNMX.DAT", "CHECKBAL.DAT"));

// TICKET.DAT that no program may write (made immutable, which binds root too): the save stops
// before it claims the number's slot, and every file is as it was.
TEST_F(FailedSaveTest, AReadOnlyTicketFileWritesNothing) {
    TypeTicket();
    const std::string path = dir.path() + "TICKET.DAT";
    struct Immutable {
        int fd = -1;
        bool set = false;
        explicit Immutable(const std::string& file) : fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC)) {
            int flags = 0;
            if (fd < 0 || ::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) return;
            flags |= FS_IMMUTABLE_FL;
            set = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ~Immutable() {
            int flags = 0;
            if (set && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
            }
            if (fd >= 0) ::close(fd);
        }
    } immutable(path);
    if (!immutable.set) GTEST_SKIP() << "no file can be made read-only for root here";
    Save();
    ExpectMessages("Permission Denied. You Must Abort!.", kNothingWritten);
    EXPECT_EQ(FolderBytes(dir.path()), before);
}

// A file size limit below what the save appends: met while room is made, nothing written.
TEST_F(FailedSaveTest, AFileSizeLimitWritesNothing) {
    TypeTicket();
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit old_limit;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    // No file may pass the journal's present length, which the posting's lines would.
    struct rlimit limit = old_limit;
    limit.rlim_cur = std::filesystem::file_size(yard.ledger_folder() + "GENJRNL.DAT");
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    Save();
    ::setrlimit(RLIMIT_FSIZE, &old_limit);
    ExpectMessages("Disk is Full.You Must Abort!.", kNothingWritten);
    EXPECT_EQ(FolderBytes(dir.path()), before);
}

// A write that fails after others at the commit (NXTICK.DAT on a device that takes no
// writes): the files written before it are put back, and the save says nothing was written.
TEST_F(FailedSaveTest, AWriteFailingAtTheCommitPutsTheOthersBack) {
    TypeTicket();
    std::filesystem::remove(dir.path() + "NXTICK.DAT");
    std::filesystem::create_symlink("/dev/full", dir.path() + "NXTICK.DAT");
    const auto unchanged = FolderBytes(dir.path());
    Save();
    ExpectMessages("Disk is Full.You Must Abort!.", kNothingWritten);
    EXPECT_EQ(FindTicket(dir.path(), "1001"), 0);
    EXPECT_EQ(FolderBytes(dir.path()), unchanged);
    std::filesystem::remove(dir.path() + "NXTICK.DAT");
}

// A full disk on a small file system of its own (as root, where mounting is allowed): met while
// room is made, nothing written.
TEST_F(FailedSaveTest, AFullDiskWritesNothing) {
    // The data folder itself becomes the small disk, before the yard is written.
    const std::string mount_point = dir.path();
    if (::mount("tmpfs", mount_point.c_str(), "tmpfs", 0, "size=4m") != 0) {
        GTEST_SKIP() << "no tmpfs can be mounted here";
    }
    // The program starts on the small disk, the folder it works in from then on.
    app.SetDataFolder(mount_point);
    struct Unmount {
        std::string at;
        ~Unmount() {
            CloseEveryFile();
            ::umount2(at.c_str(), MNT_DETACH);
        }
    } unmount{mount_point};
    // The yard is written on the small disk, which is then filled but for a block.
    TypeTicket();
    const std::string filler = mount_point + "FILLER";
    {
        std::ofstream out(filler, std::ios::binary);
        const std::string block(4096, 'x');
        while (out.write(block.data(), block.size()) && out.flush()) {}
    }
    std::filesystem::resize_file(filler, std::filesystem::file_size(filler) - 4096);
    before = FolderBytes(dir.path());
    Save();
    ExpectMessages("Disk is Full.You Must Abort!.", kNothingWritten);
    EXPECT_EQ(FolderBytes(dir.path()), before);
}

}  // namespace
}  // namespace corvane::testing
