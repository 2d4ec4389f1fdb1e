// A program started while the work of a stopped program waits to be undone: another
// workstation's save killed in its commit, its ledger folder then away, so that the start cannot
// undo it and asks whether that folder is lost for good (the clerk answers No, the default). A
// program whose first screen reads files that save half wrote shows no figure from them: the clerk
// is told, once after the start's own message, and the program ends. One whose first screen reads
// none of them starts as it always did; and a save killed once it had committed, which waits only
// to finish its ledger part, keeps no program from starting (its files are whole). The real
// programs, run by the scenario runner.
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "faults/ledger_site.h"
#include "support/folder_bytes.h"

namespace corvane::faults {
namespace {

// The write calls at which the work, killed there, is in its commit with its ledger part written
// (not committed), and has committed with its ledger part not yet cleared.
struct KillPoints {
    int64_t under_way = 0, committed = 0;
};

struct Started {
    const char* name;
    Work killed;         // the other workstation's save
    bool committed;      // killed once it had committed
    const char* program;
    const char* script;  // what the clerk does once it starts
    const char* told;    // the titles of what the clerk is told
    const char* shows;   // a line the first screen shows; nullptr: the program ends with none
};

// The period the killed close wrote, half or whole, is 04/01/2011 to 04/30/2011: the next one
// proposed from it begins 05/01/2011 (from the period saved before it, 04/01/2011). Every program
// reads the dates or the commodities at its start, which the close writes; the payment screen
// reads none of the files a payment writes until a vendor is typed.
const Started kStarts[] = {
    {"ThePeriodCloseEndsWithNoPeriodProposed", kClose, false, "periodclose", "",
     "WORK WAITING TO BE UNDONE; WORK WAITING TO BE UNDONE", nullptr},
    {"ThePaymentScreenReadsNoneOfAPaymentsFilesAndStarts", kPayment, false, "vendorpay",
     "expect-focus txtVch\n", "WORK WAITING TO BE UNDONE", "PAY COMMODITY VENDORS"},
    {"ThePeriodCloseStartsOverACommittedCloseWaitingForItsLedgerFolder", kClose, true, "periodclose", "",
     "WORK WAITING TO BE FINISHED", "CSDate [textbox] (focus): 05/01/2011"},
    // The clerk answers that the ledger folder is lost for good: the close is undone here alone,
    // and the period close starts on the period saved before it.
    {"ThePeriodCloseStartsOnceTheClerkHasTheCloseUndoneHereAlone", kClose, false, "periodclose", "answer Yes\n",
     "WORK WAITING TO BE UNDONE; WORK UNDONE", "CSDate [textbox] (focus): 04/01/2011"},
};

void PrintTo(const Started& s, std::ostream* out) { *out << s.name; }

class StartOverWaitingWork : public ::testing::TestWithParam<Started> {
protected:
    static void SetUpTestSuite() {
        yards_ = new Yards;
        if (!yards_->error().empty()) return;
        for (const Work& work : {kClose, kPayment}) {
            KillPoints& at = kills_[work.program];
            const Clean clean = CleanRun(*yards_, work);
            at.under_way = CommitPoint(*yards_, work, clean.write_calls, true);
            if (at.under_way > 0) at.committed = CommittedPoint(*yards_, work, at.under_way);
        }
    }
    static void TearDownTestSuite() {
        delete yards_;
        yards_ = nullptr;
    }
    void SetUp() override {
        ASSERT_EQ(yards_->error(), "");
        for (const auto& [program, at] : kills_) {
            ASSERT_GT(at.under_way, 0) << "no write call finds the commit of " << program << " under way";
            ASSERT_GT(at.committed, 0) << "no write call finds " << program << " committed, its ledger part not cleared";
        }
    }

    static Yards* yards_;
    static std::map<std::string, KillPoints> kills_;
};

Yards* StartOverWaitingWork::yards_ = nullptr;
std::map<std::string, KillPoints> StartOverWaitingWork::kills_;

TEST_P(StartOverWaitingWork, ShowsNoFigureFromTheFilesItWaitsOn) {
    const Started& s = GetParam();
    const Site site = yards_->Fresh(s.name);
    const std::string dates = testing::ReadBytes(site.yard() + "DATEMAST.DAT");
    const KillPoints& at = kills_[s.killed.program];
    const Finished killed = RunScenario(s.killed.program, site.yard(), ScriptOf(s.killed),
                                        std::to_string(s.committed ? at.committed : at.under_way) + ":kill");
    ASSERT_TRUE(WIFSIGNALED(killed.status)) << killed.output;
    if (std::string(s.killed.program) == kClose.program) {
        ASSERT_NE(testing::ReadBytes(site.yard() + "DATEMAST.DAT"), dates) << "killed before it wrote the period";
    }
    std::filesystem::rename(site.ledger(), site.root + "gl-away/");
    const FolderState yard_killed = WithoutJournals(Data(site.yard()));

    const std::string script = site.root + "clerk.scn";
    std::ofstream(script) << s.script << "\n";
    const Finished run = RunScenario(s.program, site.yard(), script, "");
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.output;
    EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
    EXPECT_EQ(Shown(Boxes(run.output)), s.told) << run.output;
    // The start's own message first, with its question whether the ledger folder is lost for good.
    EXPECT_EQ(run.output.find("MSGBOX "), run.output.find("MSGBOX 308 ")) << run.output;
    if (s.shows) {
        EXPECT_NE(run.output.find(s.shows), std::string::npos) << run.output;
    } else {
        EXPECT_NE(run.output.find("MSGBOX 48 \"WORK WAITING TO BE UNDONE\""), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("this program reads them as it starts"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("PROGRAM ENDED"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("FORM "), std::string::npos) << "a screen shown: " << run.output;
        EXPECT_EQ(run.output.find("05/01/2011"), std::string::npos) << "a period from the killed close: " << run.output;
        EXPECT_STATE(WithoutJournals(Data(site.yard())), yard_killed);
    }
}

INSTANTIATE_TEST_SUITE_P(StartOverWaitingWork, StartOverWaitingWork, ::testing::ValuesIn(kStarts),
                         [](const ::testing::TestParamInfo<Started>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvane::faults
