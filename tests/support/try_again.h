#pragma once
// Work of programs running at once, done as a clerk does it: work refused because another program
// holds a file it needs (run-time error 70, "Permission denied") is tried again, as the clerk told
// so would. On a busy machine another program's save can hold its files longer than a unit waits
// for them (its syncs wait for the disk); the refused work wrote nothing.
#include <chrono>
#include <thread>

#include "platform/runtime/runtime_error.h"
#include "support/hang_guard.h"

namespace corvane::testing {

// Runs `work` until it is not refused; a refusal after kHangGuard, and any other error, is raised.
template <typename Work>
void TryAgainWhileRefused(Work work) {
    const auto give_up = std::chrono::steady_clock::now() + kHangGuard;
    for (;;) {
        try {
            work();
            return;
        } catch (const RuntimeError& e) {
            if (e.number() != err::PermissionDenied || std::chrono::steady_clock::now() > give_up) throw;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace corvane::testing
