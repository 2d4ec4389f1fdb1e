#pragma once
// A process a test starts that must not outlive the test: the kernel kills it (SIGKILL) when the
// test's process ends, however it ends (a failed assertion that leaves no destructor to run, a
// time limit, a closed pipe).
#include <sys/types.h>

#include <string>
#include <vector>

namespace corvane::faults {

// Starts `argv` (its first a path, or a name looked up on PATH) with the environment `env`
// ("NAME=VALUE" each), standard input from /dev/null, standard output and error to the file
// `log` (or /dev/null for ""), and `pass_fd`, when not -1, as its descriptor 3. The process's
// number, or -1 when it could not be started.
pid_t StartTiedProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                       const std::string& log, int pass_fd = -1);

// As StartTiedProcess, in the folder `cwd`, and held by the system once its program is loaded,
// before the program does anything, until ResumeHeldProcess: what the test does meanwhile (to the
// program's file, to its folder) comes between its start and its first step. Returns once it is
// held (-1 where it could not be started).
pid_t StartHeldProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                       const std::string& log, const std::string& cwd);
// Lets a process StartHeldProcess holds go on: false where it is not held.
bool ResumeHeldProcess(pid_t pid);
// Lets a held process go on, system call by system call, until its main thread enters a call of
// the number given (SYS_connect, say), where it is held again: false where it ended or was not
// held. Signals the program gets meanwhile are passed on to it.
bool RunHeldToSystemCall(pid_t pid, long number);

// This process's environment, less the variables named (each "NAME").
std::vector<std::string> EnvironmentWithout(const std::vector<std::string>& names);

}  // namespace corvane::faults
