/*
 * Builds a temporary tree of sites from one makeyard yard whose ledger folder is moved beside it,
 * and runs the real programs on them through the scenario runner as a child process armed with a
 * write fault. A `Yards` must finish construction with an empty error before `Fresh`, `CleanRun`
 * or the probes are used, since every site is a copy of its "before" site. The probes
 * (`CommitPoint`, `CommittedPoint`, `FirstLedgerWrite`) each rebuild the shared "probe" site, stop
 * a run at a chosen write call and inspect its journals while it stands still.
 */
#include "faults/ledger_site.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/files/journal.h"
#include "platform/files/journal_files/journal_file.h"
#include "platform/files/journal_layout.h"
#include "platform/files/ledger_folder.h"
#include "support/folder_bytes.h"
#include "support/journal_bytes.h"

extern char** environ;

namespace corvane::faults {

namespace fs = std::filesystem;

// Adapts a pid-less callback to `RunStoppedScenario`; an empty callback is simply not called.
Finished RunScenario(const std::string& program, const std::string& folder, const std::string& script,
                     const std::string& fault, const std::function<void()>& while_stopped) {
    return RunStoppedScenario(program, folder, script, fault, [&](pid_t) {
        if (while_stopped) while_stopped();
    });
}

Finished RunStoppedScenario(const std::string& program, const std::string& folder, const std::string& script,
                            const std::string& fault, const std::function<void(pid_t)>& while_stopped) {
    // The run's output goes to a file beside the folder ending in ".out", truncated on each run,
    // so output from an earlier run on the same folder is not kept.
    const std::string log = folder.substr(0, folder.find_last_not_of('/')) + ".out";
    std::vector<std::string> env;
    // Any inherited CORVANE_WRITE_FAULT is dropped so that only the fault given here is armed; an
    // empty `fault` is still passed, as an empty value.
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("CORVANE_WRITE_FAULT=", 0) != 0) env.push_back(*e);
    env.push_back("CORVANE_WRITE_FAULT=" + fault);
    std::vector<char*> envp;
    // The `char*` pointers point into `env` and `args`, so those vectors must not change until the
    // spawn is done.
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args{SCENARIO_PATH, "--press-enter", "--write-calls", program, folder, script};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Stdout is opened on the log and stderr duplicated onto it, so both streams land in one file
    // in order.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    Finished run;
    // When the spawn fails, the result has status -1, `stopped` false and no output.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        run.status = -1;
        return run;
    }
    posix_spawn_file_actions_destroy(&actions);
    ::waitpid(pid, &run.status, WUNTRACED);
    // WUNTRACED makes the first wait return when the child stops at its armed write call; the
    // child is then continued and waited for again, so a callback that kills it leaves a signalled
    // status.
    if (WIFSTOPPED(run.status)) {
        run.stopped = true;
        if (while_stopped) while_stopped(pid);
        ::kill(pid, SIGCONT);
        ::waitpid(pid, &run.status, 0);
    }
    // The log is read only after the child has ended, so it holds the whole run.
    run.output = testing::ReadBytes(log);
    return run;
}

::testing::AssertionResult MountsOfItsOwn() {
    // Needs privilege; without a namespace of its own the test's mounts would be the machine's.
    if (::unshare(CLONE_NEWNS) != 0) return ::testing::AssertionFailure() << "no mount namespace of the test's own";
    // Making every mount under the root private keeps the tmpfs mounts a test makes from
    // propagating out of its namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return ::testing::AssertionFailure() << "the test's mounts cannot be made its own";
    return ::testing::AssertionSuccess();
}

std::vector<std::string> Boxes(const std::string& output) {
    std::vector<std::string> titles;
    // For each "MSGBOX " the title is the text between the next two double quotes; an occurrence
    // with no pair of quotes after it adds nothing.
    for (size_t at = output.find("MSGBOX "); at != std::string::npos; at = output.find("MSGBOX ", at + 1)) {
        const size_t open = output.find('"', at), close = output.find('"', open + 1);
        if (open != std::string::npos && close != std::string::npos) titles.push_back(output.substr(open + 1, close - open - 1));
    }
    return titles;
}

std::string Shown(const std::vector<std::string>& titles) {
    std::string text;
    for (const std::string& t : titles) text += (text.empty() ? "" : "; ") + t;
    return text;
}

// Only the folder's own entries are looked at, not subfolders; a journal counts when it is a
// unit's, not committed, and writes data.
bool CommitUnderWay(const std::string& folder) {
    for (const auto& e : fs::directory_iterator(folder)) {
        if (!IsJournalName(e.path().filename().string())) continue;
        const ReadJournal read = testing::ReadJournalBytes(testing::ReadBytes(e.path().string()));
        if (read.kind == ReadJournal::Kind::Unit && !read.contents.committed && read.contents.WritesData()) return true;
    }
    return false;
}

void WriteLedgerSetting(const std::string& yard, const std::string& ledger) {
    std::string record = ledger;
    // Pads with spaces to the fixed record length; a longer path is cut to that length by
    // `resize`.
    record.resize(kLedgerFolderRecordLength, ' ');
    std::ofstream(yard + "LEDGRPOS.DAT", std::ios::binary | std::ios::trunc) << record;
}

void PostTickets(const Site& site) {
    const std::string path = site.yard() + "WRPTDFLT.DAT";
    std::string options = testing::ReadBytes(path);
    // Offset of a 32-byte option slot; a shorter file is padded with NULs first so the replacement
    // stays in range, and the slot becomes "1" followed by 31 NULs.
    constexpr size_t kSendToLedger = (6338 - 1) * 32;
    if (options.size() < kSendToLedger + 32) options.resize(kSendToLedger + 32, '\0');
    options.replace(kSendToLedger, 32, std::string("1") + std::string(31, '\0'));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << options;
}

Yards::Yards() {
    std::string pattern = (fs::temp_directory_path() / "corvane-ledger-XXXXXX").string();
    // On failure `root_` stays empty, so the destructor removes nothing.
    if (!::mkdtemp(pattern.data())) {
        error_ = "no temporary folder";
        return;
    }
    root_ = pattern + "/";
    const Site before = Named("before");
    fs::create_directories(before.root);
    RunServer server;
    const ChildRun made = server.Run({MAKEYARD_PATH, before.yard(), "--seed", "1", "--size", "small", "--printer",
                                      "Corvane-WriteFaults"},
                                     "", root_ + "makeyard.out");
    if (made.exit_code != 0) {
        error_ = "makeyard: " + made.output;
        return;
    }
    // Moves the ledger folder makeyard made to "gl/" beside the yard, then names it by its
    // absolute path in LEDGRPOS.DAT.
    fs::rename(LedgerFolder(before.yard()), before.ledger());
    WriteLedgerSetting(before.yard(), before.ledger());
    const std::string bare = root_ + "bare.scn";
    std::ofstream(bare) << "\n";
    // Each program is started once with a one-line script, so what a first start writes is part of
    // the state before; `error_` keeps the last failed start.
    for (const char* program : {"vendorpay", "periodclose"}) {
        const Finished started = RunScenario(program, before.yard(), bare, "");
        if (!WIFEXITED(started.status) || WEXITSTATUS(started.status) != 0) error_ = "a bare start: " + started.output;
    }
}

Yards::~Yards() {
    std::error_code ec;
    if (!root_.empty()) fs::remove_all(root_, ec);
}

// Removes any earlier site of that name first; the ledger folder is copied only when the site uses
// its own, otherwise LEDGRPOS.DAT names the other site's "gl/".
Site Yards::Fresh(const std::string& name, const std::string& ledger_of) const {
    const Site site = Named(name), before = Named("before");
    std::error_code ec;
    fs::remove_all(site.root, ec);
    fs::create_directories(site.root);
    fs::copy(before.yard(), site.yard(), fs::copy_options::recursive);
    if (ledger_of.empty() || ledger_of == name) fs::copy(before.ledger(), site.ledger(), fs::copy_options::recursive);
    WriteLedgerSetting(site.yard(), Named(ledger_of.empty() ? name : ledger_of).ledger());
    return site;
}

// LEDGRPOS.DAT is left out because each site names a different absolute path, which would make
// equal data compare unequal.
FolderState Data(const std::string& folder) {
    FolderState state = DataState(folder);
    state.erase("LEDGRPOS.DAT");
    return state;
}

std::string Differences(const FolderState& now, const FolderState& expected) {
    std::string text;
    for (const auto& [name, bytes] : now)
        if (!expected.count(name)) text += name + " is there; ";
        else if (expected.at(name) != bytes) text += name + " differs; ";
    for (const auto& [name, bytes] : expected)
        if (!now.count(name)) text += name + " is missing; ";
    return text;
}


std::string ScriptOf(const Work& work) { return std::string(CORVANE_SOURCE_DIR) + "/" + work.script; }

// Uses the "clean" site, so each call replaces the previous clean run's folders.
Clean CleanRun(const Yards& yards, const Work& work, const std::function<void(const Site&)>& prepare) {
    const Site site = yards.Fresh("clean");
    if (prepare) prepare(site);
    const Finished run = RunScenario(work.program, site.yard(), ScriptOf(work), "");
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.output;
    return {Data(site.yard()), Data(site.ledger()), WriteCallsIn(run.output)};
}

namespace {

// Whether the work stopped at its n-th write call has its commit under way (and, with
// `ledger_written`, has written the ledger folder's general journal).
bool UnderWayAt(const Yards& yards, const Work& work, int64_t n, bool ledger_written) {
    // The ledger counts as written when its GENJRNL.DAT differs from the "before" copy.
    const std::string journal_before = testing::ReadBytes(yards.Named("before").ledger() + "GENJRNL.DAT");
    const Site site = yards.Fresh("probe");
    bool under_way = false;
    RunScenario(work.program, site.yard(), ScriptOf(work), std::to_string(n) + ":stop", [&] {
        under_way = CommitUnderWay(site.yard()) &&
                    (!ledger_written || testing::ReadBytes(site.ledger() + "GENJRNL.DAT") != journal_before);
    });
    return under_way;
}

}  // namespace

// Scans backward from the last write call over at most 200 calls; for example, with 500 calls it
// tries 500 down to 301 and returns 0 if none has a commit under way.
int64_t CommitPoint(const Yards& yards, const Work& work, int64_t write_calls, bool ledger_written) {
    for (int64_t n = write_calls; n > 0 && n > write_calls - 200; --n)
        if (UnderWayAt(yards, work, n, ledger_written)) return n;
    return 0;
}

std::vector<std::string> JournalMarks(const std::string& folder) {
    std::vector<std::string> marks;
    for (const auto& e : fs::directory_iterator(folder))
        if (IsJournalName(e.path().filename().string())) marks.push_back(testing::ReadBytes(e.path().string()).substr(0, 8));
    return marks;
}

int64_t CommittedPoint(const Yards& yards, const Work& work, int64_t whole, const std::string& part_mark) {
    // Tries only the 8 calls after `whole`; a call qualifies when exactly one data-folder journal
    // starts with "CVJDONE5" and exactly one ledger journal starts with `part_mark`.
    for (int64_t n = whole + 1; n <= whole + 8; ++n) {
        const Site site = yards.Fresh("probe");
        bool committed = false;
        RunScenario(work.program, site.yard(), ScriptOf(work), std::to_string(n) + ":stop", [&] {
            const std::vector<std::string> unit = JournalMarks(site.yard()), part = JournalMarks(site.ledger());
            committed = std::count(unit.begin(), unit.end(), "CVJDONE5") == 1 &&
                        std::count(part.begin(), part.end(), part_mark) == 1;
        });
        if (committed) return n;
    }
    return 0;
}

// Steps back while the previous call still has the ledger journal written; for example, with
// `last` 120, if 119 and 118 pass and 117 does not, the result is 118.
int64_t FirstLedgerWrite(const Yards& yards, const Work& work, int64_t last) {
    int64_t first = last;
    while (first > 1 && UnderWayAt(yards, work, first - 1, true)) --first;
    return first;
}

// Takes the two files the script writes itself from the clean run, where present, and keeps the
// before state for everything else.
FolderState YardBefore(const Yards& yards, const Clean& clean) {
    FolderState before = Data(yards.Named("before").yard());
    for (const char* own : {"WRPTDFLT.DAT", "CLASS.DAT"})
        if (clean.yard.count(own)) before[own] = clean.yard.at(own);
    return before;
}

}  // namespace corvane::faults
