/*
 * Reads requests of NUL-ended fields from standard input, runs each in a forked process and
 * answers each with one line holding the run's wait status and whether it was killed for its time.
 * Fields keeps input across reads; ServeRuns takes the four header fields, then COUNT arguments,
 * and forks. The child goes to StartRun, which sends its output to the log, sets or clears the
 * fault variable, and then starts the runner or another program. The parent waits in WaitForRun.
 * Runs go one at a time: the next request is read only after the answer is written.
 */
#include "serve.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace corvane {
namespace {

// The requests' fields, read from standard input.
class Fields {
public:
    // The next field; false at the end of the input.
    bool Next(std::string& field) {
        for (;;) {
            // A field is whole only once its NUL has arrived; start_ then moves past it.
            if (const size_t end = buffer_.find('\0', start_); end != std::string::npos) {
                field.assign(buffer_, start_, end - start_);
                start_ = end + 1;
                return true;
            }
            // Drops the fields already taken, so the buffer keeps only an unfinished field.
            buffer_.erase(0, start_);
            start_ = 0;
            char chunk[4096];
            const ssize_t n = ::read(0, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            // At end of input or on a read error, an unfinished last field is lost.
            if (n <= 0) return false;
            buffer_.append(chunk, static_cast<size_t>(n));
        }
    }

private:
    std::string buffer_;
    size_t start_ = 0;
};

bool Answer(const std::string& line) {
    // write may take fewer bytes than asked, so it is called until the whole line is written.
    for (size_t done = 0; done < line.size();) {
        const ssize_t n = ::write(1, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The forked process: its output to the log, its fault armed, then the runner (or the program
// named by its path, started in its place).
[[noreturn]] void StartRun(int (*run)(int, char**), const std::string& log_path, const std::string& fault,
                           std::vector<std::string>& args) {
    const int log = ::open(log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int nothing = ::open("/dev/null", O_RDONLY);
    if (log < 0 || nothing < 0) ::_exit(127);
    ::dup2(nothing, 0);
    ::dup2(log, 1);
    ::dup2(log, 2);
    ::close(log);
    ::close(nothing);
    if (fault.empty()) {
        ::unsetenv("CORVANE_WRITE_FAULT");
    } else {
        ::setenv("CORVANE_WRITE_FAULT", fault.c_str(), 1);
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Here args[0] is self, so the started program gets argv from args[1] on. When the exec fails,
    // the child ends with 127.
    if (args[1].front() == '/') {
        ::execv(argv[1], argv.data() + 1);
        ::_exit(127);
    }
    // The runner's result ends the child here, so the child never goes back into the server's
    // loop.
    std::exit(run(static_cast<int>(args.size()), argv.data()));
}

// Waits for the run up to its limit, killing it there; true when it was killed for its time.
bool WaitForRun(pid_t pid, int limit_ms, int& status) {
    bool timed_out = false;
    // When pidfd_open fails, no limit applies and waitpid below waits for as long as the run
    // takes.
    const int ended = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (ended >= 0) {
        pollfd watch{ended, POLLIN, 0};
        int ready;
        while ((ready = ::poll(&watch, 1, limit_ms)) < 0 && errno == EINTR) {
        }
        // poll returns 0 only when the limit passed while the child still ran; a negative limit
        // waits without end.
        timed_out = ready == 0;
        ::close(ended);
    }
    if (timed_out) ::kill(pid, SIGKILL);
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return timed_out;
}

}  // namespace

int ServeRuns(int (*run)(int, char**), const char* self) {
    Fields fields;
    std::string limit, log, fault, count;
    while (fields.Next(limit) && fields.Next(log) && fields.Next(fault) && fields.Next(count)) {
        std::vector<std::string> args{self};
        // COUNT "3" reads three more fields, so args.size() is 4; a COUNT that is not a number
        // reads none, and the check below returns 2.
        const long n = std::strtol(count.c_str(), nullptr, 10);
        for (long i = 0; i < n; ++i) {
            if (!fields.Next(args.emplace_back())) return 0;
        }
        if (args.size() < 2 || args[1].empty()) return 2;
        const pid_t pid = ::fork();
        if (pid < 0) return 1;
        if (pid == 0) StartRun(run, log, fault, args);
        int status = 0;
        // An unreadable limit gives 0, so a run that has not already ended is killed at once.
        const bool timed_out = WaitForRun(pid, std::atoi(limit.c_str()), status);
        if (!Answer(std::to_string(status) + " " + (timed_out ? "1" : "0") + "\n")) return 1;
    }
    return 0;
}

}  // namespace corvane
