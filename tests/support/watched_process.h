#pragma once
// Another program of the test (a child process), watched by what its main thread is blocked in
// (/proc/PID/syscall: the system call and its arguments), so that a test puts two programs in
// order by what one of them is doing (sleeping between its tries of a file another program
// holds, reading its next line) rather than by a sleep. Every wait is a hang guard; the process
// is reaped by the watch once it ends.
#include <signal.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "support/hang_guard.h"

namespace corvane::testing {

class WatchedProcess {
public:
    WatchedProcess() = default;
    explicit WatchedProcess(pid_t pid) : pid_(pid) {}
    ~WatchedProcess() {
        if (running()) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status_, 0);
        }
    }
    WatchedProcess(const WatchedProcess&) = delete;
    WatchedProcess& operator=(const WatchedProcess&) = delete;

    void Watch(pid_t pid) {
        pid_ = pid;
        ended_ = false;
    }
    bool running() const { return pid_ > 0 && !ended_; }
    // Whether it has ended (reaped by the watch then).
    bool HasEnded() { return !running() || Ended(); }

    // Waits until it sleeps (nanosleep, clock_nanosleep); false once it has ended instead.
    bool Sleeps() {
        return Until([](long call, const std::string&) {
#ifdef SYS_nanosleep
            if (call == SYS_nanosleep) return true;
#endif
            return call == SYS_clock_nanosleep;
        });
    }
    // Waits until it reads its standard input with nothing there to read; false once it has
    // ended instead.
    bool ReadsItsInput() {
        return Until([](long call, const std::string& first_argument) { return call == SYS_read && first_argument == "0x0"; });
    }

    // Waits until it stands stopped (SIGSTOP: the write-fault seam's "N:stop"); false once it has
    // ended instead.
    bool Stops() {
        const auto give_up = std::chrono::steady_clock::now() + kHangGuard;
        while (running() && std::chrono::steady_clock::now() < give_up) {
            int status = 0;
            const pid_t got = ::waitpid(pid_, &status, WNOHANG | WUNTRACED);
            if (got == pid_ && WIFSTOPPED(status)) return true;
            if (got == pid_) {
                status_ = status;
                ended_ = true;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return false;
    }
    // Lets a stopped one go on.
    void Continue() {
        if (running()) ::kill(pid_, SIGCONT);
    }

    // Waits for its end (killed at the hang guard) and gives its wait status.
    int End() {
        const auto give_up = std::chrono::steady_clock::now() + kHangGuard;
        while (running() && !Ended()) {
            if (std::chrono::steady_clock::now() > give_up) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status_, 0);
                ended_ = true;
                status_ = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return status_;
    }

private:
    bool Ended() {
        if (::waitpid(pid_, &status_, WNOHANG) != pid_) return false;
        ended_ = true;
        return true;
    }

    template <typename Is>
    bool Until(Is is) {
        const auto give_up = std::chrono::steady_clock::now() + kHangGuard;
        while (running() && !Ended() && std::chrono::steady_clock::now() < give_up) {
            std::ifstream in("/proc/" + std::to_string(pid_) + "/syscall");
            std::string call, first_argument;
            if (in >> call >> first_argument && call != "running" && is(std::stol(call), first_argument)) return true;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return false;
    }

    pid_t pid_ = 0;
    bool ended_ = false;
    int status_ = -1;
};

}  // namespace corvane::testing
