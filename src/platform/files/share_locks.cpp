#include "platform/files/share_locks.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "platform/files/file_errors.h"
#include "platform/files/folder_paths.h"
#include "platform/files/held_folders.h"
#include "platform/files/journal_files/folder_time.h"
#include "platform/files/shared_file.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {

// The four share bytes, in the order of their offsets from kShareLockBase.
enum ShareByte { kOpenRead = 0, kDenyWrite = 1, kDenyRead = 2, kOpenWrite = 3, kShareBytes = 4 };
inline constexpr off_t kGateByte = kShareLockBase + 4;


namespace {

void GiveBackEveryByte(int fd);

// The program's last open of the file closed: every byte it locked given back, then the lock
// descriptor closed and its entry forgotten.
void Drop(SharedFile* file) {
    while (!file->locked_bytes.empty()) UnlockByte(file, file->locked_bytes.back());
    GiveBackEveryByte(file->fd);
    RemoveSharedFile(file);
}

// The bytes an open holds, as a mask over ShareByte.
unsigned Bytes(const ShareClaim& c) {
    return (c.read ? 1u << kOpenRead : 0) | (c.write ? 1u << kOpenWrite : 0) |
           (c.deny_read ? 1u << kDenyRead : 0) | (c.deny_write ? 1u << kDenyWrite : 0);
}

// The bytes another program must not hold for this open to go ahead.
unsigned Forbidden(const ShareClaim& c) {
    return (c.read ? 1u << kDenyRead : 0) | (c.write ? 1u << kDenyWrite : 0) |
           (c.deny_read ? 1u << kOpenRead : 0) | (c.deny_write ? 1u << kOpenWrite : 0);
}

struct flock Range(short type, off_t start, off_t len) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = len;
    fl.l_pid = 0;  // required by open-file-description locks
    return fl;
}

// Gives back the share bytes and the gate at once, before the descriptor closes. A close lets
// an open file's locks go only with the last reference to it, and another process may hold one
// for a moment (one that reads this program's open files from /proc does): until then a new
// open of the file, by this program too, would meet them and be refused as in use. (Each byte
// was taken as a lock of its own, so the one unlock lies over whole locks, which is what a
// network file system keeping the locks at its server frees; see SetBytes.)
void GiveBackEveryByte(int fd) {
    struct flock fl = Range(F_UNLCK, kShareLockBase, kShareBytes + 1);
    ::fcntl(fd, F_OFD_SETLK, &fl);
}

// Calls fn(first, count) for every run of consecutive bytes set in mask.
template <typename Fn>
bool ForEachRun(unsigned mask, Fn fn) {
    int b = 0;
    while (b < kShareBytes) {
        if (!(mask & (1u << b))) {
            ++b;
            continue;
        }
        int first = b;
        while (b < kShareBytes && (mask & (1u << b))) ++b;
        if (!fn(first, b - first)) return false;
    }
    return true;
}

// A lock call that failed other than by meeting another program's open: error 70 as a
// refusal is, its description naming the call and the system's reason, so that such a failure
// is not taken for a file another program holds.
[[noreturn]] void RaiseLockFailure(const std::string& call, int error) {
    throw RuntimeError(err::PermissionDenied, StandardErrorDescription(err::PermissionDenied) + " (" + call + ": " +
                                                  std::strerror(error) + ")");
}

// Whether an open description other than ours holds any of the bytes in mask.
bool OthersHold(int fd, unsigned mask) {
    return !ForEachRun(mask, [fd](int first, int count) {
        struct flock fl = Range(F_WRLCK, kShareLockBase + first, count);
        if (::fcntl(fd, F_OFD_GETLK, &fl) != 0) RaiseLockFailure("testing the share bytes", errno);
        return fl.l_type == F_UNLCK;
    });
}

// Takes (shared) or gives back the bytes of mask. Each byte is taken as a lock of its own: a
// network file system that keeps the locks at a server (SMB) frees on an unlock only the locks
// lying wholly inside its range, so a lock taken over several bytes and given back a byte at a
// time would stay, and keep other workstations out until the program ends. A run of bytes is
// given back in one unlock, which lies over whole locks. No program locks a share byte
// exclusively, so taking one never meets another program: a failure is the system's.
void SetBytes(int fd, unsigned mask, short type) {
    if (type == F_UNLCK) {
        ForEachRun(mask, [fd](int first, int count) {
            struct flock fl = Range(F_UNLCK, kShareLockBase + first, count);
            ::fcntl(fd, F_OFD_SETLK, &fl);
            return true;
        });
        return;
    }
    for (int b = 0; b < kShareBytes; ++b) {
        if (!(mask & (1u << b))) continue;
        struct flock fl = Range(type, kShareLockBase + b, 1);
        if (::fcntl(fd, F_OFD_SETLK, &fl) != 0) RaiseLockFailure("taking the share bytes", errno);
    }
}

// Takes the bytes of take (none of which this program holds yet), or none of them.
void TakeBytes(int fd, unsigned take) {
    try {
        SetBytes(fd, take, F_RDLCK);
    } catch (...) {
        SetBytes(fd, take, F_UNLCK);
        throw;
    }
}

// Holds the gate byte for the life of the object. Another program holds it only for the few
// system calls of its own check, so the wait is short; a program stopped while holding it
// would block us forever, so after a bounded wait the open is refused as any other conflict.
//
// A descriptor that could only be opened for reading (the user may not write the file, but
// another user or root may) cannot take an exclusive lock. It takes the gate shared instead,
// which keeps every exclusive holder out while it claims its bytes and then checks (see
// AcquireShared); two such opens may hold the gate at once, and each sees the bytes the other
// claimed before checking, so a race between them ends in a refusal, never in two
// conflicting opens.
class Gate {
public:
    explicit Gate(const SharedFile& file) : fd_(file.fd) {
        struct flock fl = Range(file.writable ? F_WRLCK : F_RDLCK, kGateByte, 1);
        auto deadline = std::chrono::steady_clock::now() + kHeldFileWait;
        for (int attempt = 0;; ++attempt) {
            if (::fcntl(fd_, F_OFD_SETLK, &fl) == 0) return;
            if (errno != EAGAIN && errno != EACCES && errno != EINTR) RaiseLockFailure("taking the gate", errno);
            if (std::chrono::steady_clock::now() > deadline) Raise(err::PermissionDenied);
            if (attempt < 64) {
                ::sched_yield();
            } else {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        }
    }
    ~Gate() {
        if (fd_ < 0) return;
        struct flock fl = Range(F_UNLCK, kGateByte, 1);
        ::fcntl(fd_, F_OFD_SETLK, &fl);
    }
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;

private:
    int fd_;
};

}  // namespace

namespace {
// Checks one open's claim against every other program and takes it, trying again while another
// program holds the file until `wait` is over (see AcquireShared).
SharedFile* Claim(SharedFile* file, Access access, Share share, std::chrono::milliseconds wait);
}  // namespace

HeldByAnotherProgram::HeldByAnotherProgram() : RuntimeError(err::PermissionDenied) {}

ShareClaim ClaimFor(Access access, Share share) {
    ShareClaim c;
    c.read = access != Access::Write;
    c.write = access != Access::Read;
    c.deny_read = share == Share::LockRead || share == Share::LockReadWrite;
    c.deny_write = share == Share::LockWrite || share == Share::LockReadWrite;
    return c;
}

namespace {

// This program's entry for the file open at fd (st: its fstat), made when there is none (the
// descriptor is then the entry's; otherwise it is closed); `fresh` says which.
SharedFile* EntryFor(int fd, const struct stat& st, bool writable, bool& fresh) {
    fresh = false;
    if (SharedFile* file = FindSharedFile(st.st_dev, st.st_ino)) {
        ::close(fd);
        return file;
    }
    auto made = std::make_unique<SharedFile>();
    made->dev = st.st_dev;
    made->ino = st.st_ino;
    made->fd = fd;
    made->writable = writable;
    fresh = true;
    return AddSharedFile(std::move(made));
}

SharedFile* ClaimOrDrop(SharedFile* file, bool fresh, Access access, Share share, std::chrono::milliseconds wait) {
    try {
        return Claim(file, access, share, wait);
    } catch (...) {
        if (fresh) Drop(file);
        throw;
    }
}

}  // namespace

SharedFile* AcquireShared(const std::string& path, const struct stat* seen, Access access, Share share,
                          std::chrono::milliseconds wait) {
    SharedFile* file = seen ? FindSharedFile(seen->st_dev, seen->st_ino) : nullptr;
    bool fresh = false;
    if (!file) {
        int flags = O_RDWR | O_CLOEXEC | (access != Access::Read ? O_CREAT : 0);
        bool writable = true;
        int fd = -1;
        // Reached through the folder the program holds (held_folders.h); a file made here takes
        // its folder's group and mode.
        if (seen) fd = OpenPath(path, flags & ~O_CREAT);
        if ((!seen || (fd < 0 && errno == ENOENT)) && (flags & O_CREAT)) {
            // A file not found is made: the folder's change is this program's own.
            int error = 0;
            {
                const OwnFolderChange made(FolderOf(path));
                fd = OpenPath(path, flags, 0666);
                error = errno;
            }
            errno = error;
        } else if (!seen) {
            fd = OpenPath(path, flags);
        }
        // A file this program may not write (its mode, an immutable file, a read-only file
        // system) is still opened for reading.
        if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS) && access == Access::Read) {
            fd = OpenPath(path, O_RDONLY | O_CLOEXEC);
            writable = false;
        }
        if (fd < 0) RaiseOpenError(errno, path);
        struct stat st;
        if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
            ::close(fd);
            Raise(75);
        }
        file = EntryFor(fd, st, writable, fresh);
    }
    return ClaimOrDrop(file, fresh, access, share, wait);
}

SharedFile* AcquireSharedDescriptor(int fd, const struct stat& st, Access access, Share share) {
    const int mode = ::fcntl(fd, F_GETFL);
    bool fresh = false;
    SharedFile* file = EntryFor(fd, st, mode >= 0 && (mode & O_ACCMODE) == O_RDWR, fresh);
    return ClaimOrDrop(file, fresh, access, share, kRefuseAtOnce);
}

SharedFile* AcquireSharedAgain(SharedFile* file, Access access, Share share, std::chrono::milliseconds wait) {
    return Claim(file, access, share, wait);
}

namespace {

// The pauses between the tries of an open that waits: short at first, so that a hold of a few
// milliseconds (a save's commit on a local disk) costs the open about that much, then longer,
// so that a hold through a commit's syncs on a network share is waited for without spinning.
inline constexpr std::chrono::microseconds kFirstPause{500};
inline constexpr std::chrono::microseconds kLongestPause{10000};

// Checks the claim against every other program and takes it: false, with nothing taken, when
// another program holds a byte the claim must not meet. Every other failure is raised.
bool TryClaim(SharedFile* file, const ShareClaim& claim) {
    unsigned take = 0;
    for (int b = 0; b < kShareBytes; ++b) {
        if ((Bytes(claim) & (1u << b)) && file->holders[b] == 0) take |= 1u << b;
    }
    // When this program already holds every byte of the claim, nothing needs checking: no
    // other program can hold a byte that conflicts with one of ours (whichever came second
    // checked against the first), and the bytes a claim must not meet in others are the
    // mirror of its own.
    if (take == 0) return true;
    Gate gate(*file);
    if (file->writable) {
        // Alone under the gate: check, then take.
        if (OthersHold(file->fd, Forbidden(claim))) return false;
        TakeBytes(file->fd, take);
        return true;
    }
    // Sharing the gate with other read-only opens: take, then check, and give back on a
    // conflict (or when the check itself fails).
    TakeBytes(file->fd, take);
    bool conflict = true;
    try {
        conflict = OthersHold(file->fd, Forbidden(claim));
    } catch (...) {
        SetBytes(file->fd, take, F_UNLCK);
        throw;
    }
    if (conflict) SetBytes(file->fd, take, F_UNLCK);
    return !conflict;
}

SharedFile* Claim(SharedFile* file, Access access, Share share, std::chrono::milliseconds wait) {
    // A descriptor this program could only open for reading refuses writing at once: no wait
    // makes the file writable.
    if (access != Access::Read && !file->writable) Raise(err::PermissionDenied);
    const ShareClaim claim = ClaimFor(access, share);
    // Another program's hold (another workstation's save, for the moment of its commit) is
    // tried again until the wait is over; the gate is not held between tries, so the holder's
    // own opens and its close go on meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    std::chrono::microseconds pause = kFirstPause;
    while (!TryClaim(file, claim)) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) throw HeldByAnotherProgram();
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, kLongestPause);
    }
    for (int b = 0; b < kShareBytes; ++b) {
        if (Bytes(claim) & (1u << b)) ++file->holders[b];
    }
    ++file->opens;
    return file;
}

}  // namespace

void ReleaseShared(SharedFile* file, Access access, Share share) {
    if (--file->opens == 0) {
        Drop(file);  // every byte given back at once
        return;
    }
    unsigned mask = Bytes(ClaimFor(access, share));
    unsigned release = 0;
    for (int b = 0; b < kShareBytes; ++b) {
        if ((mask & (1u << b)) && --file->holders[b] == 0) release |= 1u << b;
    }
    SetBytes(file->fd, release, F_UNLCK);
    // Other programs may write the file from now on: what was read of it may not stay, and
    // the bytes locked while they could not write it go too.
    if (file->holders[kDenyWrite] == 0) {
        file->cache.reset();
        while (!file->locked_bytes.empty()) UnlockByte(file, file->locked_bytes.back());
    }
}

PageCache* CachedPagesOf(SharedFile* file) {
    if (!file || file->holders[kDenyWrite] == 0) return nullptr;
    if (!file->cache) file->cache = std::make_shared<PageCache>(file->fd);
    return file->cache.get();
}

int SharedFileDescriptor(const SharedFile* file) { return file->fd; }

bool TryLockByte(SharedFile* file, off_t offset) {
    if (offset < 0 || offset >= kShareLockBase || !file->writable) Raise(err::PermissionDenied);
    auto& locked = file->locked_bytes;
    if (std::find(locked.begin(), locked.end(), offset) != locked.end()) return true;
    struct flock fl = Range(F_WRLCK, offset, 1);
    if (::fcntl(file->fd, F_OFD_SETLK, &fl) == 0) {
        locked.push_back(offset);
        return true;
    }
    if (errno == EAGAIN || errno == EACCES || errno == EINTR) return false;
    Raise(err::PermissionDenied);
}

void UnlockByte(SharedFile* file, off_t offset) {
    auto& locked = file->locked_bytes;
    auto it = std::find(locked.begin(), locked.end(), offset);
    if (it == locked.end()) return;
    locked.erase(it);
    struct flock fl = Range(F_UNLCK, offset, 1);
    ::fcntl(file->fd, F_OFD_SETLK, &fl);
}

bool WritesKeptUntilCommit(const SharedFile* file) { return file && file->kept; }


}  // namespace corvane
