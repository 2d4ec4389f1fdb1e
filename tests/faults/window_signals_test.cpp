// A signal that ends a program from outside (a logout, a shutdown), sent to a program in its real
// window. Such a program has threads that Qt started (its X event queue, its D-Bus connection),
// and the kernel gives a signal sent to the process to any thread that does not block it: a
// SIGTERM during a commit must still wait until the commit is whole, and one sent while no
// commit runs must end the program as before. The real vendormaint on a private X display, a
// clerk adding a vendor by keyboard and saving it with Alt+S, SIGTERM sent by the write-fault
// seam at each write call of the commit.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "faults/fault_harness.h"
#include "faults/program_window.h"
#include "faults/x_display.h"
#include "support/folder_bytes.h"
#include "support/hang_guard.h"

namespace corvane::faults {
namespace {

namespace fs = std::filesystem;

// The keys of the clerk below, as the scenario runner's script.
constexpr const char* kSaveScript = "type txtId NEWV\nanswer OK\nkey Enter\nkeys NEW VENDOR\nclick cmdSave\n";

bool IsJournalFile(const std::string& name) { return fs::path(name).filename().string().rfind("CORVANE-", 0) == 0; }

// The data of a folder, its rollback journals left out (a program ended by a signal leaves its
// cleared journal for the next start to remove).
FolderState DataWithoutJournals(const std::string& folder) { return WithoutJournals(DataState(folder)); }

std::vector<std::string> JournalFiles(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (IsJournalFile(e.path().string())) names.push_back(e.path().string());
    return names;
}

// The names of the threads of process `pid`, its first (the main thread) first.
std::vector<std::string> Threads(pid_t pid) {
    std::vector<std::string> names;
    std::error_code error;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task/";
    for (const auto& task : fs::directory_iterator(tasks, error)) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        if (task.path().filename() == std::to_string(pid)) {
            names.insert(names.begin(), name);
        } else {
            names.push_back(name);
        }
    }
    return names;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& n : names) text += (text.empty() ? "" : ", ") + n;
    return text;
}

// A yard with vendormaint in its folder (a program's data folder is its own folder), and what the
// scenario runner finds of the save on it: the state after one clean save, and the write calls
// of the save's commit (counted from the start of the program).
class WindowYard {
public:
    WindowYard() {
        std::string pattern = (fs::temp_directory_path() / "corvane-window-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            error_ = "cannot create a temporary folder";
            return;
        }
        root_ = pattern + "/";
        script_ = root_ + "save.scn";
        { std::ofstream(script_) << kSaveScript; }
        bare_ = root_ + "bare.scn";
        { std::ofstream(bare_) << "\n"; }
        const std::string yard = Folder("before");
        const ChildRun made = server_.Run({MAKEYARD_PATH, yard, "--seed", "1", "--size", "small"}, "", root_ + "makeyard.out");
        if (made.exit_code != 0) {
            error_ = "makeyard: " + made.output;
            return;
        }
        fs::copy_file(VENDORMAINT_PATH, yard + "vendormaint");
        // What a bare start writes belongs to the state before.
        if (const ChildRun started = Start(yard); started.exit_code != 0) {
            error_ = "a bare start failed:\n" + started.output;
            return;
        }
        before_ = DataState(yard);
        const std::string clean = Fresh("clean");
        const ChildRun run = Runner({"--write-calls", "vendormaint", clean, script_}, "");
        calls_ = WriteCallsIn(run.output);
        if (run.exit_code != 0 || calls_ == 0) {
            error_ = "the clean save by the scenario runner failed:\n" + run.output;
            return;
        }
        saved_ = DataState(clean);
        if (saved_ == before_) error_ = "the clean save wrote nothing";
    }
    ~WindowYard() {
        std::error_code ignored;
        if (!root_.empty()) fs::remove_all(root_, ignored);
    }

    const std::string& error() const { return error_; }
    const FolderState& before() const { return before_; }
    const FolderState& saved() const { return saved_; }

    // A fresh copy of the yard as it was before the save.
    std::string Fresh(const std::string& name) {
        const std::string folder = Folder(name);
        fs::remove_all(folder);
        fs::copy(Folder("before"), folder, fs::copy_options::recursive);
        return folder;
    }

    // A start of the program on `folder` by the scenario runner that does nothing: it undoes
    // what a journal left holds, and shows a message box when it does (which no one answers:
    // the run fails).
    ChildRun Start(const std::string& folder, const std::string& program = "vendormaint") {
        return Runner({program, folder, bare_}, "");
    }
    // The program run by the scenario runner on `folder` with `script` (its text), pressing Enter
    // at every message box and counting its write calls, with the write fault `fault`.
    ChildRun Walk(const std::string& program, const std::string& folder, const std::string& script,
                  const std::string& fault) {
        const std::string path = root_ + program + ".scn";
        { std::ofstream(path) << script; }
        return Runner({"--press-enter", "--write-calls", program, folder, path}, fault);
    }

    // The write calls of the save's commit (counted from the program's start), found with the
    // scenario runner: SIGKILL at one of them leaves the vendor to be undone by the next start
    // (at a call after the commit it stays saved), and SIGTERM leaves it saved, the commit going
    // on to its end (at a call before the commit, the program ends before the save). Looked for
    // from the last write call of the clean save down. Empty, with error() saying so, when none
    // is found.
    std::vector<int64_t> CommitCalls() {
        std::vector<int64_t> commit_calls;
        bool in_commit = false;
        for (int64_t n = calls_; n > 0; --n) {
            if (!in_commit) {
                const std::string killed = Fresh("killed");
                Runner({"vendormaint", killed, script_}, std::to_string(n) + ":kill");
                Start(killed);
                in_commit = DataState(killed) == before_;
                if (!in_commit) continue;
            }
            const std::string termed = Fresh("termed");
            Runner({"vendormaint", termed, script_}, std::to_string(n) + ":term");
            if (DataWithoutJournals(termed) == before_) break;
            commit_calls.insert(commit_calls.begin(), n);
        }
        if (commit_calls.empty()) error_ = "no write call of the commit among the save's " + std::to_string(calls_);
#ifdef CORVANE_FAULT_SPREAD_LIMIT
        // The sanitizer build, whose programs run many times slower: the first, one between and
        // the last.
        if (commit_calls.size() > 3)
            commit_calls = {commit_calls.front(), commit_calls[commit_calls.size() / 2], commit_calls.back()};
#endif
        return commit_calls;
    }

private:
    std::string Folder(const std::string& name) const { return root_ + name + "/"; }

    ChildRun Runner(const std::vector<std::string>& args, const std::string& fault) {
        return server_.Run(args, fault, root_ + "run.out");
    }

    RunServer server_;
    std::string error_;
    std::string root_, script_, bare_;
    FolderState before_, saved_;
    int64_t calls_ = 0;  // of the clean save
};

TEST(WindowSignals, ASigtermDuringTheCommitOfAWindowedProgramEndsItOnceTheSaveIsWhole) {
    WindowYard yard;
    ASSERT_EQ(yard.error(), "");
    const std::vector<int64_t> commit_calls = yard.CommitCalls();
    ASSERT_EQ(yard.error(), "");
    PrivateDisplay display;
    ASSERT_EQ(display.error(), "");
    for (const int64_t n : commit_calls) {
        SCOPED_TRACE("SIGTERM at write call " + std::to_string(n) + ", the commit's being " +
                     std::to_string(commit_calls.front()) + " to " + std::to_string(commit_calls.back()));
        const std::string folder = yard.Fresh("window-" + std::to_string(n));
        ProgramWindow program(display, folder, std::to_string(n) + ":term");
        ASSERT_GT(program.pid(), 0);
        const std::string walked = KeysUpToTheSave(display, program);
        ASSERT_EQ(walked, "");
        // The program has threads of Qt's besides its own (the main one and the one that takes
        // the end signals): one of them would take the signal if they did not block it.
        const std::vector<std::string> threads = Threads(program.pid());
        ASSERT_FALSE(threads.empty()) << "the program is gone";
        const auto qt_threads = std::count_if(threads.begin() + 1, threads.end(),
                                              [](const std::string& name) { return name != "end signals"; });
        ASSERT_GT(qt_threads, 0) << "threads: " << Joined(threads);
        display.Press("s", true);
        int status = 0;
        ASSERT_TRUE(program.WaitForEnd(kWaitSeconds, status)) << "still running after its Save";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM)
            << "ended by " << EndedBy(status) << "\n" << program.Log();
        EXPECT_TRUE(DataWithoutJournals(folder) == yard.saved()) << "the vendor is not saved whole";
        for (const std::string& journal : JournalFiles(folder))
            EXPECT_FALSE(testing::JournalHoldsAUnit(journal)) << journal << " holds work to undo";
        // A new start undoes nothing (a message box saying so would fail it), and removes the
        // cleared journal the program left.
        const ChildRun start = yard.Start(folder);
        EXPECT_EQ(start.exit_code, 0) << start.output;
        EXPECT_TRUE(DataState(folder) == yard.saved()) << "the start after changed the files";
        EXPECT_EQ(Joined(JournalFiles(folder)), "");
    }
}

// Outside a commit, each signal ends the program at once, as its default action does, whether
// the clerk is at the vendor window or at a message box (whose own event loop runs).
TEST(WindowSignals, AnEndSignalOutsideACommitEndsTheProgramAtOnce) {
    struct Case {
        const char* where;
        int signal;
        bool at_a_message_box;
    };
    const Case cases[] = {
        {"SIGTERM at the vendor window", SIGTERM, false},
        {"SIGTERM at a message box", SIGTERM, true},
        {"SIGHUP at a message box", SIGHUP, true},
        {"SIGINT at the vendor window", SIGINT, false},
    };
    WindowYard yard;
    ASSERT_EQ(yard.error(), "");
    PrivateDisplay display;
    ASSERT_EQ(display.error(), "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const std::string folder = yard.Fresh("outside");
        ProgramWindow program(display, folder, "");
        ASSERT_GT(program.pid(), 0);
        ASSERT_TRUE(display.WaitForFocus(program.pid(), kVendorWindow, kWaitSeconds)) << program.Log();
        if (c.at_a_message_box) {
            display.Type("NEWV");
            display.Press("Return");
            ASSERT_TRUE(display.WaitForFocus(program.pid(), kNotOnFile, kWaitSeconds)) << program.Log();
        }
        ::kill(program.pid(), c.signal);
        int status = 0;
        ASSERT_TRUE(program.WaitForEnd(kWaitSeconds, status)) << "still running";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << "ended by " << EndedBy(status);
        EXPECT_TRUE(DataState(folder) == yard.before()) << "the files changed";
    }
}

// A run-time error no error trap takes, in a window's event, ends the program there and then, as
// the original runtime did: the clerk is told the error, and the program ends once the box is
// answered. Here the payment screen's Exit, whose write of the screen's options meets a share
// that is gone: the program ends, where it used to stand doing nothing until its window was
// closed. (Its Exit on a share that is there first, as the state before.)
TEST(WindowSignals, AnErrorNoTrapTakesEndsTheWindowedProgramAtOnce) {
    WindowYard yard;
    ASSERT_EQ(yard.error(), "");
    PrivateDisplay display;
    ASSERT_EQ(display.error(), "");
    const std::string folder = yard.Fresh("untrapped");
    fs::copy_file(VENDORPAY_PATH, folder + "vendorpay");
    FolderState before;
    for (const bool gone : {false, true}) {
        SCOPED_TRACE(gone ? "the share gone" : "the share there");
        ProgramWindow program(display, folder, gone ? "1:gone" : "", "vendorpay");
        ASSERT_GT(program.pid(), 0);
        ASSERT_TRUE(display.WaitForFocus(program.pid(), "PAY COMMODITY VENDORS", kWaitSeconds)) << program.Log();
        display.Press("x", true);
        if (gone) {
            // The box of the error, titled with the program's name.
            ASSERT_TRUE(display.WaitForFocus(program.pid(), "vendorpay", kWaitSeconds))
                << "no box told the error:\n" << program.Log();
            display.Press("Return");
        }
        int status = 0;
        ASSERT_TRUE(program.WaitForEnd(kWaitSeconds, status)) << "still running after its Exit";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == (gone ? 1 : 0))
            << "ended by " << EndedBy(status) << "\n" << program.Log();
        if (!gone) before = DataState(folder);
    }
    EXPECT_TRUE(DataState(folder) == before) << "the files changed";
}

// A payment whose commit fails, the error trap ending the program, in the real window: the files
// its holds created in the ledger folder (its check batch and pointers, which that folder had
// none of) go with the unit, as when the scenario runner ends it, and nothing of the payment is
// on file. The clerk's keys: the voucher, the vendor's ID, the amount, the check number, the
// date as proposed, one ticket and its amount as proposed, and Enter on Ok.
TEST(WindowSignals, APaymentTheErrorTrapEndsInItsWindowLeavesNoFileItsHoldsCreated) {
    constexpr const char* kPaymentWindow = "PAY COMMODITY VENDORS";
    // Each typed (or nothing), then Enter.
    const std::vector<std::string> keys = {"DEMO-1", "KRUEG004", "2549.45", "5001", "", "1001", "", ""};
    std::string script;
    for (const std::string& text : keys) script += (text.empty() ? "" : "keys " + text + "\n") + "key Enter\n";
    WindowYard yard;
    ASSERT_EQ(yard.error(), "");
    const std::string folder = yard.Fresh("trapped");
    fs::copy_file(VENDORPAY_PATH, folder + "vendorpay");
    ASSERT_EQ(yard.Start(folder, "vendorpay").exit_code, 0);
    const FolderState before = DataState(folder);

    // A write call of the commit at which a failure ends the payment by the error trap, found with
    // the scenario runner from the end of a clean payment back.
    const ChildRun clean = yard.Walk("vendorpay", yard.Fresh("probe"), script, "");
    const int64_t calls = WriteCallsIn(clean.output);
    ASSERT_GT(calls, 0) << clean.output;
    int64_t failing = 0;
    for (int64_t n = calls; n > 0 && failing == 0; --n) {
        const ChildRun run = yard.Walk("vendorpay", yard.Fresh("probe"), script, std::to_string(n) + ":fail");
        if (run.output.find("PAYMENT NOT SAVED") != std::string::npos) failing = n;
    }
    ASSERT_GT(failing, 0) << "no write call fails the payment's commit";

    PrivateDisplay display;
    ASSERT_EQ(display.error(), "");
    ProgramWindow program(display, folder, std::to_string(failing) + ":fail", "vendorpay");
    ASSERT_GT(program.pid(), 0);
    ASSERT_TRUE(display.WaitForFocus(program.pid(), kPaymentWindow, kWaitSeconds)) << program.Log();
    for (const std::string& text : keys) {
        display.Type(text);
        display.Press("Return");
    }
    // The error trap's box, then the box that says the payment was not saved: both titled with the
    // program's name or their own, each answered with Enter.
    ASSERT_TRUE(display.WaitForFocus(program.pid(), "vendorpay", kWaitSeconds)) << "no box told the error:\n"
                                                                                << program.Log();
    display.Press("Return");
    ASSERT_TRUE(display.WaitForFocus(program.pid(), "PAYMENT NOT SAVED", kWaitSeconds)) << program.Log();
    display.Press("Return");
    int status = 0;
    ASSERT_TRUE(program.WaitForEnd(kWaitSeconds, status)) << "still running after the error trap";
    EXPECT_TRUE(WIFEXITED(status)) << "ended by " << EndedBy(status) << "\n" << program.Log();
    std::string left;
    const FolderState after = DataState(folder);
    for (const auto& [name, bytes] : after)
        if (!before.count(name)) left += name + " (" + std::to_string(bytes.size()) + " bytes) ";
    EXPECT_EQ(left, "") << "files the payment's holds created are left";
    EXPECT_TRUE(after == before) << "the files changed";
}

}  // namespace
}  // namespace corvane::faults
