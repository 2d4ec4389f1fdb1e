// A ticket screen kept open while other clerks work: what the screen worked out from records it
// read before its Save (the commodity's average cost at its check, the price-change flag at its
// start, the vendor's check-off rate at the look-up) is taken as the files hold it once the Save
// holds them. Where that changes nothing the clerk was shown, the ticket is saved as a screen
// started at that moment saves it; where it does (a cost that now asks for verification, the
// flag's caption, the check-off), nothing is written, the clerk is told, and the screen keeps the
// ticket for the same Save once answered. Every program is the real one, run by the scenario
// runner in a process of its own; clerk B's screen is fed its lines one at a time and put in
// order with the others by what it is doing (reading its next line).
#include <sys/wait.h>

#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "common/commodity/commodity_files.h"
#include "common/commodity/ticket_files.h"
#include "common/commodity/vendor_files.h"
#include "common/records/structure_record.h"
#include "support/fed_screen.h"
#include "support/folder_bytes.h"
#include "support/temp_folder.h"
#include "support/yard_builder.h"
#include "tickentry_fixture.h"

namespace corvane::testing {
namespace {

// The scenario yard with corn in stock at 2.50 a bushel (StockedCorn: cost 2.50, price 2.80).
// Prices change.
struct CornYard {
    CornYard() {
        BuildScenarioYard(yard);
        yard.PriceLock("Y");
        yard.PutCommodityRecord(1, StockedCorn());
    }
    const std::string& path() const { return dir.path(); }
    CommodityRecord Corn() const { return DecodeRecord<CommodityRecord>(yard.ReadRecordBytes("COMMODS.DAT", 176, 1)); }

    TempFolder dir;
    YardBuilder yard{dir.path()};
};

// A corn ticket on contract C100 (AGRI, check-off 0.01 a bushel) typed through its invoice, which
// is left: the screen's average-cost check is made. Net and pay weight `pounds`, the inventory
// weight and the commodity cost typed over what the screen works them out to; no freight.
std::string TicketChecked(int number, int pounds, int inventory_pounds, const std::string& cost) {
    return "type txtNum " + std::to_string(number) +
           "\nkey Enter\nkey Enter\nkeys C100\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n"
           "keys " + std::to_string(30000 + pounds) + "\nkey Enter\nkeys 30000\nkey Enter\nkey Enter\nkeys 15\n"
           "key Enter\nkey Enter\nkeys " + std::to_string(inventory_pounds) +
           "\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkeys " + cost +
           "\nkey Enter\nkey Enter\nkey Enter\nkeys INV" + std::to_string(number) + "\nkey Enter\n";
}

// Clerk A's ticket 2001: 56,000 pounds for 6,000.00 move the average from 2.50 to 4.25, past 10%;
// A verifies 4.10 in PRICE VERIFICATION and saves.
const std::string kClerkA = TicketChecked(2001, 56000, 56000, "6000") +
                            "expect lblChange \"OLD COST >>>  2.5000   4.2500 <<<NEW COST IS\"\n"
                            "type txtNew 4.1\nkey Enter\nclick cmdSdel\nexpect-focus txtCinv\nclick cmdSave\n"
                            "expect txtNum 2002\n";

// A whole run of a program on a yard: its script, and the program ended by its end.
void RunWhole(const std::string& program, const std::string& folder, const std::string& script,
              const std::string& output) {
    FedScreen screen;
    ASSERT_TRUE(screen.Start(program, folder, output));
    screen.Type(script);
    int status = 0;
    const std::string shown = screen.Finish(status);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
}

// Every data file of a yard by its name in the folder.
using DataFiles = std::map<std::string, std::string>;
DataFiles DataOf(const std::string& folder) {
    DataFiles files;
    for (const auto& [path, bytes] : FolderBytes(folder)) files[path.substr(folder.size())] = bytes;
    return files;
}

// The names of the files that differ between two yards (one has it and the other not, or their
// bytes differ).
std::set<std::string> Differing(const DataFiles& a, const DataFiles& b) {
    std::set<std::string> names;
    for (const auto& [name, bytes] : a) {
        const auto it = b.find(name);
        if (it == b.end() || it->second != bytes) names.insert(name);
    }
    for (const auto& [name, bytes] : b) {
        if (!a.count(name)) names.insert(name);
    }
    return names;
}

// Clerk B's ticket screen: its ticket typed and checked before another clerk's work, then its Save.
class ClerkBsScreen : public ::testing::Test {
protected:
    void CheckMade(const std::string& ticket) {
        ASSERT_TRUE(b.Start("tickentry", yard.path(), out.path() + "b.out"));
        b.Type(ticket + "expect-focus txtCinv\n");
        ASSERT_TRUE(b.process.ReadsItsInput()) << b.Output();
    }
    // B types `lines`, which must all hold.
    void BTypes(const std::string& lines) {
        b.Type(lines);
        ASSERT_TRUE(b.process.ReadsItsInput()) << b.Output();
    }
    std::string BEnds() {
        int status = 0;
        const std::string shown = b.Finish(status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
        return shown;
    }

    CornYard yard;
    TempFolder out;
    FedScreen b;
};

// The case: B's plain ticket (28,000 pounds for 1,250.00) checked at an average of 2.50,
// which it leaves as it is; A's verified ticket saved; B's Save. B's check would store 2.50 (25000)
// over A's 4.10. Worked out again on the corn as stored, its old average is 4.25 (8,500.00 over
// 112,000 pounds) and its new cost 3.90 (9,750.00 over 140,000 pounds: accumulator 1 and the
// opening stock), 8% below: no verification, and 3.90 is stored with its price 4.34, as a screen
// started after A's ticket stores it. Both yards end byte for byte the same.
TEST_F(ClerkBsScreen, ACostWorkedOutBeforeAnotherTicketIsStoredAsTheCommodityNowGivesIt) {
    const std::string ticket = TicketChecked(2002, 28000, 28000, "1250");
    CheckMade(ticket);
    RunWhole("tickentry", yard.path(), kClerkA, out.path() + "a.out");
    EXPECT_EQ(yard.Corn().UnitCost, 41000);
    BTypes("click cmdSave\nexpect-focus txtNum\nexpect txtNum 2003\n");
    const std::string shown = BEnds();
    EXPECT_EQ(shown.find("MSGBOX"), std::string::npos) << shown;

    const CommodityRecord corn = yard.Corn();
    EXPECT_EQ(corn.UnitCost, 39000);
    EXPECT_EQ(corn.UnitPrice, 43400);
    EXPECT_EQ(corn.InventoryQuantity, 5600000.0 + 5600000 + 2800000);
    EXPECT_EQ(corn.InventoryValue, 250000.0 + 600000 + 125000);

    CornYard after;
    RunWhole("tickentry", after.path(), kClerkA, out.path() + "a2.out");
    RunWhole("tickentry", after.path(), ticket + "click cmdSave\nexpect txtNum 2003\n", out.path() + "c.out");
    EXPECT_EQ(Differing(DataOf(yard.path()), DataOf(after.path())), std::set<std::string>{});
}

// B's large ticket (112,000 pounds for 5,000.00) leaves the average at 2.50 at its check; after A's
// ticket, the same ticket takes the average from 4.25 to 3.375, past 10%. B's Save is refused with
// nothing written and the ticket kept; leaving the invoice asks for the cost as the files give it,
// and the same Save stores the cost B verified.
TEST_F(ClerkBsScreen, ACostThatNowAsksForVerificationIsAskedBeforeTheTicketIsSaved) {
    CheckMade(TicketChecked(2002, 112000, 112000, "5000"));
    RunWhole("tickentry", yard.path(), kClerkA, out.path() + "a.out");
    const DataFiles after_a = DataOf(yard.path());
    BTypes("answer OK\nclick cmdSave\n"
           "expect-msg \"Err....The cost of YELLOW CORN as it stands on file now has changed too much: verification "
           "required....Nothing was written. Leave the invoice field to verify it !!\"\n"
           "expect-focus txtInvce\nexpect txtNum 2002\nexpect txtCcst 5000\nexpect txtInvce INV2002\n");
    EXPECT_EQ(Differing(DataOf(yard.path()), after_a), std::set<std::string>{});
    BTypes("key Enter\nexpect lblChange \"OLD COST >>>  4.2500   3.3750 <<<NEW COST IS\"\n"
           "type txtNew 3.4\nkey Enter\nclick cmdSdel\nexpect-focus txtCinv\nclick cmdSave\nexpect txtNum 2003\n");
    BEnds();
    const CommodityRecord corn = yard.Corn();
    EXPECT_EQ(corn.UnitCost, 34000);
    EXPECT_EQ(corn.InventoryQuantity, 5600000.0 + 5600000 + 11200000);
    EXPECT_EQ(corn.PurchasedCost[0], 600000.0 + 500000);
    EXPECT_EQ(FindTicket(yard.path(), "2002"), 3);
}

// Another clerk's Alter Price while B's screen shows that prices change: B's Save is refused with
// nothing written and the caption put right; the cost is worked out again as the invoice is left,
// and the same Save keeps the cost as stored. B's own check had moved it to 2.60 (28,000 pounds for
// 1,400.00, 4% up).
TEST_F(ClerkBsScreen, APriceFlagSwitchedMeanwhileIsShownBeforeTheTicketIsSaved) {
    CheckMade(TicketChecked(2002, 28000, 28000, "1400"));
    RunWhole("tickentry", yard.path(), "click cmdAlter\nexpect lblAlter \"COMMODITY PRICE WILL NOT CHANGE\"\n",
             out.path() + "a.out");
    const DataFiles switched = DataOf(yard.path());
    BTypes("answer OK\nclick cmdSave\n"
           "expect-msg \"Err....Commodity prices were switched on file since this screen read them: COMMODITY PRICE "
           "WILL NOT CHANGE....Nothing was written. Leave the invoice field to work the cost out again !!\"\n"
           "expect lblAlter \"COMMODITY PRICE WILL NOT CHANGE\"\nexpect-focus txtInvce\n");
    EXPECT_EQ(Differing(DataOf(yard.path()), switched), std::set<std::string>{});
    BTypes("key Enter\nexpect-focus txtCinv\nclick cmdSave\nexpect txtNum 2003\n");
    BEnds();
    const CommodityRecord corn = yard.Corn();
    EXPECT_EQ(corn.UnitCost, 25000);
    EXPECT_EQ(corn.UnitPrice, 28000);
    EXPECT_EQ(corn.InventoryValue, 250000.0 + 140000);
}

// Another clerk's vendor save while B's screen shows AGRI's check-off on the ticket (0.01 a bushel
// of 28,000 pounds: 5.00): a new rate on corn changes it, and B's Save is refused with nothing
// written, the check-off and net to the supplier shown anew, and the same Save then stores them; a
// rate on another commodity changes nothing B was shown, and the Save goes through at once.
struct VendorChange {
    const char* name;
    const char* keys;  // on the vendor screen, AGRI looked up
    const char* checkoff;
    const char* net;
    bool refused;
};
void PrintTo(const VendorChange& c, std::ostream* out) { *out << c.name; }

class ClerkBsCheckoff : public ClerkBsScreen, public ::testing::WithParamInterface<VendorChange> {};

TEST_P(ClerkBsCheckoff, IsTheVendorsAsStored) {
    const VendorChange& change = GetParam();
    CheckMade(TicketChecked(2002, 28000, 28000, "1250") + "expect txtCheck \" 5.00\"\n");
    RunWhole("vendormaint", yard.path(),
             std::string("type txtId AGRI\nkey Enter\nexpect txtName \"AGRI SUPPLY CO\"\n") + change.keys +
                 "click cmdSave\nexpect txtId \"\"\n",
             out.path() + "vendormaint.out");
    const DataFiles changed = DataOf(yard.path());
    const VendorRecord before = DecodeRecord<VendorRecord>(yard.yard.ReadRecordBytes("VENDOR.DAT", 157, 1));
    if (change.refused) {
        BTypes(std::string("answer OK\nclick cmdSave\nexpect-msg \"Err....The checkoff rate of AGRI SUPPLY CO has "
                           "changed on file since the vendor was looked up: the checkoff is now ") +
               change.checkoff + "....Nothing was written. Save again to save the ticket with it !!\"\n" +
               "expect txtCheck \" " + change.checkoff + "\"\nexpect txtNsup \" " + change.net + "\"\nexpect txtNum 2002\n");
        EXPECT_EQ(Differing(DataOf(yard.path()), changed), std::set<std::string>{});
    }
    BTypes("click cmdSave\nexpect txtNum 2003\n");
    const std::string shown = BEnds();
    if (!change.refused) {
        EXPECT_EQ(shown.find("MSGBOX"), std::string::npos) << shown;
    }

    const TicketRecord saved = DecodeRecord<TicketRecord>(yard.yard.ReadRecordBytes("TICKET.DAT", 164, 2));
    ASSERT_EQ(saved.TicketNo, "2002    ");
    const int32_t checkoff = static_cast<int32_t>(std::stod(change.checkoff) * 100 + 0.5);
    EXPECT_EQ(saved.CheckoffAmount, checkoff);
    EXPECT_EQ(saved.NetToSupplier, 125000 - checkoff);
    const VendorRecord vendor = DecodeRecord<VendorRecord>(yard.yard.ReadRecordBytes("VENDOR.DAT", 157, 1));
    EXPECT_EQ(vendor.Outstanding, before.Outstanding + 125000 - checkoff);
    EXPECT_EQ(vendor.CheckoffRates, before.CheckoffRates);  // the other clerk's rates kept
}

INSTANTIATE_TEST_SUITE_P(
    AnotherClerksVendorSave, ClerkBsCheckoff,
    ::testing::Values(VendorChange{"ANewRateOnCorn", "type txtChk1 0.02\n", "10.00", "1240.00", true},
                      VendorChange{"ARateOnMilo", "type txtCom2 MILO\nkey Enter\nkeys 0.05\n", "5.00", "1245.00", false}),
    [](const ::testing::TestParamInfo<VendorChange>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvane::testing
