// A screen kept open while another workstation closes the billing period saves by the period as
// it stands, as a program started after the close would: the payments program, its check listed
// and spread on March 17, is refused at Save ("DATE ERROR", nothing written) and, listed again on
// March 17, at Ok; dated April 2 the check posts to the new current period, April's. The ticket
// screen, started on April 2 while March was still open (the following period's accumulator
// then), saves a ticket typed before the close into April's accumulator. Each screen is the real
// program, run by the scenario runner and fed its lines one at a time; the close is the real
// periodclose on the same yard, run to its end while the screen waits for its next line.
#include <sys/wait.h>

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/commodity/commodity_files.h"
#include "common/records/codecs.h"
#include "common/text/lenient_dates.h"
#include "common/text/text_helpers.h"
#include "faults/ledger_site.h"
#include "lots/lot_records.h"
#include "lots/period_records.h"
#include "support/fed_screen.h"
#include "support/folder_bytes.h"
#include "support/yard_builder.h"

namespace corvane::faults {
namespace {

// The close of March on the period proposed, no audit trail printed.
constexpr const char* kCloseOfMarch =
    "expect CSDate 04/01/2011\nexpect CSDATE2 04/30/2011\nclick Option4\nclick SSCommand5\nexpect-focus Text2\n"
    "type Text2 YES\nkey Enter\nexpect-ended\n";

template <class R>
std::vector<R> Records(const std::string& bytes) {
    std::vector<R> records;
    for (size_t at = 0; at + R::kLength <= bytes.size(); at += R::kLength)
        records.push_back(DecodeRecord<R>(bytes.substr(at, R::kLength)));
    return records;
}

class ScreensOverAClose : public OnYards {
protected:
    // Another workstation closes March on the site, to its end.
    static void MarchClosed(const Site& site) {
        const std::string script = site.root + "close.scn";
        std::ofstream(script) << kCloseOfMarch;
        const Finished closed = RunScenario("periodclose", site.yard(), script, "");
        ASSERT_TRUE(WIFEXITED(closed.status) && WEXITSTATUS(closed.status) == 0) << closed.output;
        ASSERT_EQ(testing::ReadBytes(site.yard() + "DATEMAST.DAT").substr(8, 16), "04-01-1104-30-11");
    }

    // The screen's lines, once it has run them all and waits for the next.
    static void Typed(testing::FedScreen& screen, const std::string& lines) {
        screen.Type(lines);
        ASSERT_TRUE(screen.process.ReadsItsInput()) << screen.Output();
    }
};

// A check of 100.00 from Krueger Ranch (1005, the fourth in the account pop-up) dated `date`, the
// register not printed, listed by Ok.
std::string Listed(const std::string& date) {
    return "click SSCommand1\nchoose acctpop1 3\nexpect Text1 1005\nkey Enter\ntype Text2 5001\nkey Enter\n"
           "type txtAmnt 100\nkey Enter\ntype CSDate " + date + "\nclick optNpp\nclick SSCommand2\n";
}

// 60.00 on lot 1108's feedlot charges (row 0), 40.00 on its feed finance charges (row 1).
constexpr const char* kSpread =
    "cell SSDBGrid1 0 4\nkeys 60\nkey Enter\ncell SSDBGrid1 1 4\nkeys 40\nkey Enter\nexpect sicrEdit1 \" 0.00\"\n";

constexpr const char* kDateRefused = "REFUSED....Date is PRIOR to the start of this billing period!!!";

TEST_F(ScreensOverAClose, ThePaymentScreenDatesAndPostsByTheNewPeriod) {
    const Site site = yards_->Fresh("payment-over-a-close");
    const std::string payments_path = site.yard() + "PAYMENTS.DAT", info_path = site.yard() + "LOTINFO.DAT";
    testing::FedScreen a;
    ASSERT_TRUE(a.Start("acctpayments", site.yard(), site.root + "a.out"));
    ASSERT_NO_FATAL_FAILURE(Typed(a, Listed("03/17/2011") + kSpread));

    ASSERT_NO_FATAL_FAILURE(MarchClosed(site));
    const std::string payments_closed = testing::ReadBytes(payments_path);
    const std::string info_closed = testing::ReadBytes(info_path);

    // The Save: refused, nothing written, the date field given the focus, what was typed kept.
    ASSERT_NO_FATAL_FAILURE(Typed(a, std::string("click SSCommand2\nexpect-msg \"") + kDateRefused +
                                         "\"\nexpect-focus CSDate\nexpect Text1 1005\nexpect Text2 5001\n"
                                         "expect CSDate 03-17-2011\n"));
    EXPECT_EQ(testing::ReadBytes(payments_path), payments_closed);
    EXPECT_EQ(testing::ReadBytes(info_path), info_closed);
    // The Ok with the same date: refused as a program started now refuses it.
    ASSERT_NO_FATAL_FAILURE(Typed(a, std::string("click SSCommand2\nexpect-msg \"") + kDateRefused +
                                         "\"\nexpect-focus Text1\nexpect Text2 \"\"\n"));
    EXPECT_EQ(testing::ReadBytes(payments_path), payments_closed);

    // Dated April 2: posted once, to April's element.
    ASSERT_NO_FATAL_FAILURE(Typed(a, Listed("04/02/2011") + kSpread + "click SSCommand2\nexpect-focus Text1\n"));
    int status = 0;
    const std::string shown = a.Finish(status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
    EXPECT_EQ(Boxes(shown), (std::vector<std::string>{"DATE ERROR", "DATE ERROR"})) << shown;

    const std::string payments = testing::ReadBytes(payments_path);
    ASSERT_EQ(payments.size(), payments_closed.size() + 2 * PaymentRecord::kLength);
    const std::vector<PaymentRecord> added = Records<PaymentRecord>(payments.substr(payments_closed.size()));
    const int32_t record = added[0].PayInfoRecord;
    for (const PaymentRecord& p : added) {
        EXPECT_EQ(p.PayDay, DayNumberLenient("04-02-2011"));
        EXPECT_EQ(p.PayInfoRecord, record);
    }
    const auto at = [&](const std::string& bytes) { return Records<LotInfoRecord>(bytes)[static_cast<size_t>(record - 1)]; };
    const LotInfoRecord was = at(info_closed), now = at(testing::ReadBytes(info_path));
    EXPECT_EQ(now.ChargePaid[0] - was.ChargePaid[0], 6000);
    EXPECT_EQ(now.ChargePaid[1], was.ChargePaid[1]);
    EXPECT_EQ(now.FeedFinancePaid[0] - was.FeedFinancePaid[0], 4000);
    EXPECT_EQ(now.FeedFinancePaid[1], was.FeedFinancePaid[1]);
}

TEST_F(ScreensOverAClose, TheTicketScreenSavesIntoTheNewPeriodsAccumulator) {
    const Site site = yards_->Fresh("ticket-over-a-close");
    // The office's days gone on past March's end, March not closed yet.
    YardBuilder(site.yard()).Dates("04-02-11", "03-01-11", "03-31-11");
    testing::FedScreen t;
    ASSERT_TRUE(t.Start("tickentry", site.yard(), site.root + "t.out"));
    // The demo's load of corn: the proposed number and date, contract and trucker from their
    // lists, weighed, graded, priced; left standing before Save.
    ASSERT_NO_FATAL_FAILURE(Typed(
        t, "expect CSDate 04-02-2011\nkey Enter\nkey Enter\nclick SSCommand1\nchoose popCont1 0\nexpect txtComm CORN\n"
           "key Enter\nkey Enter\nclick SSCommand5\nchoose popShip4 0\ntype txtGross 62480\nkey Enter\n"
           "type txtTare 21360\nkey Enter\nkey Enter\ntype txtMoist 15.5\nkey Enter\nkey Enter\nkey Enter\n"
           "type txtTest 56\nkey Enter\ntype txtFm 1\nkey Enter\nkey Enter\nkey Enter\ntype txtFrght C0.25\n"
           "key Enter\nkey Enter\nkey Enter\ntype txtInvce 4471\nkey Enter\nkey Enter\nexpect-focus cmdSave\n"));

    ASSERT_NO_FATAL_FAILURE(MarchClosed(site));
    const std::vector<CommodityRecord> closed =
        Records<CommodityRecord>(testing::ReadBytes(site.yard() + "COMMODS.DAT"));

    ASSERT_NO_FATAL_FAILURE(Typed(t, "click cmdSave\nexpect txtCnt \"\"\nexpect-focus txtNum\n"));
    int status = 0;
    const std::string shown = t.Finish(status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
    EXPECT_EQ(shown.find("MSGBOX"), std::string::npos) << shown;

    const std::vector<CommodityRecord> saved =
        Records<CommodityRecord>(testing::ReadBytes(site.yard() + "COMMODS.DAT"));
    ASSERT_EQ(saved.size(), closed.size());
    size_t corn = saved.size();
    for (size_t i = 0; i < saved.size(); ++i)
        if (TrimBoth(saved[i].CommodityId) == "CORN") corn = i;
    ASSERT_LT(corn, saved.size());
    const double received = saved[corn].InventoryQuantity - closed[corn].InventoryQuantity;
    EXPECT_GT(received, 0);
    EXPECT_EQ(saved[corn].PurchasedQuantity[0] - closed[corn].PurchasedQuantity[0], received);
    EXPECT_EQ(saved[corn].PurchasedQuantity[1], closed[corn].PurchasedQuantity[1]);
    EXPECT_EQ(saved[corn].PurchasedCost[1], closed[corn].PurchasedCost[1]);
}

}  // namespace
}  // namespace corvane::faults
