// A running screen's read meets another workstation's save in the middle of its commit, and
// waits for it as an open waits for another program's hold; the save's workstation dies while the
// read waits, and the read gets the files the moment its holds go, half written. The screen reads
// them again once that work is undone, and judges what was saved before it. The other
// workstation is the real period close, stopped at the last write call of its commit and killed
// there; the screen is the real period close of a second workstation, fed its lines one at a
// time and put in order with the other by what it is blocked in (reading its next line, sleeping
// in its wait for the file), never by a sleep.
#include <signal.h>
#include <sys/wait.h>

#include <string>

#include <gtest/gtest.h>

#include "faults/ledger_site.h"
#include "support/fed_screen.h"
#include "support/folder_bytes.h"

namespace corvane::faults {
namespace {

TEST(ReadWaitingOnASave, ThePeriodCheckJudgesThePeriodAsSavedBeforeAKilledClose) {
    Yards yards;
    ASSERT_EQ(yards.error(), "");
    const Clean close = CleanRun(yards, kClose);
    const int64_t at = CommitPoint(yards, kClose, close.write_calls);
    ASSERT_GT(at, 0) << "no write call finds the close's commit under way";

    const Site site = yards.Fresh("raced");
    const std::string dates = testing::ReadBytes(site.yard() + "DATEMAST.DAT");
    testing::FedScreen screen;
    ASSERT_TRUE(screen.Start("periodclose", site.yard(), site.root + "screen.out"));
    ASSERT_TRUE(screen.process.ReadsItsInput()) << screen.Output();
    // The screen proposes the period after the one saved; the other workstation closes that
    // period and stands still at the end of its commit, DATEMAST.DAT holding the new period.
    screen.Type("expect CSDate 04/01/2011\nexpect CSDATE2 04/30/2011\n");
    bool half_written = false, waited = false;
    const Finished other =
        RunStoppedScenario(kClose.program, site.yard(), ScriptOf(kClose), std::to_string(at) + ":stop", [&](pid_t pid) {
            half_written = testing::ReadBytes(site.yard() + "DATEMAST.DAT") != dates;
            screen.Type("click SSCommand5\n");
            waited = screen.process.Sleeps();
            ::kill(pid, SIGKILL);
        });
    ASSERT_TRUE(other.stopped) << other.output;
    EXPECT_TRUE(WIFSIGNALED(other.status)) << other.output;
    ASSERT_TRUE(half_written) << "the close stood still before it wrote the new period";
    ASSERT_TRUE(waited) << "the period check did not wait for the close's files\n" << screen.Output();
    ASSERT_TRUE(screen.process.ReadsItsInput()) << screen.Output();
    // The period as saved before the close: the proposed one follows it, and the question is asked.
    screen.Type("expect-focus Text2\n");
    int status = 0;
    const std::string shown = screen.Finish(status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
    EXPECT_EQ(Shown(Boxes(shown)), "WORK UNDONE") << shown;
    EXPECT_EQ(testing::ReadBytes(site.yard() + "DATEMAST.DAT"), dates);
    // Nothing of the close is left to undo.
    const Finished started = RunScenario(kClose.program, site.yard(), yards.Bare(), "");
    EXPECT_EQ(started.output.find("WORK UNDONE"), std::string::npos) << started.output;
}

}  // namespace
}  // namespace corvane::faults
