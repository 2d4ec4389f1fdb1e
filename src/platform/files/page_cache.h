#pragma once
// The pages of a file that this program has read, kept while no other program may write the
// file (one of this program's opens denies writing to others): a record read again, or the
// next record of a walk, costs no system call. Runs of pages are read in one call. This
// program's own writes to the file go to the disk and to the kept pages alike.
#include <sys/types.h>

#include <cstdint>
#include <map>
#include <memory>

namespace corvane {

class PageCache {
public:
    static constexpr int64_t kPage = 4096;

    // Over the file open at fd (read access); the file's length is taken now.
    explicit PageCache(int fd);

    // As pread: up to n bytes at offset, fewer at the end of the file; -1 with errno on a
    // failed read of the disk.
    ssize_t Read(char* out, size_t n, int64_t offset);
    // The file's length; -1 with errno when it could not be had.
    int64_t Length();

    // This program wrote n bytes at offset through the descriptor, or cut the file to length.
    void Wrote(const char* data, size_t n, int64_t offset);
    void Cut(int64_t length);
    // The file changed in a way the pages did not follow: everything is read again.
    void Forget();
    // Hands the kept pages over, page number -> kPage bytes, and forgets them as Forget does:
    // a commit keeps them as the old bytes of its journal while it writes the file.
    std::map<int64_t, std::unique_ptr<char[]>> TakePages();

private:
    // Reads the run of pages from `page` on that are not kept yet (up to the next kept page).
    bool Load(int64_t page);

    int fd_;
    int64_t length_ = -1;  // -1: not known
    int64_t next_ = -1;    // the page after the last run read: a walk's next read starts there
    int64_t run_ = 0;      // the pages the last run read
    std::map<int64_t, std::unique_ptr<char[]>> pages_;  // page number -> kPage bytes (past the end: NULs)
};

}  // namespace corvane
