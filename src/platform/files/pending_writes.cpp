#include "platform/files/pending_writes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

#include "platform/files/file_calls.h"
#include "platform/files/page_cache.h"

namespace corvane {

PendingFile::PendingFile(int fd, std::string path, dev_t dev, ino_t ino, bool created,
                         std::shared_ptr<PageCache> disk)
    : fd_(fd), disk_(std::move(disk)), path_(std::move(path)), dev_(dev), ino_(ino), created_(created) {
    struct stat st;
    if (disk_ && disk_->Length() >= 0)
        disk_length_ = disk_->Length();
    else if (::fstat(fd, &st) == 0)
        disk_length_ = st.st_size;
    shortest_ = length_ = disk_length_;
}

ssize_t PendingFile::ReadDisk(char* out, size_t n, int64_t offset) const {
    return disk_ ? disk_->Read(out, n, offset) : ReadFully(fd_, out, n, offset);
}

// The page as the unit sees it: the disk's bytes below the shortest length, NULs past it.
bool PendingFile::LoadPage(int64_t page, std::string& bytes) const {
    bytes.assign(kPage, '\0');
    const int64_t start = page * kPage;
    const int64_t end = std::min(start + kPage, shortest_);
    if (end <= start) return true;
    return ReadDisk(bytes.data(), static_cast<size_t>(end - start), start) >= 0;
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
            ssize_t got = ReadDisk(out + (at - offset), static_cast<size_t>(disk_stop - at), at);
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
    // The run joins the runs it touches or meets.
    int64_t start = offset, stop = end;
    auto it = written_.upper_bound(start);
    if (it != written_.begin() && std::prev(it)->second >= start) --it;
    while (it != written_.end() && it->first <= stop) {
        start = std::min(start, it->first);
        stop = std::max(stop, it->second);
        it = written_.erase(it);
    }
    if (stop > start) written_.emplace(start, stop);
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

bool PendingFile::BeforeImages(std::vector<Range>& out, KeptBytes& keep) {
    // Byte ranges of the old file the commit changes, in order and merged.
    std::vector<std::pair<int64_t, int64_t>> spans;
    for (const auto& [start, end] : written_) {
        const int64_t stop = std::min(end, shortest_);
        if (stop <= start) break;
        spans.emplace_back(start, stop);
    }
    if (shortest_ < disk_length_) {
        if (!spans.empty() && spans.back().second >= shortest_) spans.back().second = disk_length_;
        else spans.emplace_back(shortest_, disk_length_);
    }
    std::map<int64_t, std::unique_ptr<char[]>> kept;
    if (disk_ && !spans.empty()) kept = disk_->TakePages();
    for (const auto& [start, stop] : spans) {
        int64_t at = start;
        while (at < stop) {
            const int64_t page = at / kPage;
            if (auto it = kept.find(page); it != kept.end()) {
                const int64_t end = std::min(stop, (page + 1) * kPage);
                out.push_back({at, it->second.get() + (at - page * kPage), static_cast<size_t>(end - at)});
                at = end;
                continue;
            }
            // Up to the next kept page, from the disk.
            auto next = kept.upper_bound(page);
            const int64_t end = next == kept.end() ? stop : std::min(stop, next->first * kPage);
            auto bytes = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(end - at));
            const ssize_t got = ReadFully(fd_, bytes.get(), static_cast<size_t>(end - at), at);
            if (got < 0) return false;
            if (got > 0) out.push_back({at, bytes.get(), static_cast<size_t>(got)});
            keep.push_back(std::move(bytes));
            if (got < end - at) break;  // the file ends there: nothing past it to keep
            at = end;
        }
    }
    for (auto& [page, bytes] : kept) keep.push_back(std::move(bytes));
    return true;
}

void PendingFile::ForEachWritten(const std::function<void(int64_t, const char*, size_t)>& fn) const {
    static const std::string kNuls(kPage, '\0');
    for (const auto& [start, end] : written_) {
        const int64_t stop = std::min(end, length_);
        for (int64_t at = start; at < stop;) {
            const int64_t page = at / kPage;
            const int64_t next = std::min(stop, (page + 1) * kPage);
            // A page the unit cut away and did not write again reads as NULs, as on disk.
            auto it = pages_.find(page);
            const char* bytes = it == pages_.end() ? kNuls.data() : it->second.data();
            fn(at, bytes + (at - page * kPage), static_cast<size_t>(next - at));
            at = next;
        }
    }
}

bool PendingFile::WriteOut() const {
    // The disk changes under the pages kept of it: they are read again after the commit.
    if (disk_) disk_->Forget();
    if (shortest_ < disk_length_ && !CutTo(fd_, shortest_)) return false;
    // Runs of consecutive pages go out in one write each, straight from the pages; the last
    // page is written only up to the file's length.
    std::vector<iovec> run;
    int64_t run_start = 0;
    for (const auto& [page, bytes] : pages_) {
        const int64_t start = page * kPage;
        if (start >= length_) break;
        if (!run.empty() && run_start + static_cast<int64_t>(run.size()) * kPage != start) {
            if (!WriteFully(fd_, std::move(run), run_start)) return false;
            run.clear();
        }
        if (run.empty()) run_start = start;
        run.push_back({const_cast<char*>(bytes.data()), static_cast<size_t>(std::min(kPage, length_ - start))});
    }
    if (!run.empty() && !WriteFully(fd_, std::move(run), run_start)) return false;
    struct stat st;
    if (::fstat(fd_, &st) != 0) return false;
    return st.st_size == length_ || CutTo(fd_, length_);
}

}  // namespace corvane
