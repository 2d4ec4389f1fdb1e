#include "platform/files/file_calls.h"

#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/files/write_faults.h"

namespace corvane {
bool FileChangeAllowed() {
    if (int fault = CheckWriteFault()) {
        errno = fault;
        return false;
    }
    return true;
}

ssize_t ReadFully(int fd, char* out, size_t n, int64_t offset) {
    size_t done = 0;
    while (done < n) {
        ssize_t got = ::pread(fd, out + done, n - done, static_cast<off_t>(offset + done));
        if (got < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (got == 0) break;
        done += static_cast<size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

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
    size_t first = 0;
    while (first < pieces.size()) {
        if (pieces[first].iov_len == 0) {
            ++first;
            continue;
        }
        const int count = static_cast<int>(std::min<size_t>(pieces.size() - first, IOV_MAX));
        ssize_t put = ::pwritev(fd, pieces.data() + first, count, static_cast<off_t>(offset));
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        offset += put;
        // Past the pieces written whole, and into the one written in part.
        while (put > 0) {
            const size_t n = std::min(static_cast<size_t>(put), pieces[first].iov_len);
            pieces[first].iov_base = static_cast<char*>(pieces[first].iov_base) + n;
            pieces[first].iov_len -= n;
            put -= static_cast<ssize_t>(n);
            if (pieces[first].iov_len == 0) ++first;
        }
    }
    return true;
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

}  // namespace corvane
