#include "platform/files/write_faults.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>

namespace corvane {
namespace {

struct FaultState {
    std::atomic<int64_t> calls{0};
    std::atomic<int64_t> armed_at{0};  // 0: nothing armed
    std::atomic<int> action{static_cast<int>(WriteFaultAction::None)};
    std::atomic<int> error{5};
    std::atomic<int> read_error{0};
};

FaultState& State() {
    static FaultState* state = [] {
        auto* s = new FaultState;
        // A program started by a fault test is armed through its environment.
        if (const char* setting = std::getenv("CORVANE_WRITE_FAULT"); setting && *setting) {
            std::string text(setting);
            {
                char* end = nullptr;
                long long n = std::strtoll(text.c_str(), &end, 10);
                std::string rest = end ? std::string(end) : std::string();
                if (n > 0 && rest.rfind(":kill", 0) == 0) {
                    s->armed_at = n;
                    s->action = static_cast<int>(WriteFaultAction::Kill);
                } else if (n > 0 && rest.rfind(":stop", 0) == 0) {
                    s->armed_at = n;
                    s->action = static_cast<int>(WriteFaultAction::Stop);
                } else if (n > 0 && rest.rfind(":term", 0) == 0) {
                    s->armed_at = n;
                    s->action = static_cast<int>(WriteFaultAction::Terminate);
                } else if (n > 0 && rest.rfind(":fail", 0) == 0) {
                    s->armed_at = n;
                    s->action = static_cast<int>(WriteFaultAction::Fail);
                    if (rest.size() > 6 && rest[5] == ':') s->error = std::atoi(rest.c_str() + 6);
                }
            }
        }
        return s;
    }();
    return *state;
}

}  // namespace

void ArmWriteFault(int64_t n, WriteFaultAction action, int error) {
    FaultState& s = State();
    s.calls = 0;
    s.error = error;
    s.action = static_cast<int>(action);
    s.armed_at = action == WriteFaultAction::None ? 0 : n;
}

void DisarmWriteFault() {
    FaultState& s = State();
    s.armed_at = 0;
    s.action = static_cast<int>(WriteFaultAction::None);
}

int64_t WriteCalls() { return State().calls.load(); }

void ResetWriteCalls() { State().calls = 0; }

int CheckWriteFault() {
    FaultState& s = State();
    const int64_t call = ++s.calls;
    if (s.armed_at.load() != call) return 0;
    switch (static_cast<WriteFaultAction>(s.action.load())) {
        case WriteFaultAction::Kill:
            ::kill(::getpid(), SIGKILL);
            for (;;) ::pause();
        case WriteFaultAction::Terminate:
            ::kill(::getpid(), SIGTERM);
            return 0;
        case WriteFaultAction::Stop:
            ::kill(::getpid(), SIGSTOP);
            return 0;
        default:
            return s.error.load();
    }
}

void ArmReadFault(int error) { State().read_error = error; }

int CheckReadFault() {
    FaultState& s = State();
    if (s.read_error.load(std::memory_order_relaxed) == 0) return 0;
    return s.read_error.exchange(0);
}

}  // namespace corvane
