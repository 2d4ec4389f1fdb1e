#pragma once
// Keeps two postings of this system from appending to one journal at the same moment: each
// posting holds an exclusive lock on one byte of the journal, far beyond any record and below
// the bytes that carry the files' sharing modes, from before it reads the line count until it
// has written its last line. The lock is advisory: other programs' opens are not affected. It
// is taken through the posting's own open of the journal (no second open of the file), which
// must stay open while the lock lives. Inside a unit of work the lines reach the journal only
// at the unit's commit: the lock then stays until the unit lets the journal go (the unit's
// hold keeps other programs out of the journal meanwhile), and the unit's next posting finds
// it taken already.
#include <chrono>

#include "platform/files/record_file.h"

namespace corvane {

class JournalLock {
public:
    // Waits up to `wait` for another posting to finish; after that, error 70. The journal is
    // open with write access.
    explicit JournalLock(RecordFile& journal, std::chrono::milliseconds wait = std::chrono::seconds(30));
    ~JournalLock();
    JournalLock(const JournalLock&) = delete;
    JournalLock& operator=(const JournalLock&) = delete;

private:
    RecordFile& journal_;
};

}  // namespace corvane
