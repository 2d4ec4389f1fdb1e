#include "platform/files/page_cache.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files/file_calls.h"

namespace corvane {
namespace {

// Pages read in one call: a page wanted out of the blue reads a short run; a walk through the
// file, each run starting where the last one ended, reads runs twice as long each time, up to
// kRunPages. A save that reads a record of each of a dozen files reads a few pages of each, and
// a pass over a long file still reads it in large runs.
constexpr int64_t kFirstRunPages = 4;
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
    run_ = page == next_ ? std::min(run_ * 2, kRunPages) : kFirstRunPages;
    int64_t stop = std::min(page + run_, last);
    auto next = pages_.upper_bound(page);
    if (next != pages_.end()) stop = std::min(stop, next->first);
    if (stop <= page) stop = page + 1;
    // Read straight into the pages' own memory, in one call.
    std::vector<std::unique_ptr<char[]>> pages;
    std::vector<iovec> pieces;
    for (int64_t p = page; p < stop; ++p) {
        pages.push_back(std::make_unique_for_overwrite<char[]>(kPage));
        pieces.push_back({pages.back().get(), static_cast<size_t>(kPage)});
    }
    const ssize_t got = ReadFully(fd_, std::move(pieces), page * kPage);
    if (got < 0) return false;
    // Past the end of the file (or of what could be read): NULs.
    for (int64_t p = page; p < stop; ++p) {
        const int64_t from = std::clamp<int64_t>(got - (p - page) * kPage, 0, kPage);
        if (from < kPage) std::memset(pages[p - page].get() + from, 0, static_cast<size_t>(kPage - from));
        pages_.emplace(p, std::move(pages[p - page]));
    }
    next_ = stop;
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

std::map<int64_t, std::unique_ptr<char[]>> PageCache::TakePages() {
    std::map<int64_t, std::unique_ptr<char[]>> pages;
    pages.swap(pages_);
    Forget();
    return pages;
}

}  // namespace corvane
