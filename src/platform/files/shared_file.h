#pragma once
// This program's state of one open file, one entry a device and inode, and the table of them.
// Every open of the file in this program shares the entry: the share-mode layer keeps its lock
// descriptor and share bytes there (share_locks.h), the record routines its kept pages, and a
// running unit of work its writes until the commit (journal.h). Neither of those layers owns
// the entry; both find it here.
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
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
    bool created = false;    // the unit's hold created the file
    uint64_t kept_as = 0;    // the order in which the unit came to keep it
    std::string kept_path;   // the path the unit holds it by, its folder absolute
    std::unique_ptr<PendingFile> pending;
};

// This program's entry for the file (device, inode), or nullptr when it has none.
SharedFile* FindSharedFile(dev_t dev, ino_t ino);
// Takes a new entry into the table; its descriptor is the table's from now on.
SharedFile* AddSharedFile(std::unique_ptr<SharedFile> file);
// Closes the entry's descriptor and forgets it. A file whose kept writes go with it leaves the
// running unit unable to commit (KeptWritesLost).
void RemoveSharedFile(SharedFile* file);
// How many entries the table holds (one per distinct open file).
int SharedFileCount();

// The files the running unit keeps, in the order it came to keep them.
std::vector<SharedFile*> KeptFiles();
// Marks the file as kept by the running unit, which holds it by `path` (created: the unit's
// hold created it).
void MarkKept(SharedFile* file, bool created, std::string path);
// Stops keeping the file: its writes not committed are forgotten.
void Unkeep(SharedFile* file);
// Whether a kept file with writes was closed since the last ResetKeptFiles, so that the unit
// cannot commit; ResetKeptFiles stops keeping every file and clears that mark.
bool KeptWritesLost();
void ResetKeptFiles();

// In a child made by fork(): forgets the entries inherited from the parent, closing this
// process's copies of their descriptors, without touching the parent's locks.
void ForgetInheritedSharedFiles();

}  // namespace corvane
