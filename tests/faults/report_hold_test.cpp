// The ticket report holds the tickets before it looks for work a stopped program left half
// written: a ticket save that a program begins while the report runs, after its look, is
// refused, and never reaches the listing half saved. The real tickreport is stopped at the write
// call that begins its report file (after its look, before the listing) while the real tickentry
// saves a ticket and is killed in the middle of its commit.
#include <sys/wait.h>

#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "faults/ledger_site.h"
#include "support/folder_bytes.h"

namespace corvane::faults {
namespace {

namespace fs = std::filesystem;

constexpr Work kReport{"tickreport", "tests/faults/scenarios/ticket_report_screen.scn"};

// Whether the listing lists ticket `number` (a line that begins with it).
bool Lists(const std::string& listing, const std::string& number) {
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(number + " ", 0) == 0) return true;
    return false;
}

TEST(TicketReportHold, ASaveBegunWhileTheReportRunsNeverReachesItsListingHalfSaved) {
    Yards yards;
    ASSERT_EQ(yards.error(), "");
    // The ticket the save enters (the demo's 1151), killed at the last write call of its commit.
    const Clean save = CleanRun(yards, kTicketSave);
    const int64_t killed_at = CommitPoint(yards, kTicketSave, save.write_calls);
    ASSERT_GT(killed_at, 0) << "no write call finds the ticket save's commit under way";
    {
        const Site site = yards.Fresh("half");
        RunScenario(kTicketSave.program, site.yard(), ScriptOf(kTicketSave), std::to_string(killed_at) + ":kill");
        ASSERT_NE(Data(site.yard()).at("TICKET.DAT"), Data(yards.Named("before").yard()).at("TICKET.DAT"))
            << "the kill leaves the ticket half saved";
    }
    // The write call at which the report begins its report file: its look is behind it, its
    // listing ahead.
    int64_t report_at = 0;
    for (int64_t n = 1; n < 100 && report_at == 0; ++n) {
        const Site site = yards.Fresh("probe-report");
        const Finished run = RunScenario(kReport.program, site.yard(), ScriptOf(kReport), std::to_string(n) + ":stop",
                                         [&] {
                                             if (fs::exists(site.yard() + "ACCTLIST.RPT")) report_at = n;
                                         });
        if (!run.stopped) break;
    }
    ASSERT_GT(report_at, 0) << "no write call of the report begins its report file";

    const Site site = yards.Fresh("raced");
    const FolderState before = Data(site.yard());
    const Finished report = RunScenario(kReport.program, site.yard(), ScriptOf(kReport), std::to_string(report_at) + ":stop",
                                        [&] {
                                            RunScenario(kTicketSave.program, site.yard(), ScriptOf(kTicketSave),
                                                        std::to_string(killed_at) + ":kill");
                                        });
    ASSERT_TRUE(report.stopped);
    const std::string listing = testing::ReadBytes(site.yard() + "ACCTLIST.RPT");
    ASSERT_TRUE(Lists(listing, "1150")) << listing;
    EXPECT_FALSE(Lists(listing, "1151")) << "the half saved ticket listed";
    // The save was refused whole: a start finds nothing to undo, and the tickets are as before.
    const Finished started = RunScenario(kTicketSave.program, site.yard(), yards.Bare(), "");
    EXPECT_EQ(started.output.find("WORK UNDONE"), std::string::npos) << started.output;
    EXPECT_EQ(Data(site.yard()).at("TICKET.DAT"), before.at("TICKET.DAT"));
}

}  // namespace
}  // namespace corvane::faults
