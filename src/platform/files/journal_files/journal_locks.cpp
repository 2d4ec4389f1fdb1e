/*
 * Wraps one-byte open-file-description write locks: testing whether another description holds a
 * byte, taking it without waiting, taking it with retries until a deadline, and letting it go.
 */
#include "platform/files/journal_files/journal_locks.h"

#include <fcntl.h>

#include <cerrno>
#include <thread>

namespace corvane {
namespace {

struct flock ByteLock(short type, off_t byte) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = byte;
    fl.l_len = 1;
    return fl;
}

}  // namespace

bool OtherHolds(int fd, off_t byte) {
    struct flock fl = ByteLock(F_WRLCK, byte);
    // A failed query counts as held.
    if (::fcntl(fd, F_OFD_GETLK, &fl) != 0) return true;
    return fl.l_type != F_UNLCK;
}

bool LockByte(int fd, off_t byte) {
    struct flock fl = ByteLock(F_WRLCK, byte);
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

bool LockByteWithin(int fd, off_t byte, std::chrono::milliseconds wait) {
    const auto give_up = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (LockByte(fd, byte)) return true;
        // Only a conflicting lock (EAGAIN or EACCES) is retried, every 5 ms; other errors fail at
        // once, and even a zero wait makes one try.
        if ((errno != EAGAIN && errno != EACCES) || std::chrono::steady_clock::now() >= give_up) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void UnlockByte(int fd, off_t byte) {
    struct flock fl = ByteLock(F_UNLCK, byte);
    ::fcntl(fd, F_OFD_SETLK, &fl);
}

}  // namespace corvane
