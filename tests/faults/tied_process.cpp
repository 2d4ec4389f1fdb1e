#include "faults/tied_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace corvane::faults {

namespace {

pid_t Start(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& log,
            int pass_fd, const std::string& cwd, bool held) {
    // Everything the child needs is made before the fork: it only calls what is safe there.
    std::vector<char*> args, vars;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const auto& v : env) vars.push_back(const_cast<char*>(v.c_str()));
    vars.push_back(nullptr);
    const char* out = log.empty() ? "/dev/null" : log.c_str();
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);  // the test ended before the line above
    const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int output = ::open(out, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (in < 0 || output < 0) ::_exit(127);
    ::dup2(in, 0);
    ::dup2(output, 1);
    ::dup2(output, 2);
    // The copy is open across the exec whatever the original's flag (dup2 onto itself keeps it).
    if (pass_fd == 3) ::fcntl(3, F_SETFD, 0);
    if (pass_fd >= 0 && pass_fd != 3) ::dup2(pass_fd, 3);
    if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(127);
    // Traced by the test: the system stops it once the new program is loaded (SIGTRAP).
    if (held && ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(127);
    ::execvpe(args[0], args.data(), vars.data());
    ::_exit(127);
}

}  // namespace

pid_t StartTiedProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                       const std::string& log, int pass_fd) {
    return Start(argv, env, log, pass_fd, "", false);
}

pid_t StartHeldProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                       const std::string& log, const std::string& cwd) {
    const pid_t pid = Start(argv, env, log, -1, cwd, true);
    if (pid <= 0) return pid;
    // Held once its program is loaded; one that ended instead (it could not be started) is reaped.
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    if (WIFSTOPPED(status) && WSTOPSIG(status) == SIGTRAP) return pid;
    if (WIFSTOPPED(status)) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    return -1;
}

bool ResumeHeldProcess(pid_t pid) { return ::ptrace(PTRACE_DETACH, pid, nullptr, nullptr) == 0; }

bool RunHeldToSystemCall(pid_t pid, long number) {
    if (::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD) != 0) return false;
    long signal = 0;
    for (;;) {
        if (::ptrace(PTRACE_SYSCALL, pid, nullptr, signal) != 0) return false;
        signal = 0;
        int status = 0;
        if (::waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) return false;
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            signal = WSTOPSIG(status);  // the program's own, passed on
            continue;
        }
        struct __ptrace_syscall_info info {};
        if (::ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof info, &info) <= 0) return false;
        if (info.op == PTRACE_SYSCALL_INFO_ENTRY && static_cast<long>(info.entry.nr) == number) return true;
    }
}

std::vector<std::string> EnvironmentWithout(const std::vector<std::string>& names) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string var = *e;
        bool named = false;
        for (const auto& name : names) named = named || var.rfind(name + "=", 0) == 0;
        if (!named) env.push_back(var);
    }
    return env;
}

}  // namespace corvane::faults
