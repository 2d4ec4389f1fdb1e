// What the ticket screen takes from the settings files when it starts: its two options, the
// price-change flag, the accumulator period and the ledger accounts.
#include <gtest/gtest.h>

#include <functional>

#include "common/commodity/commodity_files.h"
#include "tickentry_fixture.h"

namespace corvane::testing {
namespace {

// One start-up variation. `what` names the case in test output, `setup` changes the scenario yard
// before the start, and `check` inspects the started screen.
struct StartCase {
    const char* what;
    std::function<void(YardBuilder&)> setup;
    std::function<void(FrmTckt&)> check;
};

// Makes gtest print the case's description rather than its bytes.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.what; }

class TickEntryStartTest : public TickEntryTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(TickEntryStartTest, ReadsTheSettings) {
    // The scenario yard is built first so that the case's setup overwrites only what it tests.
    // Start comes last, so it reads the changed files.
    BuildScenarioYard(yard);
    GetParam().setup(yard);
    program.Start();
    ASSERT_TRUE(screen.IsVisible());
    GetParam().check(screen);
    // Every case also requires that start-up leaves no file open.
    EXPECT_EQ(OpenFileCount(), 0);
}

const StartCase kStartCases[] = {
    {"option 1 holding 2: no auto-increment, no number",
     [](YardBuilder& y) { y.ReportOption(199, 1, "2"); },
     [](FrmTckt& s) {
         // Option 1 holding 2 selects No and leaves the ticket number box empty.
         EXPECT_TRUE(s.optNo.Value());
         EXPECT_FALSE(s.optYes.Value());
         EXPECT_EQ(s.txtNum.Text(), "");
     }},
    {"option 1 holding X or 3 means Yes",
     [](YardBuilder& y) { y.ReportOption(199, 1, "X"); },
     [](FrmTckt& s) {
         // Yes fills the number box, here with 1001.
         EXPECT_TRUE(s.optYes.Value());
         EXPECT_EQ(s.txtNum.Text(), "1001");
     }},
    {"option 1 holding 3", [](YardBuilder& y) { y.ReportOption(199, 1, "3"); },
     [](FrmTckt& s) { EXPECT_TRUE(s.optYes.Value()); }},
    {"option 2 holding 1 sends to the ledger",
     [](YardBuilder& y) { y.WriteRecordBytes("WRPTDFLT.DAT", 32, 6338, std::string("1") + std::string(31, '\0')); },
     [](FrmTckt& s) { EXPECT_TRUE(s.OptIYes.Value()); }},
    {"option 2 holding 2", [](YardBuilder& y) { y.ReportOption(199, 2, "2"); },
     [](FrmTckt& s) { EXPECT_TRUE(s.OptIno.Value()); }},
    {"price flag N", [](YardBuilder& y) { y.PriceLock("N"); },
     [](FrmTckt& s) {
         EXPECT_EQ(s.lblAlter.Caption(), "COMMODITY PRICE WILL NOT CHANGE");
         EXPECT_EQ(s.cur.PriceLockFlag, "N");
     }},
    {"lower-case n", [](YardBuilder& y) { y.PriceLock("n"); },
     [](FrmTckt& s) {
         // Only an upper-case N keeps the price. A lower-case n, like a NUL, is stored on the
         // screen as Y.
         EXPECT_EQ(s.lblAlter.Caption(), "COMMODITY PRICE WILL CHANGE");
         EXPECT_EQ(s.cur.PriceLockFlag, "Y");
     }},
    {"NUL price flag", [](YardBuilder& y) { y.WriteRecordBytes("COMLOCK.DAT", 128, 1, std::string(128, '\0')); },
     [](FrmTckt& s) {
         EXPECT_EQ(s.lblAlter.Caption(), "COMMODITY PRICE WILL CHANGE");
         EXPECT_EQ(s.cur.PriceLockFlag, "Y");
     }},
    {"period ends on the processing date", [](YardBuilder& y) { y.Dates("03-17-11", "03-01-11", "03-17-11"); },
     [](FrmTckt& s) {
         // The ticket falls in period 1 while the processing date is on or before the period's
         // end, and in period 2 once the period has ended the day before.
         EXPECT_EQ(s.AccumulatorPeriod, 1);
         EXPECT_EQ(s.ProcessingDate, "03-17-11");
     }},
    {"period ended the day before", [](YardBuilder& y) { y.Dates("03-17-11", "02-16-11", "03-16-11"); },
     [](FrmTckt& s) { EXPECT_EQ(s.AccumulatorPeriod, 2); }},
    {"no processing date: an empty date box", [](YardBuilder& y) { y.Dates("", "03-01-11", "03-31-11"); },
     [](FrmTckt& s) { EXPECT_EQ(s.CSDate.Text(), ""); }},
    {"interfaced: the 25 ledger accounts",
     [](YardBuilder& y) {
         // Byte 255 of system record 1 is the interface flag, read back below at zero-based index
         // 254.
         y.SystemText(1, 255, "Y");
         std::vector<std::string> accounts;
         // The accounts are 100001 to 100025, checked at indexes 1 and 25, so the array is read
         // from 1.
         for (int i = 1; i <= 25; ++i) accounts.push_back(std::to_string(100000 + i));
         y.LedgerAccounts(accounts);
     },
     [](FrmTckt& s) {
         EXPECT_EQ(s.SystemRecord[254], 'Y');
         EXPECT_EQ(s.LedgerAccounts[1], "100001");
         EXPECT_EQ(s.LedgerAccounts[25], "100025");
     }},
    {"not interfaced: no ledger accounts read", [](YardBuilder&) {},
     [](FrmTckt& s) {
         // The system record is still read whole, 256 bytes, but no ledger account is loaded.
         EXPECT_EQ(s.SystemRecord.size(), 256u);
         EXPECT_EQ(s.LedgerAccounts[1], "");
     }},
    {"a contract index of exactly 60 records starts", [](YardBuilder&) {},
     [](FrmTckt& s) { EXPECT_TRUE(s.IsLoaded()); }},
};

INSTANTIATE_TEST_SUITE_P(Settings, TickEntryStartTest, ::testing::ValuesIn(kStartCases));

}  // namespace
}  // namespace corvane::testing
