#pragma once
// This program's lock descriptor of one open file (device and inode), shared by every open of
// the file in the program (share_locks.h), and what a unit of work keeps of its writes.
#include <sys/types.h>

#include <memory>
#include <vector>

#include "platform/files/page_cache.h"
#include "platform/files/pending_writes.h"

namespace corvane {

class SharedFile {
public:
    dev_t dev = 0;
    ino_t ino = 0;
    int fd = -1;
    bool writable = false;
    int opens = 0;
    int holders[4] = {0, 0, 0, 0};  // this program's opens holding each share byte

    // The bytes this program has locked exclusively (TryLockByte), below the share bytes.
    std::vector<off_t> locked_bytes;

    // The pages this program has read, while one of its opens denies writing to others.
    std::shared_ptr<PageCache> cache;

    // Held by the running unit of work: its writes wait in `pending` for the commit.
    bool kept = false;
    bool created = false;  // the unit's hold created the file
    std::unique_ptr<PendingFile> pending;
};

}  // namespace corvane
