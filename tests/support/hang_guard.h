#pragma once
// How long a test waits for one thing it cannot go on without (another program's answer or its
// end, a job through the print queue, a window) before it calls it hung and fails. Not a speed
// check: only a hang reaches it. On a machine busy with other builds, its processors and its disk
// both, every such wait of the suite has stayed far below it, in the sanitizer build too; CTest's
// limit on a whole test (scripts/test.sh: 30 minutes) is above it, so that a hung wait fails with
// its own message rather than as a test that timed out.
#include <chrono>

namespace corvane::testing {

inline constexpr std::chrono::seconds kHangGuard{300};

}  // namespace corvane::testing
