#include "common/records/unit_of_work.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "common/records/master_hold.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {

UnitOfWork::~UnitOfWork() { Release(); }

void UnitOfWork::Hold(const std::string& path, int record_length, std::chrono::milliseconds wait, Share share) {
    held_.push_back(OpenLockedOut(path, record_length, wait, share));
}

void UnitOfWork::Reserve(const std::string& path, int64_t bytes) {
    if (bytes <= 0) return;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) Raise(err::PermissionDenied);
    // The room is allocated without moving the end of the file, so the bytes of the file are
    // those the writes leave and nothing else.
    int rc = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes));
    const int error = rc == 0 ? 0 : errno;
    ::close(fd);
    if (error == ENOSPC || error == EFBIG) Raise(err::DiskFull);
    // A file system without fallocate keeps the old way: the writes meet a full disk themselves.
    if (error != 0 && error != EOPNOTSUPP && error != ENOSYS) Raise(err::DiskFull);
}

void UnitOfWork::Release() {
    for (auto& file : held_) {
        if (file && file->is_open()) file->Close();
    }
    held_.clear();
}

}  // namespace corvane
