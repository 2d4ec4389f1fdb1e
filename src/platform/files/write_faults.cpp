/*
 * Keeps one process-wide fault state, built on first use and armed from the CORVANE_WRITE_FAULT
 * environment variable when it is set, holding a write-call counter, two fault points and a
 * one-shot read error. CheckWriteFault bumps the shared counter and compares the new count with
 * each point in turn; the first point that matches decides what happens to that call.
 * ArmWriteFault zeroes the counter and clears the second point, so ArmSecondWriteFault has to
 * follow it to share its count. CheckReadFault consumes the armed read error, so only one read
 * fails.
 */
#include "platform/files/write_faults.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>

namespace corvane {
namespace {

// One armed write call (0: nothing armed) and what happens there.
struct FaultPoint {
    std::atomic<int64_t> at{0};
    std::atomic<int> action{static_cast<int>(WriteFaultAction::None)};
    std::atomic<int> error{5};

    // With None the point stores 0 in at, whatever n is, and CheckWriteFault skips any point whose
    // at is 0; the errno and the action are stored before at.
    void Arm(int64_t n, WriteFaultAction what, int errno_value) {
        error = errno_value;
        action = static_cast<int>(what);
        at = what == WriteFaultAction::None ? 0 : n;
    }
};

struct FaultState {
    std::atomic<int64_t> calls{0};
    // Checked in index order, so when both points match the same call, the first one decides.
    FaultPoint points[2];
    std::atomic<int> read_error{0};
};

// "N:kill", "N:term", "N:stop", "N:fail[:ERRNO]" or "N:gone[:ERRNO]" into the point.
void ArmFromText(FaultPoint& point, const std::string& text) {
    char* end = nullptr;
    // The leading count, then the rest: "12:fail:28" gives n 12 and rest ":fail:28".
    const long long n = std::strtoll(text.c_str(), &end, 10);
    const std::string rest = end ? std::string(end) : std::string();
    // A missing, zero or negative count leaves the point as it was.
    if (n <= 0) return;
    struct Named {
        const char* word;
        WriteFaultAction action;
    };
    static const Named kNamed[] = {{":kill", WriteFaultAction::Kill},
                                   {":stop", WriteFaultAction::Stop},
                                   {":term", WriteFaultAction::Terminate},
                                   {":fail", WriteFaultAction::Fail},
                                   {":gone", WriteFaultAction::Gone}};
    for (const Named& named : kNamed) {
        const std::string word = named.word;
        // A prefix test: rest must start with the word; text matching no word leaves the point
        // unarmed.
        if (rest.rfind(word, 0) != 0) continue;
        int error = 5;
        // For ":fail:28" the word ":fail" has 5 characters, rest has 8 (more than 6) and rest[5]
        // is ':', so atoi reads "28"; a bare ":fail" keeps 5.
        if (rest.size() > word.size() + 1 && rest[word.size()] == ':') error = std::atoi(rest.c_str() + word.size() + 1);
        point.Arm(n, named.action, error);
        return;
    }
}

FaultState& State() {
    static FaultState* state = [] {
        auto* s = new FaultState;
        // A program started by a fault test is armed through its environment.
        if (const char* setting = std::getenv("CORVANE_WRITE_FAULT"); setting && *setting) {
            const std::string text(setting);
            // Only the first comma splits: "12:fail,15:gone" arms point 0 with "12:fail" and point
            // 1 with "15:gone"; with no comma, substr takes the whole text.
            const size_t comma = text.find(',');
            ArmFromText(s->points[0], text.substr(0, comma));
            if (comma != std::string::npos) ArmFromText(s->points[1], text.substr(comma + 1));
        }
        return s;
    }();
    return *state;
}

}  // namespace

void ArmWriteFault(int64_t n, WriteFaultAction action, int error) {
    FaultState& s = State();
    s.calls = 0;
    s.points[1].Arm(0, WriteFaultAction::None, 5);
    s.points[0].Arm(n, action, error);
}

void ArmSecondWriteFault(int64_t n, WriteFaultAction action, int error) { State().points[1].Arm(n, action, error); }

void DisarmWriteFault() {
    for (FaultPoint& point : State().points) point.Arm(0, WriteFaultAction::None, 5);
}

int64_t WriteCalls() { return State().calls.load(); }

void ResetWriteCalls() { State().calls = 0; }

int CheckWriteFault() {
    FaultState& s = State();
    // The first call after a reset counts as 1, matching the 1-based n of ArmWriteFault.
    const int64_t call = ++s.calls;
    for (FaultPoint& point : s.points) {
        const int64_t at = point.at.load();
        if (at == 0 || call < at) continue;
        const auto action = static_cast<WriteFaultAction>(point.action.load());
        // Past its armed call only Gone keeps firing: Gone at 3 fails calls 3, 4, 5 and on, while
        // Fail at 3 fails call 3 alone.
        if (call > at && action != WriteFaultAction::Gone) continue;
        switch (action) {
            case WriteFaultAction::Kill:
                ::kill(::getpid(), SIGKILL);
                // Waits for the SIGKILL to land, so this case never returns.
                for (;;) ::pause();
            case WriteFaultAction::Terminate:
                ::kill(::getpid(), SIGTERM);
                // The call goes on after the signal is sent.
                return 0;
            case WriteFaultAction::Stop:
                ::kill(::getpid(), SIGSTOP);
                return 0;
            // Fail and Gone end here with the armed errno.
            default:
                return point.error.load();
        }
    }
    return 0;
}

void ArmReadFault(int error) { State().read_error = error; }

int CheckReadFault() {
    FaultState& s = State();
    // exchange(0) returns the armed errno and disarms it in one step, so the next read goes on.
    if (s.read_error.load(std::memory_order_relaxed) == 0) return 0;
    return s.read_error.exchange(0);
}

}  // namespace corvane
