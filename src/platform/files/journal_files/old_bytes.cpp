/*
 * Rolls a file back to what a journal entry keeps of it: cached pages are dropped, old runs
 * written at their offsets, length cut to the old one, data synced.
 */
#include "platform/files/journal_files/old_bytes.h"

#include <sys/stat.h>

#include "platform/files/file_calls.h"
#include "platform/files/shared_file.h"

namespace corvane {

bool PutBackOldBytes(int fd, const JournalEntry& e) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return false;
    if (SharedFile* shared = FindSharedFile(st.st_dev, st.st_ino); shared && shared->cache) shared->cache->Forget();
    for (const JournalEntry::Bytes& r : e.old)
        if (!WriteFully(fd, r.data, r.size, r.offset)) return false;
    // A length of -1 (a file the unit created) cuts to nothing.
    const int64_t length = e.old_length < 0 ? 0 : e.old_length;
    if (st.st_size != length && !CutTo(fd, length)) return false;
    return SyncData(fd);
}

}  // namespace corvane
