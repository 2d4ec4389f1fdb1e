#include "platform/files/page_cache.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/files/file_calls.h"

namespace corvane {
namespace {

// Pages read in one call at most: a walk through a file reads it a run at a time.
constexpr int64_t kRunPages = 64;

}  // namespace

PageCache::PageCache(int fd) : fd_(fd) {}

int64_t PageCache::Length() {
    if (length_ < 0) {
        struct stat st;
        if (::fstat(fd_, &st) != 0) return -1;
        length_ = st.st_size;
    }
    return length_;
}

bool PageCache::Load(int64_t page) {
    const int64_t last = (length_ + kPage - 1) / kPage;  // pages that hold bytes of the file
    int64_t stop = std::min(page + kRunPages, last);
    auto next = pages_.upper_bound(page);
    if (next != pages_.end()) stop = std::min(stop, next->first);
    if (stop <= page) stop = page + 1;
    const int64_t start = page * kPage;
    const size_t bytes = static_cast<size_t>(std::min(stop * kPage, length_) - start);
    std::string run(static_cast<size_t>((stop - page) * kPage), '\0');
    const ssize_t got = ReadFully(fd_, run.data(), bytes, start);
    if (got < 0) return false;
    for (int64_t p = page; p < stop; ++p) {
        auto bytes_of = std::make_unique<char[]>(kPage);
        std::memcpy(bytes_of.get(), run.data() + (p - page) * kPage, kPage);
        pages_.emplace(p, std::move(bytes_of));
    }
    return true;
}

ssize_t PageCache::Read(char* out, size_t n, int64_t offset) {
    if (Length() < 0) return -1;
    if (offset >= length_) return 0;
    const int64_t end = std::min<int64_t>(offset + static_cast<int64_t>(n), length_);
    int64_t at = offset;
    while (at < end) {
        const int64_t page = at / kPage;
        auto it = pages_.find(page);
        if (it == pages_.end()) {
            if (!Load(page)) return -1;
            it = pages_.find(page);
        }
        const int64_t stop = std::min(end, (page + 1) * kPage);
        std::memcpy(out + (at - offset), it->second.get() + (at - page * kPage), static_cast<size_t>(stop - at));
        at = stop;
    }
    return static_cast<ssize_t>(end - offset);
}

void PageCache::Wrote(const char* data, size_t n, int64_t offset) {
    const int64_t end = offset + static_cast<int64_t>(n);
    for (auto it = pages_.lower_bound(offset / kPage); it != pages_.end() && it->first * kPage < end; ++it) {
        const int64_t from = std::max(offset, it->first * kPage);
        const int64_t to = std::min(end, (it->first + 1) * kPage);
        std::memcpy(it->second.get() + (from - it->first * kPage), data + (from - offset), static_cast<size_t>(to - from));
    }
    if (length_ >= 0) length_ = std::max(length_, end);
}

void PageCache::Cut(int64_t length) {
    pages_.erase(pages_.lower_bound((length + kPage - 1) / kPage), pages_.end());
    auto it = pages_.find(length / kPage);
    if (it != pages_.end()) {
        const int64_t from = length - it->first * kPage;
        std::memset(it->second.get() + from, 0, static_cast<size_t>(kPage - from));
    }
    length_ = length;
}

void PageCache::Forget() {
    pages_.clear();
    length_ = -1;
}

}  // namespace corvane
