#pragma once
// The file layer's checked system calls on a descriptor: whole writes and reads at an offset, a
// cut and a data sync, each retried when a signal interrupts it. The calls that change a file
// ask the write-fault seam first (write_faults.h), so that a fault test meets them as it meets
// a failing disk. And the owner of a descriptor, which closes it, and locks of a byte of a file.
#include <sys/types.h>
#include <sys/uio.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace corvane {

// A descriptor this code opened, closed when it goes (-1: none).
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor();
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// Asks the write-fault seam before a system call that changes a file (a deletion, a folder
// sync): false with errno set when the call is to fail.
bool FileChangeAllowed();
// pread until n bytes or the end of the file: the count read, or -1 with errno.
ssize_t ReadFully(int fd, char* out, size_t n, int64_t offset);
// The same into pieces, filled one after another from offset on (preadv).
ssize_t ReadFully(int fd, std::vector<iovec> pieces, int64_t offset);
// pwrite of all n bytes at offset; false with errno at the first failure.
bool WriteFully(int fd, const char* data, size_t n, int64_t offset);
// The same for bytes in pieces, written one after another from offset on (pwritev, as many
// pieces a call as the system takes): one write as far as the fault seam is concerned.
bool WriteFully(int fd, std::vector<iovec> pieces, int64_t offset);
// ftruncate to length; false with errno.
bool CutTo(int fd, int64_t length);
// fdatasync; a device or pipe in a file's place, which has nothing to sync, counts as synced.
bool SyncData(int fd);
// Starts writing the file's changed pages to the disk without waiting for them, so that the
// syncs of several files that follow wait for writes already under way side by side rather than
// one file's after another's. Changes nothing a reader sees; a failure is left to the sync.
void StartWriteback(int fd);
// Locks of one byte of the file open at fd, taken through its open file description (F_OFD_*):
// they hold while a descriptor of that description is open, and go with the process. Who holds
// the byte, as the system answers (Unknown: the test itself was refused, a lock service not
// answering); whether another open holds it (a lock that cannot be tested counts as held); the
// byte taken, not waiting (false with errno where another open holds it), or tried again for up
// to `wait`; and the byte let go.
enum class ByteHolder { None, Other, Unknown };
ByteHolder WhoHolds(int fd, off_t byte);
bool OtherHolds(int fd, off_t byte);
bool LockByte(int fd, off_t byte);
bool LockByteWithin(int fd, off_t byte, std::chrono::milliseconds wait);
void UnlockByte(int fd, off_t byte);
// Random bits from the system, for names and identities that no other workstation gives.
uint64_t RandomBits();

}  // namespace corvane
