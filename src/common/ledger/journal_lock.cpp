#include "common/ledger/journal_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/files/file_errors.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace {
// Far beyond any journal record, and below the sharing-mode bytes of the record files.
constexpr off_t kLockOffset = off_t(1) << 61;
}  // namespace

JournalLock::JournalLock(const std::string& journal_path, std::chrono::milliseconds wait) {
    fd_ = ::open(journal_path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0) RaiseOpenError(errno, journal_path);
    auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = kLockOffset;
        lock.l_len = 1;
        if (::fcntl(fd_, F_OFD_SETLK, &lock) == 0) return;
        int e = errno;
        if ((e != EAGAIN && e != EACCES && e != EINTR) ||
            std::chrono::steady_clock::now() >= deadline) {
            ::close(fd_);
            fd_ = -1;
            Raise(err::PermissionDenied);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

JournalLock::~JournalLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace corvane
