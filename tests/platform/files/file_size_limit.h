#pragma once
// Runs a piece of a test in a forked child with a file size limit, so that the limit never
// touches the test process itself.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "support/hang_guard.h"

namespace corvane::testing {

// Runs body in a forked child whose file size limit is limit bytes. Returns the child's exit
// status (what body returned; 102 when it threw), or minus the number of the signal that
// ended it. A child that hangs is ended after kHangGuard (support/hang_guard.h).
inline int RunWithFileSizeLimit(rlim_t limit, const std::function<int()>& body) {
    pid_t pid = ::fork();
    if (pid < 0) return -1000;
    if (pid == 0) {
        ::alarm(static_cast<unsigned>(kHangGuard.count()));
        struct rlimit rl {limit, limit};
        if (::setrlimit(RLIMIT_FSIZE, &rl) != 0) ::_exit(100);
        int code = 101;
        try {
            code = body();
        } catch (...) {
            code = 102;
        }
        ::_exit(code);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
    }
    return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
}

}  // namespace corvane::testing
