#include "platform/files/pending_writes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/files/write_faults.h"

namespace corvane {
namespace {

// pread until n bytes or the end of the file; the count read, or -1.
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
    if (int fault = CheckWriteFault()) {
        errno = fault;
        return false;
    }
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

bool Cut(int fd, int64_t length) {
    if (int fault = CheckWriteFault()) {
        errno = fault;
        return false;
    }
    while (::ftruncate(fd, static_cast<off_t>(length)) != 0)
        if (errno != EINTR) return false;
    return true;
}

}  // namespace

PendingFile::PendingFile(int fd, std::string path, dev_t dev, ino_t ino, bool created)
    : fd_(fd), path_(std::move(path)), dev_(dev), ino_(ino), created_(created) {
    struct stat st;
    if (::fstat(fd, &st) == 0) disk_length_ = st.st_size;
    shortest_ = length_ = disk_length_;
}

// The page as the unit sees it: the disk's bytes below the shortest length, NULs past it.
bool PendingFile::LoadPage(int64_t page, std::string& bytes) const {
    bytes.assign(kPage, '\0');
    const int64_t start = page * kPage;
    const int64_t end = std::min(start + kPage, shortest_);
    if (end <= start) return true;
    return ReadFully(fd_, bytes.data(), static_cast<size_t>(end - start), start) >= 0;
}

ssize_t PendingFile::Read(char* out, size_t n, int64_t offset) const {
    if (offset >= length_) return 0;
    const int64_t end = std::min<int64_t>(offset + static_cast<int64_t>(n), length_);
    int64_t at = offset;
    while (at < end) {
        const int64_t page = at / kPage;
        auto it = pages_.lower_bound(page);
        if (it != pages_.end() && it->first == page) {
            const int64_t stop = std::min(end, (page + 1) * kPage);
            std::memcpy(out + (at - offset), it->second.data() + (at - page * kPage), static_cast<size_t>(stop - at));
            at = stop;
            continue;
        }
        // Up to the next page the unit wrote: the disk's bytes, NULs past the shortest length.
        const int64_t stop = std::min(end, it == pages_.end() ? end : it->first * kPage);
        const int64_t disk_stop = std::min(stop, std::max(at, shortest_));
        if (disk_stop > at) {
            ssize_t got = ReadFully(fd_, out + (at - offset), static_cast<size_t>(disk_stop - at), at);
            if (got < 0) return -1;
            if (at + got < disk_stop) std::memset(out + (at - offset) + got, 0, static_cast<size_t>(disk_stop - at - got));
        }
        if (stop > disk_stop) std::memset(out + (disk_stop - offset), 0, static_cast<size_t>(stop - disk_stop));
        at = stop;
    }
    return static_cast<ssize_t>(end - offset);
}

bool PendingFile::Write(const char* data, size_t n, int64_t offset) {
    const int64_t end = offset + static_cast<int64_t>(n);
    int64_t at = offset;
    while (at < end) {
        const int64_t page = at / kPage;
        auto it = pages_.find(page);
        if (it == pages_.end()) {
            std::string bytes;
            if (!LoadPage(page, bytes)) return false;
            it = pages_.emplace(page, std::move(bytes)).first;
        }
        const int64_t stop = std::min(end, (page + 1) * kPage);
        std::memcpy(it->second.data() + (at - page * kPage), data + (at - offset), static_cast<size_t>(stop - at));
        at = stop;
    }
    length_ = std::max(length_, end);
    return true;
}

void PendingFile::Truncate(int64_t length) {
    if (length < length_) {
        // Bytes past the new end read as NULs if the file grows again.
        pages_.erase(pages_.lower_bound((length + kPage - 1) / kPage), pages_.end());
        auto it = pages_.find(length / kPage);
        if (it != pages_.end()) {
            const int64_t from = length - it->first * kPage;
            std::fill(it->second.begin() + from, it->second.end(), '\0');
        }
        shortest_ = std::min(shortest_, length);
    }
    length_ = length;
}

bool PendingFile::BeforeImages(std::vector<Range>& out) const {
    // Byte ranges of the old file the commit changes, in order and merged.
    std::vector<std::pair<int64_t, int64_t>> spans;
    for (const auto& [page, bytes] : pages_) {
        const int64_t start = page * kPage;
        const int64_t stop = std::min(start + kPage, shortest_);
        if (stop <= start) break;
        if (!spans.empty() && spans.back().second == start) spans.back().second = stop;
        else spans.emplace_back(start, stop);
    }
    if (shortest_ < disk_length_) {
        if (!spans.empty() && spans.back().second >= shortest_) spans.back().second = disk_length_;
        else spans.emplace_back(shortest_, disk_length_);
    }
    for (const auto& [start, stop] : spans) {
        Range r;
        r.offset = start;
        r.bytes.resize(static_cast<size_t>(stop - start));
        ssize_t got = ReadFully(fd_, r.bytes.data(), r.bytes.size(), start);
        if (got < 0) return false;
        r.bytes.resize(static_cast<size_t>(got));
        out.push_back(std::move(r));
    }
    return true;
}

bool PendingFile::WriteOut() const {
    if (shortest_ < disk_length_ && !Cut(fd_, shortest_)) return false;
    // Consecutive pages go out in one write.
    std::string run;
    int64_t run_start = -1;
    const auto flush = [&]() {
        if (run.empty()) return true;
        const int64_t stop = std::min<int64_t>(run_start + static_cast<int64_t>(run.size()), length_);
        bool ok = stop <= run_start || WriteFully(fd_, run.data(), static_cast<size_t>(stop - run_start), run_start);
        run.clear();
        return ok;
    };
    for (const auto& [page, bytes] : pages_) {
        const int64_t start = page * kPage;
        // A run is written out at a few MiB, so that a long unit needs no second copy of it.
        if (run.empty() || run_start + static_cast<int64_t>(run.size()) != start || run.size() >= (8u << 20)) {
            if (!flush()) return false;
            run_start = start;
        }
        run += bytes;
    }
    if (!flush()) return false;
    struct stat st;
    if (::fstat(fd_, &st) != 0) return false;
    if (st.st_size != length_ && !Cut(fd_, length_)) return false;
    if (int fault = CheckWriteFault()) {
        errno = fault;
        return false;
    }
    while (::fdatasync(fd_) != 0) {
        if (errno == EINVAL) return true;  // a device or pipe in a file's place has nothing to sync
        if (errno != EINTR) return false;
    }
    return true;
}

}  // namespace corvane
