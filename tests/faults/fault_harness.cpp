#include "faults/fault_harness.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/files/journal.h"
#include "platform/files/journal_files/journal_file.h"
#include "platform/files/record_file.h"
#include "support/folder_bytes.h"
#include "support/hang_guard.h"

extern char** environ;

namespace corvane::faults {
namespace fs = std::filesystem;

namespace {

// A child that runs longer than this hangs (a clean close of the small yard takes under a second,
// some seconds in the sanitizer build on a busy machine).
constexpr auto kChildTimeLimit = testing::kHangGuard;

// The errors a failed write call meets, in turn from point to point: an I/O error, a full disk,
// a file size limit.
constexpr int kFailErrors[] = {EIO, ENOSPC, EFBIG};

// The files a script saves by a write of their own before the work: the screen and report
// options (WRPTDFLT.DAT) and the Quicken close's class name, which its Ok stores before the
// clerk answers the question (CLASS.DAT; kept when the close is refused or never run).
constexpr const char* kOwnSaves[] = {"WRPTDFLT.DAT", "CLASS.DAT"};

// A run's request to the server: its fields, each ended by a NUL (tools/scenario/serve.h).
std::string Request(const std::vector<std::string>& args, const std::string& fault, const std::string& log) {
    std::string request;
    auto field = [&](const std::string& text) {
        request += text;
        request += '\0';
    };
    field(std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(kChildTimeLimit).count()));
    field(log);
    field(fault);
    field(std::to_string(args.size()));
    for (const auto& a : args) field(a);
    return request;
}

// What a run showed and where its script stopped: its message boxes and errors.
std::string Tail(const std::string& output) {
    std::istringstream in(output);
    std::string line, kept;
    while (std::getline(in, line)) {
        if (line.rfind("MSGBOX", 0) == 0 || line.rfind("ERROR", 0) == 0) kept += "    " + line + "\n";
    }
    return kept;
}

void CopyFolder(const std::string& from, const std::string& to) {
    fs::remove_all(to);
    fs::copy(from, to, fs::copy_options::recursive);
}

}  // namespace

FolderState DataState(const std::string& folder) {
    FolderState state;
    const fs::path root(folder);
    for (auto& [path, bytes] : testing::FolderBytes(folder)) {
        const fs::path name(path);
        if (name.extension() == ".RPT" || name.extension() == ".TMP") continue;
        state[fs::relative(name, root).string()] = std::move(bytes);
    }
    return state;
}

FolderState WithoutJournals(FolderState state) {
    std::erase_if(state, [](const auto& file) {
        const std::string name = fs::path(file.first).filename().string();
        return IsJournalName(name) || IsUnnamedJournalName(name);
    });
    return state;
}

int64_t WriteCallsIn(const std::string& output) {
    const std::string mark = "WRITE CALLS ";
    const size_t at = output.rfind(mark);
    return at == std::string::npos ? 0 : std::atoll(output.c_str() + at + mark.size());
}

RunServer::RunServer() {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        error_ = "cannot make the run server's socket";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 0);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
    char* argv[] = {const_cast<char*>(SCENARIO_PATH), const_cast<char*>("--serve"), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (spawned != 0) {
        ::close(ends[0]);
        error_ = "cannot start the run server " SCENARIO_PATH;
        return;
    }
    pid_ = pid;
    socket_ = ends[0];
}

RunServer::~RunServer() {
    if (socket_ >= 0) ::close(socket_);  // the end of its requests: the server ends
    if (pid_ > 0) {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

ChildRun RunServer::Run(const std::vector<std::string>& args, const std::string& fault, const std::string& log) {
    ChildRun result;
    const std::string request = Request(args, fault, log);
    for (size_t sent = 0; error_.empty() && sent < request.size();) {
        const ssize_t n = ::send(socket_, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) error_ = "the run server is gone";
        sent += n > 0 ? static_cast<size_t>(n) : 0;
    }
    size_t line_end;
    while (error_.empty() && (line_end = answers_.find('\n')) == std::string::npos) {
        char chunk[256];
        const ssize_t n = ::recv(socket_, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) error_ = "the run server ended";
        if (n > 0) answers_.append(chunk, static_cast<size_t>(n));
    }
    if (!error_.empty()) {
        result.output = error_ + " (running " + args.front() + ")";
        return result;
    }
    int status = 0, timed_out = 0;
    std::istringstream(answers_.substr(0, line_end)) >> status >> timed_out;
    answers_.erase(0, line_end + 1);
    result.timed_out = timed_out != 0;
    result.killed = !result.timed_out && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.output = testing::ReadBytes(log);
    ::unlink(log.c_str());
    return result;
}

ChildRun PathHarness::RunProgram(const std::string& program, const std::string& folder, const std::string& script,
                                 const std::string& fault) const {
    const std::string log = folder.substr(0, folder.find_last_not_of('/') + 1) + ".out";
    return server_->Run(program.front() == '/' ? std::vector<std::string>{program, folder, script}
                                               : std::vector<std::string>{"--press-enter", "--write-calls", program,
                                                                          folder, script},
                        fault, log);
}

PathHarness::PathHarness(const WritePath& path)
    : path_(path), server_(std::make_unique<RunServer>()), script_(std::string(CORVANE_SOURCE_DIR) + "/" + path.script) {
    std::string pattern = (fs::temp_directory_path() / "corvane-faults-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        setup_error_ = "cannot create a temporary folder";
        return;
    }
    root_ = pattern;
    // The yard of the program's edition, its printer the fault tests' own queue on the private
    // print server.
    const std::string yard = Folder("before");
    const ChildRun made = server_->Run({MAKEYARD_PATH, yard, "--seed", "1", "--size", "small", "--printer",
                                        "Corvane-WriteFaults", "--ledger", path.journal},
                                       "", root_ + "/makeyard.out");
    if (made.exit_code != 0) {
        setup_error_ = "makeyard: " + made.output;
        return;
    }
    // A bare start first: the option blocks it creates belong to the state before.
    const std::string bare = root_ + "/bare.scn";
    { std::ofstream(bare) << "\n"; }
    ChildRun started = RunProgram(path_.program, yard, bare, "");
    if (started.exit_code != 0) {
        setup_error_ = "a bare start of " + std::string(path_.program) + " failed:\n" + started.output;
        return;
    }
    if (path_.prepare) {
        started = RunProgram(path_.program, yard, std::string(CORVANE_SOURCE_DIR) + "/" + path_.prepare, "");
        if (started.exit_code != 0) {
            setup_error_ = "the yard's preparation failed:\n" + started.output;
            return;
        }
    }
    // What the script saves by a write of its own before the work: the state before holds it
    // already, so that its save changes no byte and a fault between it and the work leaves the
    // state before.
    const std::string clean = Fixture("clean");
    ChildRun first = RunProgram(path_.program, clean, script_, "");
    if (first.exit_code != 0) {
        setup_error_ = "the clean run failed:\n" + first.output;
        return;
    }
    for (const char* saved : kOwnSaves) {
        if (fs::exists(clean + saved)) fs::copy_file(clean + saved, yard + saved, fs::copy_options::overwrite_existing);
    }
    before_ = DataState(yard);
    Fixture("clean");
    first = RunProgram(path_.program, clean, script_, "");
    clean_output_ = first.output;
    one_run_ = DataState(clean);
    RunProgram(path_.program, clean, script_, "");
    two_runs_ = DataState(clean);
    if (one_run_ == before_) {
        setup_error_ = "the clean run wrote nothing";
        return;
    }
    first_step_ = before_;
    if (path_.first_step) {
        Fixture("clean");
        ChildRun step = RunProgram(path_.program, clean, std::string(CORVANE_SOURCE_DIR) + "/" + path_.first_step, "");
        first_step_ = DataState(clean);
        if (step.exit_code != 0 || first_step_ == before_) {
            setup_error_ = "the first step's clean run failed or wrote nothing:\n" + step.output;
            return;
        }
    }

    fs::remove_all(clean);
}

int64_t PathHarness::CountWriteCalls() {
    // What the clean run from the state before counted, when the scenario runner ran it
    // ("WRITE CALLS N" at its end).
    if (const int64_t counted = WriteCallsIn(clean_output_); counted > 0) {
        write_calls_ = counted;
        return write_calls_;
    }
    // Otherwise the highest N at which an armed kill still meets a write call (doubling up,
    // then halving the gap).
    auto meets = [&](int64_t n) {
        const std::string folder = Fixture("count");
        return RunProgram(path_.program, folder, script_, std::to_string(n) + ":kill").killed;
    };
    int64_t low = 0, high = 1;
    while (meets(high)) {
        low = high;
        high *= 2;
    }
    while (high - low > 1) {
        const int64_t mid = (low + high) / 2;
        (meets(mid) ? low : high) = mid;
    }
    fs::remove_all(Folder("count"));
    write_calls_ = low;
    return write_calls_;
}

PathHarness::~PathHarness() {
    std::error_code ignored;
    if (!root_.empty()) fs::remove_all(root_, ignored);
}

std::string PathHarness::Folder(const std::string& name) const { return root_ + "/" + name + "/"; }

std::string PathHarness::Fixture(const std::string& name) const {
    const std::string folder = Folder(name);
    CopyFolder(Folder("before"), folder);
    return folder;
}

std::vector<int64_t> PathHarness::Points() const {
    std::vector<int64_t> points;
    const int64_t all = write_calls_;
    int64_t spread = path_.spread;
#ifdef CORVANE_FAULT_SPREAD_LIMIT
    // The sanitizer build runs every program many times slower: there every path is tried at a
    // small spread of its write calls; the normal build tries them all.
    if (spread <= 0 || spread > CORVANE_FAULT_SPREAD_LIMIT) spread = CORVANE_FAULT_SPREAD_LIMIT;
#endif
    if (spread <= 0 || all <= spread) {
        for (int64_t n = 1; n <= all; ++n) points.push_back(n);
        return points;
    }
    // The first and last few (up to five), and the rest spread evenly between.
    const int64_t ends = std::min<int64_t>(5, spread / 3), between = spread - 2 * ends;
    for (int64_t n = 1; n <= ends; ++n) points.push_back(n);
    for (int64_t i = 1; i <= between; ++i) points.push_back(ends + i * (all - 2 * ends) / (between + 1));
    for (int64_t n = all - ends + 1; n <= all; ++n) points.push_back(n);
    return points;
}

std::string PathHarness::Differences(const FolderState& state, const FolderState& clean) const {
    std::ostringstream out;
    for (const auto& [name, bytes] : state) {
        auto it = clean.find(name);
        if (it == clean.end()) {
            out << "  " << name << " is there (" << bytes.size() << " bytes) and should not be\n";
        } else if (it->second != bytes) {
            size_t at = 0;
            while (at < bytes.size() && at < it->second.size() && bytes[at] == it->second[at]) ++at;
            out << "  " << name << " differs: " << bytes.size() << " bytes against " << it->second.size()
                << ", first at byte " << at << "\n";
        }
    }
    for (const auto& [name, bytes] : clean) {
        if (!state.count(name)) out << "  " << name << " is missing\n";
    }
    return out.str();
}

std::string PathHarness::Check(Fault fault, int64_t n) const {
    const bool kill = fault == Fault::Kill;
    const std::string folder = Fixture(std::string(kill ? "kill-" : "fail-") + std::to_string(n));
    std::string arm = std::to_string(n) + (kill ? ":kill" : ":fail");
    if (!kill) arm += ":" + std::to_string(kFailErrors[n % std::size(kFailErrors)]);
    std::ostringstream why;
    why << path_.name << ", write call " << n << " of " << write_calls_ << " (" << arm << "):\n";

    ChildRun faulted = RunProgram(path_.program, folder, script_, arm);
    std::string report;
    if (faulted.timed_out) report = "the faulted run hung\n";
    if (kill && !faulted.killed) report += "the run was not killed: it made fewer write calls\n";

    // After the fault: the state before, the first step's or one clean run. A killed run may
    // leave what only the next start of a program puts right, so a folder that holds none of them
    // is looked at again after a bare start.
    FolderState after = DataState(folder);
    const auto clean = [&] { return after == before_ || after == first_step_ || after == one_run_; };
    if (!clean()) {
        ChildRun started = RunProgram(path_.program, folder, root_ + "/bare.scn", "");
        after = DataState(folder);
        if (!clean()) {
            report += "after the fault (and a start of the program), neither the state before nor one clean run:\n" +
                      Differences(after, before_) + " against one clean run:\n" + Differences(after, one_run_);
            report += "the faulted run ended:\n" + Tail(faulted.output) + "the start:\n" + Tail(started.output);
        }
    }
    // A failed write that left a program's work undone is told to the clerk (a driver of the
    // tests hands the run-time error to its caller instead).
    const bool through_screens = path_.program[0] != '/';
    if (!kill && through_screens && report.empty() && after != one_run_ &&
        faulted.output.find("MSGBOX") == std::string::npos) {
        report += "the failed write left the work undone without a message to the clerk\n";
    }
    // The same work again: one clean run after the state before or the first step, two after one.
    if (report.empty()) {
        const bool whole = after == one_run_;
        ChildRun again = RunProgram(path_.program, folder, script_, "");
        const FolderState final_state = DataState(folder);
        const FolderState& expected = whole ? two_runs_ : one_run_;
        if (again.timed_out) report += "the run after it hung\n";
        if (final_state != expected) {
            report += std::string("after the work done again, not ") + (whole ? "two clean runs" : "one clean run") +
                      ":\n" + Differences(final_state, expected) + "the faulted run ended:\n" + Tail(faulted.output) +
                      "the run after it ended:\n" + Tail(again.output);
        }
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return report.empty() ? "" : why.str() + report;
}

std::string PathHarness::CheckHeld(const std::string& file) const {
    const std::string folder = Fixture("held");
    FolderState expected = before_;
    expected.emplace(file, "");
    std::string report;
    ChildRun run;
    {
        RecordFile holder(folder + file, 1, Access::ReadWrite, Share::LockReadWrite);
        run = RunProgram(path_.program, folder, script_, "");
    }
    if (run.timed_out) report += "the run hung\n";
    const FolderState after = DataState(folder);
    if (after != expected) report += "written while " + file + " was held:\n" + Differences(after, expected);
    if (run.output.find("MSGBOX") == std::string::npos) report += "no message said why\n";
    if (!report.empty()) report = std::string(path_.name) + ", " + file + " held:\n" + report + Tail(run.output);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return report;
}

}  // namespace corvane::faults
