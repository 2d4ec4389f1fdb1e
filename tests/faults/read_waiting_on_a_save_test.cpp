// A running screen's read, or a starting screen's first read, meets another workstation's save in
// the middle of its commit, and waits for it as an open waits for another program's hold; the
// save's workstation dies while the read waits, and the read gets the files the moment its holds
// go, half written. The screen reads them again once that work is undone, and judges what was
// saved before it. The other workstation is the real period close, stopped at the last write call
// of its commit and killed there; the screen is the real period close of a second workstation,
// fed its lines one at a time and put in order with the other by what it is blocked in (reading
// its next line, sleeping in its wait for the file), never by a sleep.
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "faults/ledger_site.h"
#include "support/fed_screen.h"
#include "support/folder_bytes.h"

namespace corvane::faults {
namespace {

// The yards, and the write call at which the other workstation's close stands still at the end of
// its commit, DATEMAST.DAT holding the new period: found once for the tests.
class ReadWaitingOnASave : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        yards_ = new Yards;
        if (!yards_->error().empty()) return;
        const Clean close = CleanRun(*yards_, kClose);
        at_ = CommitPoint(*yards_, kClose, close.write_calls);
    }
    static void TearDownTestSuite() {
        delete yards_;
        yards_ = nullptr;
    }
    void SetUp() override {
        ASSERT_EQ(yards_->error(), "");
        ASSERT_GT(at_, 0) << "no write call finds the close's commit under way";
    }

    // The other workstation's close run on the site to its commit point and killed there;
    // `meanwhile` is called while it stands still, the new period written, and answers whether the
    // screen then waited for the close's files.
    static void CloseKilledWhile(const Site& site, const std::string& dates, const std::function<bool()>& meanwhile) {
        bool half_written = false, waited = false;
        const Finished other = RunStoppedScenario(kClose.program, site.yard(), ScriptOf(kClose),
                                                  std::to_string(at_) + ":stop", [&](pid_t pid) {
                                                      half_written =
                                                          testing::ReadBytes(site.yard() + "DATEMAST.DAT") != dates;
                                                      waited = meanwhile();
                                                      ::kill(pid, SIGKILL);
                                                  });
        ASSERT_TRUE(other.stopped) << other.output;
        EXPECT_TRUE(WIFSIGNALED(other.status)) << other.output;
        ASSERT_TRUE(half_written) << "the close stood still before it wrote the new period";
        ASSERT_TRUE(waited) << "the screen did not wait for the close's files";
    }

    // A period close started on the site, its first line `first`, while the other close stands in
    // its commit; `then` is done once the start's read of the dates waits for the close's holds,
    // before the close is killed.
    static void StartedWhileTheCloseStands(testing::FedScreen& screen, const Site& site, const std::string& dates,
                                           const std::string& first, const std::function<void()>& then = {}) {
        ASSERT_NO_FATAL_FAILURE(CloseKilledWhile(site, dates, [&] {
            if (!screen.Start("periodclose", site.yard(), site.root + "screen.out")) return false;
            screen.Type(first + "\n");  // the first line starts it
            const bool waited = screen.process.Sleeps();
            if (then) then();
            return waited;
        }));
        ASSERT_TRUE(screen.process.ReadsItsInput()) << screen.Output();
    }

    // The screen's end: its lines all held, the close's work undone and told once, DATEMAST.DAT as
    // before it, and nothing of it left for a start to undo.
    static void EndsAsSavedBefore(testing::FedScreen& screen, const Site& site, const std::string& dates) {
        int status = 0;
        const std::string shown = screen.Finish(status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
        EXPECT_EQ(Shown(Boxes(shown)), "WORK UNDONE") << shown;
        EXPECT_EQ(testing::ReadBytes(site.yard() + "DATEMAST.DAT"), dates);
        const Finished started = RunScenario(kClose.program, site.yard(), yards_->Bare(), "");
        EXPECT_EQ(started.output.find("WORK UNDONE"), std::string::npos) << started.output;
    }

    static Yards* yards_;
    static int64_t at_;
};

Yards* ReadWaitingOnASave::yards_ = nullptr;
int64_t ReadWaitingOnASave::at_ = 0;

TEST_F(ReadWaitingOnASave, ThePeriodCheckJudgesThePeriodAsSavedBeforeAKilledClose) {
    const Site site = yards_->Fresh("raced");
    const std::string dates = testing::ReadBytes(site.yard() + "DATEMAST.DAT");
    testing::FedScreen screen;
    ASSERT_TRUE(screen.Start("periodclose", site.yard(), site.root + "screen.out"));
    ASSERT_TRUE(screen.process.ReadsItsInput()) << screen.Output();
    // The screen proposes the period after the one saved; the other workstation closes that
    // period and stands still at the end of its commit, DATEMAST.DAT holding the new period.
    screen.Type("expect CSDate 04/01/2011\nexpect CSDATE2 04/30/2011\n");
    ASSERT_NO_FATAL_FAILURE(CloseKilledWhile(site, dates, [&] {
        screen.Type("click SSCommand5\n");
        return screen.process.Sleeps();
    }));
    ASSERT_TRUE(screen.process.ReadsItsInput()) << screen.Output();
    // The period as saved before the close: the proposed one follows it, and the question is asked.
    screen.Type("expect-focus Text2\n");
    EndsAsSavedBefore(screen, site, dates);
}

// The same close stands still at the end of its commit when the period close of a second
// workstation starts: the start's own rollback finds the close alive, and the screen's first read
// of the dates waits for its holds; the close dies there, and that read gets DATEMAST.DAT holding
// the new period. The first screen proposes the period after the one saved before the close, its
// work undone and told as a start tells it.
TEST_F(ReadWaitingOnASave, TheStartProposesThePeriodAfterTheOneSavedBeforeAKilledClose) {
    const Site site = yards_->Fresh("started");
    const std::string dates = testing::ReadBytes(site.yard() + "DATEMAST.DAT");
    testing::FedScreen screen;
    ASSERT_NO_FATAL_FAILURE(StartedWhileTheCloseStands(screen, site, dates, "expect CSDate 04/01/2011"));
    screen.Type("expect CSDATE2 04/30/2011\n");
    EndsAsSavedBefore(screen, site, dates);
}

// The same, the close's ledger folder moved away while it stands still: once it dies, its work
// cannot be undone (its part lies in a folder that is not there). The start tells the clerk so as
// a start does, with the start's question whether that folder is lost for good (No, the default),
// once; then that its first screen cannot read the dates the close half wrote, and the program
// ends with no screen shown.
TEST_F(ReadWaitingOnASave, TheStartTellsAsAStartDoesOfAKilledCloseWhoseWorkWaits) {
    const Site site = yards_->Fresh("waits");
    const std::string dates = testing::ReadBytes(site.yard() + "DATEMAST.DAT");
    testing::FedScreen screen;
    ASSERT_NO_FATAL_FAILURE(StartedWhileTheCloseStands(screen, site, dates, "dump", [&] {
        std::filesystem::rename(site.ledger(), site.root + "gl-away/");
    }));
    int status = 0;
    const std::string shown = screen.Finish(status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
    EXPECT_EQ(Shown(Boxes(shown)), "WORK WAITING TO BE UNDONE; WORK WAITING TO BE UNDONE") << shown;
    EXPECT_NE(shown.find("MSGBOX 308 \"WORK WAITING TO BE UNDONE\""), std::string::npos) << shown;
    EXPECT_NE(shown.find("this program reads them as it starts"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("FORM "), std::string::npos) << "a screen shown: " << shown;
}

}  // namespace
}  // namespace corvane::faults
