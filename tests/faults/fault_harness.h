#pragma once
// The fault harness: a program's write path, driven end to end by the scenario runner in a
// child process, with its N-th write call failed in the process or the process killed there
// (CORVANE_WRITE_FAULT, platform/files/write_faults.h); then the program started again on the
// same folder and the same work done again. After each, the data folder (the ledger folder
// inside it) must hold one of the clean states: the state before, one clean run of the work
// after it, or two clean runs in a row where the faulted run was whole.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace corvane::faults {

// One write path: the program, the script that walks it (relative to the source tree) on a
// small makeyard yard, and how many of its write calls are tried: every one (0) or about
// `spread` of them (the first and last few and an even spread between). A work whose first
// step is whole on its own (the customer payment's export header, which a refused Save keeps
// too) names a script that stops after that step: its clean state is one the faulted run may
// leave, and the work done again from it gives one clean run. A program named by its path is
// a driver of the tests, run as `PROGRAM DATAFOLDER SCRIPT`, for work no screen reaches; a
// `prepare` script readies the yard for the work (with the program, once, before the state
// before is taken).
struct WritePath {
    const char* name;
    const char* program;
    const char* script;
    int spread = 0;
    const char* first_step = nullptr;
    const char* prepare = nullptr;
    // The yard's general journal (makeyard --ledger): "current" for the ledger edition's
    // programs, "older" (160-byte lines) for the Quicken edition's, as a yard runs one edition.
    const char* journal = "current";
};

enum class Fault { Fail, Kill };

// A data folder's data: every file below it by its path in the folder, with its bytes. Left
// out, as not data: report files (*.RPT: the audit trail ACCTLIST.RPT, the payments register
// ACCPLIST.RPT, the voucher VOUCHER.RPT), which a run keeps when their print failed, and work
// files (*.TMP: the account pop-up's SORT.TMP), written whole at each use before any save. The
// print capture lives outside the folder.
using FolderState = std::map<std::string, std::string>;
FolderState DataState(const std::string& folder);

// The same without the rollback journals in it (named or in the making): a program ended by a
// signal after its commit, or a part undone on its own, leaves one that is no data.
FolderState WithoutJournals(FolderState state);

// The write calls a scenario run counted ("WRITE CALLS N" at the end of what `--write-calls`
// made it print); 0 when it printed none.
int64_t WriteCallsIn(const std::string& output);

// What a child run ended with and printed.
struct ChildRun {
    bool killed = false;  // ended by SIGKILL (the armed kill)
    bool timed_out = false;
    int exit_code = -1;
    std::string output;
};

// The scenario runner serving a harness's runs (`scenario --serve`, tools/scenario/serve.h):
// each run a process forked from a runner whose libraries are loaded once, which is most of a
// short run's time. A hang is killed after a time limit and reported as timed out.
class RunServer {
public:
    RunServer();
    ~RunServer();
    RunServer(const RunServer&) = delete;
    RunServer& operator=(const RunServer&) = delete;

    // One run: the runner's arguments, or a program by its path and its arguments; `fault` is
    // CORVANE_WRITE_FAULT's value ("" for none); the run's output goes to the file `log`.
    ChildRun Run(const std::vector<std::string>& args, const std::string& fault, const std::string& log);

private:
    int pid_ = -1;
    int socket_ = -1;  // the requests out, the answers in
    std::string error_;
    std::string answers_;
};

// One path's fixture and its clean states, made once for the path's cases: a small makeyard
// yard that the program has been started on once (what a bare start writes belongs to the state
// before), one clean run of the script on it, a second clean run after the first, and the
// first step's state where the path has one.
class PathHarness {
public:
    explicit PathHarness(const WritePath& path);
    ~PathHarness();
    PathHarness(const PathHarness&) = delete;
    PathHarness& operator=(const PathHarness&) = delete;

    // Empty when the fixture and the clean runs were made; else what went wrong.
    const std::string& setup_error() const { return setup_error_; }
    // The write calls of one clean run from the state before (as the scenario runner counted
    // them); then the write calls tried: all of them, or the path's spread.
    int64_t CountWriteCalls();
    std::vector<int64_t> Points() const;
    // One point: empty when every state held, else what was found (the files that differ from
    // the clean states, the runs' message boxes and where their scripts stopped).
    std::string Check(Fault fault, int64_t n) const;
    // The work while another workstation holds `file` of the data folder (created empty when the
    // yard has none), every other program locked out of it: empty when the program refused with
    // a message and wrote nothing, else what was found.
    std::string CheckHeld(const std::string& file) const;

    // For tests of one write call's ends: the clean states (none of the work: the state before,
    // or after the first step where the path has one; one clean run), a fresh copy of the state
    // before, and a run of the work, or of a bare start of the program, on such a copy.
    const FolderState& none_of_it() const { return first_step_; }
    const FolderState& one_run() const { return one_run_; }
    std::string FreshCopy(const std::string& name) const { return Fixture(name); }
    ChildRun RunWork(const std::string& folder, const std::string& fault) const {
        return RunProgram(path_.program, folder, script_, fault);
    }
    ChildRun RunStart(const std::string& folder) const {
        return RunProgram(path_.program, folder, root_ + "/bare.scn", "");
    }

private:
    // The scenario runner on `folder` with `script`, pressing Enter on every message box the
    // script does not answer (or the driver named by its path); `fault` as for RunServer::Run.
    ChildRun RunProgram(const std::string& program, const std::string& folder, const std::string& script,
                        const std::string& fault) const;
    std::string Folder(const std::string& name) const;
    std::string Fixture(const std::string& name) const;  // a fresh copy of the state before
    // What the folder's files differ in from a clean state, one line a file.
    std::string Differences(const FolderState& state, const FolderState& clean) const;

    WritePath path_;
    std::unique_ptr<RunServer> server_;
    std::string script_;
    std::string root_;
    std::string setup_error_;
    int64_t write_calls_ = 0;
    std::string clean_output_;
    FolderState before_, one_run_, two_runs_;
    FolderState first_step_;  // the state before when the path names no first step
};

}  // namespace corvane::faults
