// The ledger folder's part of the work of the programs that post to it, where the yard's
// LEDGRPOS.DAT names a ledger folder of its own by an absolute path: a copy of the data folder
// taken while a payment or a close commits and started elsewhere; two data folders whose
// settings name one ledger folder; a LEDGRPOS.DAT changed after a kill. The programs are the real
// ones, driven by the scenario runner in a child process that is stopped or killed at one of its
// write calls in the middle of its commit.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "faults/fault_harness.h"
#include "platform/files/journal.h"
#include "platform/files/journal_layout.h"
#include "platform/files/ledger_folder.h"
#include "support/folder_bytes.h"

extern char** environ;

namespace corvane::faults {
namespace {

namespace fs = std::filesystem;

struct Finished {
    bool stopped = false;  // it met the armed stop
    int status = 0;
    std::string output;
};

// The scenario runner, pressing Enter on every message box, on `folder`; with `fault` "N:stop",
// `while_stopped` is called while the program stands still at its N-th write call, and the
// program then goes on to its end.
Finished RunScenario(const std::string& program, const std::string& folder, const std::string& script,
                     const std::string& fault, const std::function<void()>& while_stopped = {}) {
    const std::string log = folder.substr(0, folder.find_last_not_of('/')) + ".out";
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("CORVANE_WRITE_FAULT=", 0) != 0) env.push_back(*e);
    env.push_back("CORVANE_WRITE_FAULT=" + fault);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args{SCENARIO_PATH, "--press-enter", "--write-calls", program, folder, script};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    Finished run;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        run.status = -1;
        return run;
    }
    posix_spawn_file_actions_destroy(&actions);
    ::waitpid(pid, &run.status, WUNTRACED);
    if (WIFSTOPPED(run.status)) {
        run.stopped = true;
        if (while_stopped) while_stopped();
        ::kill(pid, SIGCONT);
        ::waitpid(pid, &run.status, 0);
    }
    run.output = testing::ReadBytes(log);
    return run;
}

// Whether the folder holds a journal of a unit whose data writes have begun or may begin: its
// last whole record names what the commit writes.
bool CommitUnderWay(const std::string& folder) {
    for (const auto& e : fs::directory_iterator(folder)) {
        if (!IsJournalName(e.path().filename().string())) continue;
        const std::string bytes = testing::ReadBytes(e.path().string());
        ReadJournal read;
        ReadJournalRecords(
            [&](int64_t offset, size_t n, std::string& out) {
                out = offset < static_cast<int64_t>(bytes.size()) ? bytes.substr(static_cast<size_t>(offset), n) : "";
                return true;
            },
            read);
        if (read.kind == ReadJournal::Kind::Unit && !read.contents.committed && read.contents.WritesData()) return true;
    }
    return false;
}

void WriteLedgerSetting(const std::string& yard, const std::string& ledger) {
    std::string record = ledger;
    record.resize(kLedgerFolderRecordLength, ' ');
    std::ofstream(yard + "LEDGRPOS.DAT", std::ios::binary | std::ios::trunc) << record;
}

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
    Yards() {
        std::string pattern = (fs::temp_directory_path() / "corvane-ledger-XXXXXX").string();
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
        fs::rename(LedgerFolder(before.yard()), before.ledger());
        WriteLedgerSetting(before.yard(), before.ledger());
        const std::string bare = root_ + "bare.scn";
        std::ofstream(bare) << "\n";
        for (const char* program : {"vendorpay", "periodclose"}) {
            const Finished started = RunScenario(program, before.yard(), bare, "");
            if (!WIFEXITED(started.status) || WEXITSTATUS(started.status) != 0) error_ = "a bare start: " + started.output;
        }
    }
    ~Yards() {
        std::error_code ec;
        if (!root_.empty()) fs::remove_all(root_, ec);
    }
    const std::string& error() const { return error_; }
    std::string Bare() const { return root_ + "bare.scn"; }

    Site Named(const std::string& name) const { return {root_ + name + "/"}; }
    // A fresh copy of the yard before the work, at `name`; its ledger folder `ledger_of` names
    // (its own by default: another site's to share one).
    Site Fresh(const std::string& name, const std::string& ledger_of = "") const {
        const Site site = Named(name), before = Named("before");
        std::error_code ec;
        fs::remove_all(site.root, ec);
        fs::create_directories(site.root);
        fs::copy(before.yard(), site.yard(), fs::copy_options::recursive);
        if (ledger_of.empty() || ledger_of == name) fs::copy(before.ledger(), site.ledger(), fs::copy_options::recursive);
        WriteLedgerSetting(site.yard(), Named(ledger_of.empty() ? name : ledger_of).ledger());
        return site;
    }

private:
    std::string root_;
    std::string error_;
};

const char kBackup[] = "the backup";

// The data of a site's folders, without the setting that names the ledger folder (each site
// names its own).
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

#define EXPECT_STATE(now, expected) EXPECT_TRUE((now) == (expected)) << Differences((now), (expected))

struct Work {
    const char* program;
    const char* script;
};
const Work kPayment{"vendorpay", "tools/demo/vendorpay.scn"};
const Work kClose{"periodclose", "tools/demo/periodclose.scn"};

std::string ScriptOf(const Work& work) { return std::string(CORVANE_SOURCE_DIR) + "/" + work.script; }

// The work done on a fresh site, whole: the data folder and the ledger folder after it.
struct Clean {
    FolderState yard, ledger;
    int64_t write_calls = 0;
};

Clean CleanRun(const Yards& yards, const Work& work) {
    const Site site = yards.Fresh("clean");
    const Finished run = RunScenario(work.program, site.yard(), ScriptOf(work), "");
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.output;
    return {Data(site.yard()), Data(site.ledger()), WriteCallsIn(run.output)};
}

// A write call of the work at which its commit is under way: the data folder's journal names
// what it writes (and, with `ledger_written`, the ledger folder's general journal is written
// already). Tried from the end of the work back, as a commit is its last writes.
int64_t CommitPoint(const Yards& yards, const Work& work, int64_t write_calls, bool ledger_written = false) {
    const std::string journal_before = testing::ReadBytes(yards.Named("before").ledger() + "GENJRNL.DAT");
    for (int64_t n = write_calls; n > 0 && n > write_calls - 200; --n) {
        const Site site = yards.Fresh("probe");
        bool under_way = false;
        RunScenario(work.program, site.yard(), ScriptOf(work), std::to_string(n) + ":stop", [&] {
            under_way = CommitUnderWay(site.yard()) &&
                        (!ledger_written || testing::ReadBytes(site.ledger() + "GENJRNL.DAT") != journal_before);
        });
        if (under_way) return n;
    }
    return 0;
}

class LedgerFolderOfItsOwn : public ::testing::Test {
protected:
    static void SetUpTestSuite() { yards_ = new Yards; }
    static void TearDownTestSuite() {
        delete yards_;
        yards_ = nullptr;
    }
    static Yards* yards_;
};
Yards* LedgerFolderOfItsOwn::yards_ = nullptr;

// A nightly backup or a copy made to look something up, taken while the work commits, is
// started elsewhere later: its start undoes its own copy of the data folder and leaves the live
// ledger folder, which it does not hold, and the live data folder as the finished work left
// them.
TEST_F(LedgerFolderOfItsOwn, ACopyTakenDuringTheCommitLeavesTheLiveFoldersAlone) {
    ASSERT_EQ(yards_->error(), "");
    const FolderState before = Data(yards_->Named("before").yard());
    for (const Work& work : {kPayment, kClose}) {
        SCOPED_TRACE(work.program);
        const Clean clean = CleanRun(*yards_, work);
        ASSERT_GT(clean.write_calls, 0);
        const int64_t n = CommitPoint(*yards_, work, clean.write_calls);
        ASSERT_GT(n, 0) << "no write call finds the commit under way";

        const Site live = yards_->Fresh("live");
        const Site copy = yards_->Named(kBackup);
        const Finished run = RunScenario(work.program, live.yard(), ScriptOf(work), std::to_string(n) + ":stop", [&] {
            std::error_code ec;
            fs::remove_all(copy.root, ec);
            fs::create_directories(copy.root);
            fs::copy(live.yard(), copy.yard(), fs::copy_options::recursive);
        });
        ASSERT_TRUE(run.stopped);
        ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.output;
        EXPECT_STATE(Data(live.yard()), clean.yard);
        EXPECT_STATE(Data(live.ledger()), clean.ledger);

        // The copy, started: its settings still name the live ledger folder.
        const Finished started = RunScenario(work.program, copy.yard(), yards_->Bare(), "");
        EXPECT_NE(started.output.find("WORK UNDONE"), std::string::npos) << started.output;
        EXPECT_STATE(Data(live.yard()), clean.yard);
        EXPECT_STATE(Data(live.ledger()), clean.ledger);
        // The copy as it was before the work, but for what the script saved by a write of its
        // own before the work (the report's default printer).
        FolderState copy_before = before;
        for (const char* own : {"WRPTDFLT.DAT", "CLASS.DAT"})
            if (clean.yard.count(own)) copy_before[own] = clean.yard.at(own);
        EXPECT_STATE(Data(copy.yard()), copy_before);
    }
}

// Killed at any write call of the work, then started again: the data folder and the ledger
// folder beside it hold together the state before or one whole run, never one without the
// other. The payment at every write call; the close, far longer, at a spread of them.
TEST_F(LedgerFolderOfItsOwn, AKillAtAnyWriteCallLeavesBothFoldersBeforeOrAfterTogether) {
    ASSERT_EQ(yards_->error(), "");
    const FolderState before = Data(yards_->Named("before").yard());
    const FolderState ledger_before = Data(yards_->Named("before").ledger());
    for (auto [work, points] : {std::pair{kPayment, 0}, std::pair{kClose, 12}}) {
        SCOPED_TRACE(work.program);
#ifdef CORVANE_FAULT_SPREAD_LIMIT
        // The sanitizer build runs every program many times slower: a few points only.
        points = CORVANE_FAULT_SPREAD_LIMIT;
#endif
        const Clean clean = CleanRun(*yards_, work);
        ASSERT_GT(clean.write_calls, 0);
        FolderState yard_before = before;
        for (const char* own : {"WRPTDFLT.DAT", "CLASS.DAT"})
            if (clean.yard.count(own)) yard_before[own] = clean.yard.at(own);
        const int64_t step = points == 0 ? 1 : std::max<int64_t>(1, clean.write_calls / points);
        for (int64_t n = 1; n <= clean.write_calls; n += step) {
            SCOPED_TRACE("write call " + std::to_string(n));
            const Site site = yards_->Fresh("killed");
            const Finished killed = RunScenario(work.program, site.yard(), ScriptOf(work), std::to_string(n) + ":kill");
            ASSERT_TRUE(WIFSIGNALED(killed.status)) << killed.output;
            RunScenario(work.program, site.yard(), yards_->Bare(), "");
            const FolderState yard = Data(site.yard()), ledger = Data(site.ledger());
            const bool was_before = (yard == before || yard == yard_before) && ledger == ledger_before;
            const bool was_after = yard == clean.yard && ledger == clean.ledger;
            EXPECT_TRUE(was_before || was_after)
                << "the data folder against the state before: " << Differences(yard, yard_before)
                << "\nagainst one run: " << Differences(yard, clean.yard)
                << "\nthe ledger folder against the state before: " << Differences(ledger, ledger_before)
                << "\nagainst one run: " << Differences(ledger, clean.ledger);
        }
    }
}

// Two yards whose settings name one ledger folder: a payment of the first killed in its commit,
// then a payment of the second, then the first started again. The second's payment meets the
// first's ledger part and undoes it before it writes; the first's start undoes the rest. The
// ledger holds the second's payment once, and nothing of the first's.
TEST_F(LedgerFolderOfItsOwn, TwoYardsOnOneLedgerFolderLoseNothingEitherWasToldSaved) {
    ASSERT_EQ(yards_->error(), "");
    const FolderState before = Data(yards_->Named("before").yard());
    const Clean clean = CleanRun(*yards_, kPayment);
    const int64_t n = CommitPoint(*yards_, kPayment, clean.write_calls, true);
    ASSERT_GT(n, 0);

    const Site first = yards_->Fresh("first");
    const Site second = yards_->Fresh("second", "first");
    const Finished killed = RunScenario(kPayment.program, first.yard(), ScriptOf(kPayment), std::to_string(n) + ":kill");
    ASSERT_TRUE(WIFSIGNALED(killed.status)) << killed.output;

    const Finished paid = RunScenario(kPayment.program, second.yard(), ScriptOf(kPayment), "");
    ASSERT_TRUE(WIFEXITED(paid.status) && WEXITSTATUS(paid.status) == 0) << paid.output;
    EXPECT_STATE(Data(second.yard()), clean.yard);
    // The first's ledger part stays, undone, for the first's start to remove.
    EXPECT_STATE(WithoutJournals(Data(first.ledger())), clean.ledger) << "the second's payment, once";

    const Finished started = RunScenario(kPayment.program, first.yard(), yards_->Bare(), "");
    EXPECT_NE(started.output.find("WORK UNDONE"), std::string::npos) << started.output;
    EXPECT_EQ(started.output.find("WORK UNDONE IN PART"), std::string::npos) << started.output;
    EXPECT_STATE(Data(first.yard()), before);
    EXPECT_STATE(Data(first.ledger()), clean.ledger);
    EXPECT_STATE(Data(second.yard()), clean.yard);
}

// A payment killed in its commit, then the yard's settings changed to name another ledger folder
// before a program starts again: the ledger part is undone in the folder it was written in, and
// the payment entered again goes to the new one, once.
TEST_F(LedgerFolderOfItsOwn, ALedgerFolderSettingChangedAfterAKillUndoesTheFolderWritten) {
    ASSERT_EQ(yards_->error(), "");
    const FolderState before = Data(yards_->Named("before").yard());
    const FolderState ledger_before = Data(yards_->Named("before").ledger());
    const Clean clean = CleanRun(*yards_, kPayment);
    const int64_t n = CommitPoint(*yards_, kPayment, clean.write_calls, true);
    ASSERT_GT(n, 0);

    const Site site = yards_->Fresh("moved");
    const Finished killed = RunScenario(kPayment.program, site.yard(), ScriptOf(kPayment), std::to_string(n) + ":kill");
    ASSERT_TRUE(WIFSIGNALED(killed.status)) << killed.output;
    const std::string other = site.root + "gl2/";
    fs::copy(yards_->Named("before").ledger(), other, fs::copy_options::recursive);
    WriteLedgerSetting(site.yard(), other);

    const Finished started = RunScenario(kPayment.program, site.yard(), yards_->Bare(), "");
    EXPECT_NE(started.output.find("WORK UNDONE"), std::string::npos) << started.output;
    EXPECT_EQ(started.output.find("WORK UNDONE IN PART"), std::string::npos) << started.output;
    EXPECT_STATE(Data(site.yard()), before);
    EXPECT_STATE(Data(site.ledger()), ledger_before) << "the folder the payment wrote, as it was";
    EXPECT_STATE(Data(other), ledger_before);

    const Finished again = RunScenario(kPayment.program, site.yard(), ScriptOf(kPayment), "");
    ASSERT_TRUE(WIFEXITED(again.status) && WEXITSTATUS(again.status) == 0) << again.output;
    EXPECT_STATE(Data(site.yard()), clean.yard);
    EXPECT_STATE(Data(other), clean.ledger);
    EXPECT_STATE(Data(site.ledger()), ledger_before);
}

}  // namespace
}  // namespace corvane::faults
