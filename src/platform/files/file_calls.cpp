/*
 * Wraps the POSIX file calls so that each completes whole or fails with errno: loops resume after
 * short transfers and EINTR, and the vectored forms walk their iovec list through Vectored and
 * Advance. WriteFully, CutTo and SyncData ask FileChangeAllowed first, the char-buffer ReadFully
 * the read-fault check. Byte locks are open file description locks on one byte, built by ByteLock.
 */
#include "platform/files/file_calls.h"

#include <fcntl.h>
#include <sys/random.h>
#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/files/write_faults.h"

namespace corvane {

// release() leaves -1, so a released or empty descriptor is not closed here.
Descriptor::~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
}

namespace {

// Past the pieces a call filled or wrote whole, and into the one it did in part.
void Advance(std::vector<iovec>& pieces, size_t& first, size_t done) {
    // Example: lengths 4 and 6 with done 7 empty the first piece, so first becomes 1, and the
    // second keeps 3 bytes from its base plus 3.
    while (done > 0) {
        const size_t n = std::min(done, pieces[first].iov_len);
        pieces[first].iov_base = static_cast<char*>(pieces[first].iov_base) + n;
        pieces[first].iov_len -= n;
        done -= n;
        if (pieces[first].iov_len == 0) ++first;
    }
}

// preadv or pwritev over all the pieces from offset on, as many a call as the system takes,
// until they are done or a call moves nothing (the end of the file): the bytes moved, or -1
// with errno.
ssize_t Vectored(ssize_t (*call)(int, const iovec*, int, off_t), int fd, std::vector<iovec>& pieces,
                 int64_t offset) {
    size_t first = 0;
    ssize_t done = 0;
    while (first < pieces.size()) {
        if (pieces[first].iov_len == 0) {
            ++first;
            continue;
        }
        // At most IOV_MAX pieces a call; the rest go in later turns, at offset plus the bytes
        // already moved.
        const int count = static_cast<int>(std::min<size_t>(pieces.size() - first, IOV_MAX));
        const ssize_t moved = call(fd, pieces.data() + first, count, static_cast<off_t>(offset + done));
        if (moved < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        // Zero moved, the end of the file for a read, returns the count so far, short.
        if (moved == 0) break;
        done += moved;
        Advance(pieces, first, static_cast<size_t>(moved));
    }
    return done;
}

}  // namespace

bool FileChangeAllowed() {
    // A nonzero fault from the seam becomes errno, as a failing system call would leave it.
    if (int fault = CheckWriteFault()) {
        errno = fault;
        return false;
    }
    return true;
}

ssize_t ReadFully(int fd, char* out, size_t n, int64_t offset) {
    if (const int fault = CheckReadFault()) {
        errno = fault;
        return -1;
    }
    size_t done = 0;
    while (done < n) {
        ssize_t got = ::pread(fd, out + done, n - done, static_cast<off_t>(offset + done));
        if (got < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        // At the end of the file the count comes back short: 8 bytes asked at offset 6 of a
        // 10-byte file give 4.
        if (got == 0) break;
        done += static_cast<size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

// pieces comes by value, so Advance moves only this copy's bases and lengths.
ssize_t ReadFully(int fd, std::vector<iovec> pieces, int64_t offset) { return Vectored(::preadv, fd, pieces, offset); }

bool WriteFully(int fd, const char* data, size_t n, int64_t offset) {
    if (!FileChangeAllowed()) return false;
    size_t done = 0;
    while (done < n) {
        ssize_t put = ::pwrite(fd, data + done, n - done, static_cast<off_t>(offset + done));
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(put);
    }
    return true;
}

bool WriteFully(int fd, std::vector<iovec> pieces, int64_t offset) {
    if (!FileChangeAllowed()) return false;
    // Summed before the write, since Vectored empties the copy's lengths as it goes.
    size_t total = 0;
    for (const iovec& piece : pieces) total += piece.iov_len;
    const ssize_t written = Vectored(::pwritev, fd, pieces, offset);
    if (written == static_cast<ssize_t>(total)) return true;
    if (written >= 0) errno = EIO;  // a write that moved nothing
    return false;
}

bool CutTo(int fd, int64_t length) {
    if (!FileChangeAllowed()) return false;
    while (::ftruncate(fd, static_cast<off_t>(length)) != 0)
        if (errno != EINTR) return false;
    return true;
}

bool SyncData(int fd) {
    if (!FileChangeAllowed()) return false;
    while (::fdatasync(fd) != 0) {
        if (errno == EINVAL) return true;
        if (errno != EINTR) return false;
    }
    return true;
}

// Offset 0 and length 0 cover the whole file to its end; the result is not looked at.
void StartWriteback(int fd) { ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE); }

namespace {

struct flock ByteLock(short type, off_t byte) {
    // Zeroed first, since open file description locks need l_pid 0; l_len 1 covers just the one
    // byte.
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = byte;
    fl.l_len = 1;
    return fl;
}

}  // namespace

ByteHolder WhoHolds(int fd, off_t byte) {
    struct flock fl = ByteLock(F_WRLCK, byte);
    // GETLK with a write lock asks what would conflict; l_type comes back F_UNLCK when nothing
    // does, and a lock of this same description never conflicts.
    if (::fcntl(fd, F_OFD_GETLK, &fl) != 0) return ByteHolder::Unknown;
    return fl.l_type != F_UNLCK ? ByteHolder::Other : ByteHolder::None;
}

bool OtherHolds(int fd, off_t byte) { return WhoHolds(fd, byte) != ByteHolder::None; }

bool LockByte(int fd, off_t byte) {
    struct flock fl = ByteLock(F_WRLCK, byte);
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

bool LockByteWithin(int fd, off_t byte, std::chrono::milliseconds wait) {
    const auto give_up = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (LockByte(fd, byte)) return true;
        // Only EAGAIN or EACCES, the byte held elsewhere, is tried again, every 5 ms; a zero wait
        // gives one try.
        if ((errno != EAGAIN && errno != EACCES) || std::chrono::steady_clock::now() >= give_up) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void UnlockByte(int fd, off_t byte) {
    struct flock fl = ByteLock(F_UNLCK, byte);
    ::fcntl(fd, F_OFD_SETLK, &fl);
}

uint64_t RandomBits() {
    uint64_t value = 0;
    // The fallback below is used only when getrandom fails or gives fewer than eight bytes.
    if (::getrandom(&value, sizeof value, 0) == static_cast<ssize_t>(sizeof value)) return value;
    // Without the random source: the time and the process, which differ from workstation to
    // workstation often enough.
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) * 0x9E3779B97F4A7C15ull ^
           static_cast<uint64_t>(::getpid());
}

}  // namespace corvane
