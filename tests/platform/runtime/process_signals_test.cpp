// The end signals (SIGTERM, SIGHUP, SIGINT) in a program with a thread it did not start for its
// commit, as a windowed program has Qt's: each case runs in a child process, which the signal
// ends.
#include "platform/runtime/process_signals.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/hang_guard.h"

namespace corvane {
namespace {

// Runs `body` in a child process whose standard output is a pipe; returns what the child wrote
// there and how it ended.
struct Ended {
    std::string said;
    int status = 0;
};

template <typename Body>
Ended InAChild(Body body) {
    int ends[2];
    if (::pipe(ends) != 0) return {"no pipe", -1};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        ::dup2(ends[1], 1);
        body();
        ::_exit(0);
    }
    ::close(ends[1]);
    Ended ended;
    char chunk[64];
    for (ssize_t n; (n = ::read(ends[0], chunk, sizeof chunk)) > 0;) ended.said.append(chunk, static_cast<size_t>(n));
    ::close(ends[0]);
    ::waitpid(child, &ended.status, 0);
    return ended;
}

void Say(const char* what) {
    const ssize_t n = ::write(1, what, std::char_traits<char>::length(what));
    (void)n;
}

// A thread started after the hold, as QApplication starts its own: it blocks nothing of its own.
std::thread AnotherThread() {
    return std::thread([] { std::this_thread::sleep_for(std::chrono::seconds(30)); });
}

bool DiedOf(const Ended& ended, int signal) { return WIFSIGNALED(ended.status) && WTERMSIG(ended.status) == signal; }

TEST(ProcessSignals, AnEndSignalDuringACommitWaitsForItsEndThoughAnotherThreadRuns) {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(::strsignal(signal));
        const Ended ended = InAChild([signal] {
            HoldEndSignals();
            std::thread other = AnotherThread();
            {
                const EndSignalsHeld commit;
                ::kill(::getpid(), signal);
                // Taken by the program's own thread and kept for the commit's end: had that
                // thread ended the program instead, nothing would be said.
                if (WaitForEndSignalsKept(1, testing::kHangGuard) == signal) Say("whole ");
            }
            Say("went on");
            other.detach();
        });
        EXPECT_EQ(ended.said, "whole ");
        EXPECT_TRUE(DiedOf(ended, signal)) << "status " << ended.status;
    }
}

TEST(ProcessSignals, AnEndSignalOutsideACommitEndsTheProgramAtOnce) {
    const Ended ended = InAChild([] {
        HoldEndSignals();
        std::thread other = AnotherThread();
        ::kill(::getpid(), SIGTERM);
        std::this_thread::sleep_for(testing::kHangGuard);  // ended long before
        Say("went on");
        other.detach();
    });
    EXPECT_EQ(ended.said, "");
    EXPECT_TRUE(DiedOf(ended, SIGTERM)) << "status " << ended.status;
}

// A program started with SIGHUP ignored (under nohup) goes on ignoring it, in a commit and out.
// The thread that takes the end signals takes the lowest-numbered one waiting first: had it taken
// SIGHUP at all, it would have ended the program outside the commit or kept SIGHUP in it, before
// the SIGTERM sent after it, which it keeps and which ends the program at the commit's end.
TEST(ProcessSignals, AnEndSignalIgnoredAtTheStartStaysIgnored) {
    const Ended ended = InAChild([] {
        ::signal(SIGHUP, SIG_IGN);
        HoldEndSignals();
        std::thread other = AnotherThread();
        other.detach();
        ::kill(::getpid(), SIGHUP);
        {
            const EndSignalsHeld commit;
            ::kill(::getpid(), SIGHUP);
            ::kill(::getpid(), SIGTERM);
            const int kept = WaitForEndSignalsKept(1, testing::kHangGuard);
            Say(kept == SIGTERM ? "kept SIGTERM" : kept == SIGHUP ? "kept SIGHUP" : "kept none");
        }
        Say(", went on");
    });
    EXPECT_EQ(ended.said, "kept SIGTERM");
    EXPECT_TRUE(DiedOf(ended, SIGTERM)) << "status " << ended.status;
}

// A child made by fork() has none of its parent's threads, the one that takes the signals
// neither: it ends of SIGTERM on its own.
TEST(ProcessSignals, AChildOfAProgramThatHoldsThemEndsOfThemItself) {
    const Ended ended = InAChild([] {
        HoldEndSignals();
        const Ended grandchild = InAChild([] {
            ::kill(::getpid(), SIGTERM);
            std::this_thread::sleep_for(testing::kHangGuard);  // ended long before
            Say("went on");
        });
        Say(DiedOf(grandchild, SIGTERM) ? "ended" : "not ended");
    });
    EXPECT_EQ(ended.said, "ended");
}

}  // namespace
}  // namespace corvane
