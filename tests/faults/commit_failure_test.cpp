// Every unit's commit failed each way it can fail, through the real programs: its commit point
// taken back; in doubt at the point's write and at its sync (the share gone from there); and a
// data sync failed just before the point with the share gone from the point on, so that the
// files written cannot be put back. What the clerk is told must be what the files hold then, and
// what the next start leaves them holding. A unit's write calls are found from its clean run: its
// commit point is the last write call at which the data folder's journal still names the unit's
// writes, not yet committed (tried from the end of the work back).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "faults/fault_harness.h"
#include "faults/ledger_site.h"
#include "faults/write_paths.h"

namespace corvane::faults {
namespace {

struct CommittingUnit {
    WritePath path;
    const char* again;  // how it is done again: "enter" (a save), "run" (a close)
};

void PrintTo(const CommittingUnit& unit, std::ostream* out) { *out << unit.path.name; }

const CommittingUnit kUnits[] = {
    {kTicketSave, "enter"},     {kVendorSave, "enter"},           {kVendorDeletion, "enter"},
    {kVendorPayment, "enter"},  {kVendorPaymentQuicken, "enter"}, {kCustomerPayment, "enter"},
    {kPeriodClose, "run"},      {kPeriodCloseQuicken, "run"},
};

// What the files hold: none of the work (the state before it, or after its first step), or all of
// it (one clean run).
enum class Holds { NoneOfIt, All };

// One way the commit fails, from its commit point's write call P.
struct Way {
    const char* what;
    std::function<std::string(int64_t)> fault;  // CORVANE_WRITE_FAULT for P
    // What the clerk is told (in any of the run's messages, without regard to case; "{again}"
    // stands for "enter" or "run", "{doing}" for "entering" or "running"), and what not.
    std::vector<std::string> told, not_told;
    Holds at_once;      // the files as the failed run leaves them
    Holds after_start;  // and after the program's next start
    bool start_undoes;  // that start says it undid the work
};

const Way kWays[] = {
    {"the commit point taken back",
     [](int64_t p) { return std::to_string(p) + ":fail"; },
     {"nothing was written"},
     {"may be on file", "could not be put back"},
     Holds::NoneOfIt,
     Holds::NoneOfIt,
     false},
    {"in doubt at the commit point's write",
     [](int64_t p) { return std::to_string(p) + ":gone"; },
     {"may be on file", "up after that start before {doing} it again"},
     {"nothing was written", "could not be put back"},
     Holds::All,
     Holds::NoneOfIt,
     true},
    {"in doubt at the commit point's sync",
     [](int64_t p) { return std::to_string(p + 1) + ":gone"; },
     {"may be on file", "up after that start before {doing} it again"},
     {"nothing was written", "could not be put back"},
     Holds::All,
     Holds::All,
     false},
    {"a data sync failed before the commit point, the share gone from it",
     [](int64_t p) { return std::to_string(p - 1) + ":fail," + std::to_string(p) + ":gone"; },
     {"could not be put back: it stays on the files until the next start", "{again} it again after that start"},
     {"nothing was written", "may be on file"},
     Holds::All,
     Holds::NoneOfIt,
     true},
};

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string Filled(std::string text, const CommittingUnit& unit) {
    const std::string again = unit.again;
    const std::string doing = again == "run" ? "running" : "entering";
    for (const auto& [mark, word] : {std::pair<std::string, std::string>{"{again}", again}, {"{doing}", doing}})
        for (size_t at; (at = text.find(mark)) != std::string::npos;) text.replace(at, mark.size(), word);
    return text;
}

// The message boxes a run showed, one a line.
std::string Boxes(const std::string& output) {
    std::istringstream in(output);
    std::string line, boxes;
    while (std::getline(in, line))
        if (line.rfind("MSGBOX", 0) == 0) boxes += line + "\n";
    return boxes;
}

// The commit point's write call: from the end of the work back, the last write call at which a
// kill leaves the data folder's journal naming the unit's writes, not committed (the next call,
// the point's sync, finds it committed or cleared).
int64_t CommitPointOf(const PathHarness& harness, int64_t write_calls) {
    for (int64_t n = write_calls; n > 0 && n > write_calls - 200; --n) {
        const std::string folder = harness.FreshCopy("probe");
        harness.RunWork(folder, std::to_string(n) + ":kill");
        if (CommitUnderWay(folder)) return n;
    }
    return 0;
}

class CommitFailure : public ::testing::TestWithParam<CommittingUnit> {};

TEST_P(CommitFailure, TellsTheClerkWhatTheFilesHoldThenAndAfterTheNextStart) {
    const CommittingUnit& unit = GetParam();
    PathHarness harness(unit.path);
    ASSERT_EQ(harness.setup_error(), "");
    const int64_t point = CommitPointOf(harness, harness.CountWriteCalls());
    ASSERT_GT(point, 1) << "no write call of the work's commit found";
    const auto state = [&](Holds holds) -> const FolderState& {
        return holds == Holds::All ? harness.one_run() : harness.none_of_it();
    };
    const auto name = [](Holds holds) { return holds == Holds::All ? "all of the work" : "none of the work"; };

    for (const Way& way : kWays) {
        const std::string fault = way.fault(point);
        SCOPED_TRACE(std::string(way.what) + " (" + fault + ")");
        const std::string folder = harness.FreshCopy("faulted");
        const ChildRun faulted = harness.RunWork(folder, fault);
        ASSERT_FALSE(faulted.timed_out);
        const std::string told = Boxes(faulted.output);
        for (const std::string& words : way.told)
            EXPECT_NE(Lower(told).find(Filled(words, unit)), std::string::npos)
                << "not told \"" << Filled(words, unit) << "\":\n" << told;
        for (const std::string& words : way.not_told)
            EXPECT_EQ(Lower(told).find(words), std::string::npos) << "told \"" << words << "\":\n" << told;
        const FolderState at_once = WithoutJournals(DataState(folder));
        EXPECT_TRUE(at_once == state(way.at_once))
            << "the files do not hold " << name(way.at_once) << ": " << Differences(at_once, state(way.at_once));

        const ChildRun started = harness.RunStart(folder);
        const std::string start_told = Boxes(started.output);
        EXPECT_EQ(start_told.find("\"WORK UNDONE\"") != std::string::npos, way.start_undoes) << start_told;
        EXPECT_EQ(start_told.find("WAITING"), std::string::npos) << start_told;
        // Every journal dealt with: none is left in either folder.
        const FolderState after_start = DataState(folder);
        EXPECT_TRUE(after_start == state(way.after_start))
            << "after the next start, the files do not hold " << name(way.after_start) << ": "
            << Differences(after_start, state(way.after_start));
    }
}

INSTANTIATE_TEST_SUITE_P(Units, CommitFailure, ::testing::ValuesIn(kUnits),
                         [](const ::testing::TestParamInfo<CommittingUnit>& info) {
                             return std::string(info.param.path.name);
                         });

}  // namespace
}  // namespace corvane::faults
