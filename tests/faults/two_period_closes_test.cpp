// Two clerks close the same billing period at the same moment: the second close checks the new
// period, then waits for the audit trail the first close keeps for its run; the first ends,
// DATEMAST.DAT holding the new period, and lets it go. The second close checks the period again
// under its holds and is refused, with nothing written, so that no lot is billed and rolled
// forward twice. The second close is the real program, run by the scenario runner and fed its
// lines one at a time; the first is a process of the test that keeps the audit trail as a close
// keeps it, and writes DATEMAST.DAT as the real close of that period left it on another copy of
// the yard. The two are put in order by what the program is doing (waiting for the audit trail,
// reading its next line), never by a sleep.
#include <sys/wait.h>

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "faults/ledger_site.h"
#include "platform/files/other_program.h"
#include "support/fed_screen.h"
#include "support/folder_bytes.h"

namespace corvane::faults {
namespace {

using TwoPeriodCloses = OnYards;

TEST_F(TwoPeriodCloses, AClosedPeriodIsNotClosedAgainByACloseThatWaitedForIt) {
    // DATEMAST.DAT as the close of the proposed period leaves it.
    const Site other = yards_->Fresh("closed-elsewhere");
    const Finished closed = RunScenario(kClose.program, other.yard(), ScriptOf(kClose), "");
    ASSERT_TRUE(WIFEXITED(closed.status) && WEXITSTATUS(closed.status) == 0) << closed.output;
    const std::string closed_dates = testing::ReadBytes(other.yard() + "DATEMAST.DAT");

    const Site site = yards_->Fresh("closed-meanwhile");
    ASSERT_NE(testing::ReadBytes(site.yard() + "DATEMAST.DAT"), closed_dates);
    testing::OtherProgram first;  // made before the screen's pipe, which it must not keep open
    testing::FedScreen second;
    ASSERT_TRUE(second.Start(kClose.program, site.yard(), site.root + "second.out"));
    // The proposed period taken, no audit trail printed, Ok: the question is asked.
    second.Type("expect CSDate 04/01/2011\nclick Option4\nclick SSCommand5\nexpect-focus Text2\n");
    ASSERT_TRUE(second.process.ReadsItsInput()) << second.Output();
    ASSERT_EQ(first.Open(site.yard() + "ACCTLIST.RPT", 1, Access::ReadWrite, Share::LockReadWrite), 0);
    const FolderState yard_before = Data(site.yard()), ledger_before = Data(site.ledger());

    // YES: the period checked, the close waits for the audit trail; the first close ends meanwhile.
    second.Type("type Text2 YES\nkey Enter\n");
    ASSERT_TRUE(second.process.Sleeps()) << "the close did not wait for the audit trail\n" << second.Output();
    std::ofstream(site.yard() + "DATEMAST.DAT", std::ios::binary | std::ios::trunc) << closed_dates;
    ASSERT_EQ(first.Close(0), 0);
    ASSERT_TRUE(second.process.ReadsItsInput()) << second.Output();

    second.Type("expect-focus SSCommand5\n");
    int status = 0;
    const std::string shown = second.Finish(status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
    EXPECT_NE(shown.find("You CANNOT start new billing period prior to end of current period!!!"), std::string::npos)
        << shown;
    FolderState expected = yard_before;
    expected["DATEMAST.DAT"] = closed_dates;
    EXPECT_STATE(Data(site.yard()), expected);
    EXPECT_STATE(Data(site.ledger()), ledger_before);
}

}  // namespace
}  // namespace corvane::faults
