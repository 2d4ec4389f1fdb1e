#pragma once
// Another program on the same data folder: a forked process that opens and closes record
// files when told to, so that tests see the sharing rules between real processes. Every wait
// for it is bounded; a child that stops answering fails the test instead of hanging it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/files/record_file.h"
#include "platform/runtime/runtime_error.h"
#include "support/hang_guard.h"

namespace corvane::testing {

class OtherProgram {
public:
    OtherProgram() {
        ::signal(SIGPIPE, SIG_IGN);  // a killed child must not take the test down with it
        int down[2], up[2];
        if (::pipe(down) != 0 || ::pipe(up) != 0) throw std::runtime_error("pipe failed");
        pid_ = ::fork();
        if (pid_ < 0) throw std::runtime_error("fork failed");
        if (pid_ == 0) {
            ::close(down[1]);
            ::close(up[0]);
            Serve(down[0], up[1]);
        }
        ::close(down[0]);
        ::close(up[1]);
        to_child_ = down[1];
        from_child_ = up[0];
    }
    ~OtherProgram() {
        ::close(to_child_);  // the child leaves when its command pipe closes
        if (pid_ > 0) Reap(false);
        ::close(from_child_);
    }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    // Opens a file in the other program and keeps it open: 0 when it opened (its handle is
    // the count of earlier opens), otherwise the run-time error number. A file a third program
    // holds is waited for as a program's open waits for it, or, with kRefuseAtOnce, refused at
    // once: a test of which opens the share modes let in sees the refusal without the wait.
    int Open(const std::string& path, int record_length, Access access, Share share,
             std::chrono::milliseconds wait = kHeldFileWait) {
        Command c{};
        c.op = kOpen;
        c.record_length = record_length;
        c.access = static_cast<int>(access);
        c.share = static_cast<int>(share);
        c.wait_ms = static_cast<int>(wait.count());
        std::strncpy(c.path, path.c_str(), sizeof c.path - 1);
        return Send(c);
    }
    // Closes the open with that handle.
    int Close(int handle) {
        Command c{};
        c.op = kClose;
        c.handle = handle;
        return Send(c);
    }
    // Opens the file (read/write, as a plain open, no share modes) and locks the one byte at
    // offset exclusively, keeping both: 0, or the errno of the failing call.
    int LockByte(const std::string& path, off_t offset) {
        Command c{};
        c.op = kLockByte;
        c.handle = static_cast<int>(offset);
        std::strncpy(c.path, path.c_str(), sizeof c.path - 1);
        return Send(c);
    }
    // Ends the other program without letting it close anything.
    void Kill() {
        ::kill(pid_, SIGKILL);
        Reap(true);
    }

private:
    enum { kOpen = 1, kClose = 2, kLockByte = 3 };
    struct Command {
        int op;
        int record_length;
        int access;
        int share;
        int handle;
        int wait_ms;
        char path[512];
    };

    [[noreturn]] static void Serve(int in, int out) {
        // A child left behind by a test that hung ends when CTest's limit would have ended the test.
        ::alarm(static_cast<unsigned>(2 * kHangGuard.count()));
        std::vector<std::unique_ptr<RecordFile>> files;
        Command c;
        while (::read(in, &c, sizeof c) == static_cast<ssize_t>(sizeof c)) {
            int result = 0;
            try {
                if (c.op == kOpen) {
                    files.push_back(std::make_unique<RecordFile>(c.path, c.record_length,
                                                                 static_cast<Access>(c.access),
                                                                 static_cast<Share>(c.share),
                                                                 std::chrono::milliseconds(c.wait_ms)));
                } else if (c.op == kClose) {
                    files.at(c.handle)->Close();
                } else if (c.op == kLockByte) {
                    const int fd = ::open(c.path, O_RDWR | O_CLOEXEC);
                    struct flock fl {};
                    fl.l_type = F_WRLCK;
                    fl.l_whence = SEEK_SET;
                    fl.l_start = c.handle;
                    fl.l_len = 1;
                    if (fd < 0 || ::fcntl(fd, F_OFD_SETLK, &fl) != 0) result = errno;
                }
            } catch (const RuntimeError& e) {
                result = e.number();
            } catch (...) {
                result = -2;
            }
            if (::write(out, &result, sizeof result) != sizeof result) break;
        }
        ::_exit(0);
    }

    int Send(const Command& c) {
        if (::write(to_child_, &c, sizeof c) != static_cast<ssize_t>(sizeof c)) return -1;
        pollfd p{from_child_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(std::chrono::milliseconds(kHangGuard).count())) != 1) return -1;
        int result = -1;
        if (::read(from_child_, &result, sizeof result) != sizeof result) return -1;
        return result;
    }

    void Reap(bool killed) {
        for (int i = 0; i < 500; ++i) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return;
            }
            ::usleep(10000);
        }
        if (!killed) ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    pid_t pid_ = -1;
    int to_child_ = -1;
    int from_child_ = -1;
};

}  // namespace corvane::testing
