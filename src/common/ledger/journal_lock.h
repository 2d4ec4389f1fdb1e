#pragma once
// Keeps two postings of this system from appending to one journal at the same moment: each
// posting holds an exclusive lock on one byte of the journal, far beyond any record and below
// the bytes that carry the files' sharing modes, from before it reads the line count until it
// has written its last line. The lock is advisory: other programs' opens are not affected.
#include <chrono>
#include <string>

namespace corvane {

class JournalLock {
public:
    // Waits up to `wait` for another posting to finish; after that, error 70.
    explicit JournalLock(const std::string& journal_path,
                         std::chrono::milliseconds wait = std::chrono::seconds(30));
    ~JournalLock();
    JournalLock(const JournalLock&) = delete;
    JournalLock& operator=(const JournalLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace corvane
