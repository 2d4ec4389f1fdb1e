// Another clerk's save of other files: the vendor screen saves or deletes a vendor while a customer
// payment starts, lists its accounts, or a ticket screen lists its contracts. None of them reads a
// vendor file, so none waits for that save, is refused, or ends. The vendor screen is the real
// program, run by the scenario runner and stood still at a write call of its commit, or fed save
// after save; the other is the real program fed its lines one at a time, put in order with it by
// what it is blocked in (reading its next line), never by a sleep.
#include <sys/wait.h>

#include <string>

#include <gtest/gtest.h>

#include "faults/ledger_site.h"
#include "support/fed_screen.h"

namespace corvane::faults {
namespace {

constexpr Work kVendorSaved{kVendorSave};
constexpr Work kVendorDeleted{kVendorDeletion};

class SaveElsewhere : public OnYards {};

// The vendor screen stands in the commit of its save (or deletion) while the other clerk starts
// the customer payment and picks an account, or starts the ticket screen and opens its contract
// list: the program starts, its list is shown at once, nothing is told.
TEST_F(SaveElsewhere, AStartAndAListGoOnWhileAVendorSaveStandsInItsCommit) {
    struct Case {
        Work vendor;
        const char* program;
        const char* lines;  // the other clerk's, after the start
        const char* shown;  // in the list
    };
    const Case cases[] = {
        {kVendorSaved, "acctpayments", "click SSCommand1\ndump\n", "KRUEGER RANCH"},
        {kVendorDeleted, "tickentry", "key Enter\nkey Enter\nclick SSCommand1\ndump\n", "CORN-001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.vendor.script) + " beside " + c.program);
        const Clean clean = CleanRun(*yards_, c.vendor);
        ASSERT_GT(clean.write_calls, 0);
        const int64_t n = CommitPoint(*yards_, c.vendor, clean.write_calls);
        ASSERT_GT(n, 0) << "no write call finds the vendor's commit under way";
        const Site site = yards_->Fresh("beside");
        std::string shown;
        int status = 0;
        const Finished vendor = RunStoppedScenario(c.vendor.program, site.yard(), ScriptOf(c.vendor),
                                                   std::to_string(n) + ":stop", [&](pid_t) {
                                                       ASSERT_TRUE(CommitUnderWay(site.yard()));
                                                       testing::FedScreen other;
                                                       ASSERT_TRUE(other.Start(c.program, site.yard(),
                                                                               site.root + "other.out"));
                                                       EXPECT_TRUE(other.process.ReadsItsInput()) << other.Output();
                                                       other.Type(c.lines);
                                                       shown = other.Finish(status);
                                                   });
        EXPECT_TRUE(vendor.stopped) << vendor.output;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
        EXPECT_EQ(Shown(Boxes(shown)), "") << shown;
        EXPECT_NE(shown.find(c.shown), std::string::npos) << shown;
    }
}

// One clerk saves a vendor again and again while the other picks a customer's account from its
// list again and again: every pick is shown and taken, never refused.
TEST_F(SaveElsewhere, TheAccountPickIsNeverRefusedWhileVendorsAreSaved) {
    const Site site = yards_->Fresh("again");
    testing::FedScreen vendors, payments;
    ASSERT_TRUE(vendors.Start("vendormaint", site.yard(), site.root + "vendors.out"));
    ASSERT_TRUE(payments.Start("acctpayments", site.yard(), site.root + "payments.out"));
    ASSERT_TRUE(vendors.process.ReadsItsInput()) << vendors.Output();
    ASSERT_TRUE(payments.process.ReadsItsInput()) << payments.Output();
    constexpr int kSaves = 400, kPicks = 200;
    std::string saves, picks;
    for (int i = 0; i < kSaves; ++i)
        saves += "type txtId KRUEG004\nkey Enter\ntype txtAdres \"" + std::to_string(i) + " RAILROAD AVE\"\nclick cmdSave\n";
    for (int i = 0; i < kPicks; ++i) picks += "click SSCommand1\nchoose acctpop1 3\nexpect Text1 1005\n";
    // Both scripts at once: each program runs through its own as fast as it goes.
    vendors.Type(saves);
    payments.Type(picks);
    int status = 0;
    const std::string picked = payments.Finish(status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << picked;
    EXPECT_EQ(Shown(Boxes(picked)), "") << picked;
    const std::string saved = vendors.Finish(status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << saved;
    EXPECT_EQ(Shown(Boxes(saved)), "") << saved;
}

}  // namespace
}  // namespace corvane::faults
