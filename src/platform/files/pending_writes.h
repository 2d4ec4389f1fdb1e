#pragma once
// The writes a unit of work makes to one file it holds, kept in memory until the unit commits:
// pages of the file as the unit has written them, over the file as it is on disk. Every read,
// length and cut of the file in this program goes through it while the unit runs, so the
// program sees its own writes while the disk keeps the file as it was.
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace corvane {

class PageCache;

class PendingFile {
public:
    static constexpr int64_t kPage = 4096;

    // fd: a descriptor of the file open for reading (and writing, for the commit); created:
    // the unit's hold created the file; disk: the pages this program keeps of the file as it
    // is on disk (nullptr: the disk is read each time).
    PendingFile(int fd, std::string path, dev_t dev, ino_t ino, bool created, std::shared_ptr<PageCache> disk);

    // As pread: up to n bytes at offset, fewer at the end of the file; -1 with errno on a
    // failed read of the disk.
    ssize_t Read(char* out, size_t n, int64_t offset) const;
    // As pwrite, always whole (the pages are in memory); false with errno when a page could
    // not be read from the disk first.
    bool Write(const char* data, size_t n, int64_t offset);
    void Truncate(int64_t length);
    int64_t Length() const { return length_; }

    bool Changed() const { return !pages_.empty() || length_ != disk_length_ || shortest_ != disk_length_; }
    const std::string& path() const { return path_; }
    int fd() const { return fd_; }
    dev_t dev() const { return dev_; }
    ino_t ino() const { return ino_; }
    bool created() const { return created_; }
    int64_t disk_length() const { return disk_length_; }
    // The least length the unit cut the file to (its length on disk when it did not cut it).
    int64_t shortest() const { return shortest_; }

    // A run of the file's bytes: where it starts and the bytes (memory kept elsewhere).
    struct Range {
        int64_t offset = 0;
        const char* data = nullptr;
        size_t size = 0;
    };
    // The memory before-images point into, kept by the commit until it ends.
    using KeptBytes = std::vector<std::unique_ptr<char[]>>;
    // The bytes the commit will change or cut away, read from the disk now: every run of bytes
    // the unit wrote within the old length, and everything past the shortest length the unit
    // cut to. (The commit writes whole pages, but a page's other bytes are the disk's own: the
    // unit holds the file, so no other program changed them since they were read.)
    // They are the pages this program kept of the file as it read it, where it kept them
    // (taken from the kept pages, which are read again after the commit), and read from the
    // disk where not.
    bool BeforeImages(std::vector<Range>& out, KeptBytes& keep);
    // Writes the unit's bytes to the file: the cut, the pages in large writes, the new length.
    // The caller syncs it (with the unit's other files). False with errno on the first call
    // that fails.
    bool WriteOut() const;
    // Calls fn(offset, bytes, n) over the runs of bytes the unit wrote, as the commit leaves
    // them on disk (within the file's new length), in order, at most a page at a time.
    void ForEachWritten(const std::function<void(int64_t offset, const char* bytes, size_t n)>& fn) const;

private:
    bool LoadPage(int64_t page, std::string& bytes) const;
    // The file's bytes on disk, as pread.
    ssize_t ReadDisk(char* out, size_t n, int64_t offset) const;

    int fd_;
    std::shared_ptr<PageCache> disk_;
    std::string path_;
    dev_t dev_;
    ino_t ino_;
    bool created_;
    int64_t disk_length_ = 0;  // the file's length on disk when the unit first wrote to it
    int64_t shortest_ = 0;     // the least length the unit cut to: disk bytes past it are gone
    int64_t length_ = 0;       // the length as the unit sees it
    std::map<int64_t, std::string> pages_;  // page number -> kPage bytes (past length_: NULs)
    std::map<int64_t, int64_t> written_;    // the runs of bytes the unit wrote: start -> end
};

}  // namespace corvane
