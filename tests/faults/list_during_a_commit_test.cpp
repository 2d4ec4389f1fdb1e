// Two clerks' customer payments on one yard: clerk A's payment stands in its commit (LOTINFO.DAT
// written, PAYMENTS.DAT not yet) when clerk B presses Ok on the same customer. The payment holds
// its lot files against other writers only, so B's list could read them half written: it waits for
// A's commit instead. Where A's program goes on, B's list shows A's payment whole, with nothing
// said; where A's workstation dies there, B's list says what was undone and shows the lot as saved
// before A's payment. A is the real program run by the scenario runner, stopped at that write call
// of its commit; B is the real program fed its lines one at a time, put in order with A by what it
// is blocked in (reading its next line, sleeping in its wait), never by a sleep.
#include <signal.h>
#include <sys/wait.h>

#include <functional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "faults/ledger_site.h"
#include "support/fed_screen.h"
#include "support/folder_bytes.h"

namespace corvane::faults {
namespace {

constexpr Work kCustomer{kCustomerPayment};

// Clerk B's payment of the demo's customer (Krueger Ranch, 1005, picked from the account pop-up),
// typed up to its Ok.
constexpr const char* kBeforeOk =
    "click SSCommand1\nchoose acctpop1 3\nkey Enter\ntype Text2 5002\nkey Enter\ntype txtAmnt 10\nkey Enter\n";

// Whether B's list shows lot 1108's feedlot and feed finance charges at these open balances (the
// last column of their rows).
bool Lists(const std::string& shown, const std::string& feedlot, const std::string& finance) {
    const auto row = [&](const std::string& item, const std::string& open) {
        const size_t at = shown.find("1108     | " + item + " |");
        if (at == std::string::npos) return false;
        const size_t end = shown.find('\n', at);
        return shown.substr(at, end - at).ends_with("|  " + open);
    };
    return row("FEEDLOT CHARGES", feedlot) && row("FEED FINANCE CHARGES", finance);
}

class ListDuringACommit : public OnYards {
protected:
    // The yards, and the write call at which A's commit has written LOTINFO.DAT and not
    // PAYMENTS.DAT: the first at which, killed there, it has written LOTINFO.DAT (a commit writes a
    // file once, so every later call finds it written too), found by halving its clean run's.
    static void SetUpTestSuite() {
        OnYards::SetUpTestSuite();
        if (!yards_->error().empty()) return;
        const Clean clean = CleanRun(*yards_, kCustomer);
        const Site before = yards_->Fresh("before-payment");
        const std::string info = testing::ReadBytes(before.yard() + "LOTINFO.DAT");
        const std::string payments = testing::ReadBytes(before.yard() + "PAYMENTS.DAT");
        const auto killed_at = [&](int64_t n) {
            const Site probe = yards_->Fresh("probe");
            RunScenario(kCustomer.program, probe.yard(), ScriptOf(kCustomer), std::to_string(n) + ":kill");
            return std::make_pair(testing::ReadBytes(probe.yard() + "LOTINFO.DAT") != info,
                                  testing::ReadBytes(probe.yard() + "PAYMENTS.DAT") != payments);
        };
        int64_t low = 1, high = clean.write_calls;
        if (high == 0 || !killed_at(high).first) return;
        while (low < high) {
            const int64_t mid = low + (high - low) / 2;
            if (killed_at(mid).first) high = mid;
            else low = mid + 1;
        }
        if (!killed_at(low).second) at_ = low;
    }
    void SetUp() override {
        OnYards::SetUp();
        ASSERT_GT(at_, 0) << "no write call finds the payment's commit between LOTINFO.DAT and PAYMENTS.DAT";
    }

    // B typed up to its Ok on a fresh site; A's payment run to its commit and standing there, B's
    // Ok pressed meanwhile and waiting for A's commit; then `meanwhile(A)` (A is let go on after it,
    // unless it killed A). What B then showed: its list, dumped.
    static std::string ListedWhileAStands(const std::string& name, const std::function<void(pid_t)>& meanwhile) {
        const Site site = yards_->Fresh(name);
        testing::FedScreen b;
        EXPECT_TRUE(b.Start(kCustomer.program, site.yard(), site.root + "b.out"));
        b.Type(kBeforeOk);
        EXPECT_TRUE(b.process.ReadsItsInput()) << b.Output();
        bool waited = false;
        const Finished a = RunStoppedScenario(kCustomer.program, site.yard(), ScriptOf(kCustomer),
                                              std::to_string(at_) + ":stop", [&](pid_t pid) {
                                                  b.Type("click SSCommand2\n");
                                                  waited = b.process.Sleeps();
                                                  meanwhile(pid);
                                              });
        EXPECT_TRUE(a.stopped) << a.output;
        EXPECT_TRUE(waited) << "B's list did not wait for A's commit: " << b.Output();
        EXPECT_TRUE(b.process.ReadsItsInput()) << b.Output();
        b.Type("dump\n");
        int status = 0;
        const std::string shown = b.Finish(status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
        return shown;
    }

    inline static int64_t at_ = 0;
};

TEST_F(ListDuringACommit, ShowsThePaymentWholeOnceItsCommitEnds) {
    const std::string shown = ListedWhileAStands("let-go", [](pid_t) {});
    EXPECT_TRUE(Lists(shown, "3416.50", "55.80")) << shown;
    EXPECT_EQ(Shown(Boxes(shown)), "") << shown;
}

TEST_F(ListDuringACommit, ShowsTheLotAsSavedBeforeAPaymentWhoseWorkstationDied) {
    const std::string shown = ListedWhileAStands("killed", [](pid_t a) { ::kill(a, SIGKILL); });
    EXPECT_TRUE(Lists(shown, "3476.50", "95.80")) << shown;
    EXPECT_EQ(Shown(Boxes(shown)), "WORK UNDONE") << shown;
    EXPECT_NE(shown.find("the payment of check 5001"), std::string::npos) << shown;
}

}  // namespace
}  // namespace corvane::faults
