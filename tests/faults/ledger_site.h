#pragma once
// A yard whose LEDGRPOS.DAT names a ledger folder of its own beside the data folder, by an
// absolute path, and the real programs run on it by the scenario runner in a child process that
// is stopped or killed at one of its write calls: the fixture of the tests of the ledger
// folder's part of the work (ledger_folder_test.cpp, ledger_part_test.cpp).
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "faults/fault_harness.h"
#include "faults/write_paths.h"

namespace corvane::faults {

struct Finished {
    bool stopped = false;  // it met the armed stop
    int status = 0;
    std::string output;
};

// The scenario runner, pressing Enter on every message box, on `folder`; with `fault` "N:stop",
// `while_stopped` is called while the program stands still at its N-th write call, and the
// program then goes on to its end.
Finished RunScenario(const std::string& program, const std::string& folder, const std::string& script,
                     const std::string& fault, const std::function<void()>& while_stopped = {});
// The same, `while_stopped` given the program's process: one killed there ends the run killed.
Finished RunStoppedScenario(const std::string& program, const std::string& folder, const std::string& script,
                            const std::string& fault, const std::function<void(pid_t)>& while_stopped);

// The titles of the message boxes a run showed, in order.
std::vector<std::string> Boxes(const std::string& output);
// The titles, "A; B; C".
std::string Shown(const std::vector<std::string>& titles);

// Whether the folder holds a journal of a unit whose data writes have begun or may begin, and
// which has not committed: its last whole record names what the commit writes.
bool CommitUnderWay(const std::string& folder);

void WriteLedgerSetting(const std::string& yard, const std::string& ledger);

struct Site;
// The ticket screen's option to send tickets to the ledger set to Yes (report 199's second option
// in WRPTDFLT.DAT), so that its save posts.
void PostTickets(const Site& site);

// A yard's data folder with its ledger folder beside it, named by an absolute path.
struct Site {
    std::string root;  // ends in "/"
    std::string yard() const { return root + "yard/"; }
    std::string ledger() const { return root + "gl/"; }
};

// The yards of a test: a small makeyard yard, its ledger folder moved beside it, each program
// started on it once (what a bare start writes belongs to the state before); sites made from it
// are copies that name their own ledger folder.
class Yards {
public:
    Yards();
    ~Yards();
    Yards(const Yards&) = delete;
    Yards& operator=(const Yards&) = delete;
    const std::string& error() const { return error_; }
    std::string Bare() const { return root_ + "bare.scn"; }

    Site Named(const std::string& name) const { return {root_ + name + "/"}; }
    // A fresh copy of the yard before the work, at `name`; its ledger folder `ledger_of` names
    // (its own by default: another site's to share one).
    Site Fresh(const std::string& name, const std::string& ledger_of = "") const;

private:
    std::string root_;
    std::string error_;
};

// Gives the test's process a mount namespace of its own, its mounts private: the mounts a test
// makes go with its process. Fails where the system refuses (not root).
::testing::AssertionResult MountsOfItsOwn();

// A test suite on the yards, made once for it.
class OnYards : public ::testing::Test {
protected:
    static void SetUpTestSuite() { yards_ = new Yards; }
    static void TearDownTestSuite() {
        delete yards_;
        yards_ = nullptr;
    }
    void SetUp() override { ASSERT_EQ(yards_->error(), ""); }

    inline static Yards* yards_ = nullptr;
};

// The data of a site's folders, without the setting that names the ledger folder (each site
// names its own).
FolderState Data(const std::string& folder);

std::string Differences(const FolderState& now, const FolderState& expected);

#define EXPECT_STATE(now, expected) EXPECT_TRUE((now) == (expected)) << Differences((now), (expected))

// A program and the walk of its script: one of the write paths, or a walk of the tests' own.
struct Work {
    constexpr Work(const char* program, const char* script) : program(program), script(script) {}
    constexpr Work(const WritePath& path) : program(path.program), script(path.script) {}
    const char* program;
    const char* script;
};
inline constexpr Work kPayment{kVendorPayment};
inline constexpr Work kClose{kPeriodClose};

std::string ScriptOf(const Work& work);

// The work done on a fresh site, whole: the data folder and the ledger folder after it.
struct Clean {
    FolderState yard, ledger;
    int64_t write_calls = 0;
};

// `prepare`, when given, is done on the fresh site first (a setting the work needs).
Clean CleanRun(const Yards& yards, const Work& work, const std::function<void(const Site&)>& prepare = {});

// A write call of the work at which its commit is under way: the data folder's journal names
// what it writes (and, with `ledger_written`, the ledger folder's general journal is written
// already). Tried from the end of the work back, as a commit is its last writes.
int64_t CommitPoint(const Yards& yards, const Work& work, int64_t write_calls, bool ledger_written = false);

// A write call of the work after `whole` (CommitPoint with `ledger_written`) at which its unit's
// journal is marked committed and its ledger part still holds its files (`part_mark` "CVJRNL05"),
// or is cleared (NULs).
int64_t CommittedPoint(const Yards& yards, const Work& work, int64_t whole,
                       const std::string& part_mark = "CVJRNL05");

// The first 8 bytes of each journal of the folder.
std::vector<std::string> JournalMarks(const std::string& folder);

// The first write call of the commit under way at `last` (CommitPoint with `ledger_written`) at
// which the ledger folder's general journal is written: killed there, the ledger part is half
// written; at `last`, whole.
int64_t FirstLedgerWrite(const Yards& yards, const Work& work, int64_t last);

// The state before the work a faulted run may leave the data folder in: the state before, with
// what the script saved by a write of its own before the work (the report's default printer,
// the Quicken close's class name) as the clean run left it.
FolderState YardBefore(const Yards& yards, const Clean& clean);

}  // namespace corvane::faults
