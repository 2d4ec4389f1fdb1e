#include "platform/files/recovery/put_back.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/files/file_calls.h"
#include "platform/files/file_errors.h"
#include "platform/files/journal_files/old_bytes.h"
#include "platform/files/share_locks.h"
#include "platform/runtime/runtime_error.h"

namespace corvane::recovery {
namespace {

bool Covered(const std::vector<JournalEntry::Bytes>& old, int64_t from, int64_t to) {
    for (const JournalEntry::Bytes& r : old) {
        if (from >= to) break;
        if (r.offset > from) return false;
        from = std::max(from, r.offset + static_cast<int64_t>(r.size));
    }
    return from >= to;
}

// Whether bytes (at offset) are the old bytes the entry keeps there.
bool EqualsOld(const std::vector<JournalEntry::Bytes>& old, int64_t offset, const char* bytes, size_t n) {
    auto it = std::upper_bound(old.begin(), old.end(), offset,
                               [](int64_t at, const JournalEntry::Bytes& r) { return at < r.offset; });
    if (it == old.begin()) return false;
    --it;
    while (n > 0) {
        if (it == old.end() || it->offset > offset || offset >= it->offset + static_cast<int64_t>(it->size)) return false;
        const size_t at = static_cast<size_t>(offset - it->offset);
        const size_t take = std::min(n, it->size - at);
        if (std::memcmp(it->data + at, bytes, take) != 0) return false;
        bytes += take;
        n -= take;
        offset += static_cast<int64_t>(take);
        ++it;
    }
    return true;
}

bool AllNuls(const char* bytes, size_t n) {
    return std::all_of(bytes, bytes + n, [](char c) { return c == '\0'; });
}

// What a file of a unit is, as the rollback finds it.
enum class FileState {
    Foreign,  // not a state the commit can have left it in: restored or written by other means
    Before,   // as it was before the unit: nothing of the commit reached it
    Unit,     // holding some of what the commit wrote (or cut)
};

// The state of the file (held at fd, its length `length`) against the commit the entry
// describes: the commit can have left it with a length between the least and the most it gives
// it, and every piece of what it was writing either its old bytes, its new ones (by their sum),
// or NULs where it had cut the file and not yet written the piece. Raises the error of a failed
// read.
FileState StateOf(int fd, int64_t length, const JournalEntry& e) {
    const int64_t old_length = std::max<int64_t>(e.old_length, 0);
    if (length < std::min(e.shortest, e.new_length) || length > std::max(old_length, e.new_length))
        return FileState::Foreign;
    // The bytes a rollback puts back past the file's end must all be in the journal.
    if (!Covered(e.old, length, old_length)) return FileState::Foreign;
    bool before = length == old_length;
    std::string now;
    for (const JournalEntry::Written& w : e.written) {
        const int64_t end = std::min(w.offset + w.size, length);
        if (end <= w.offset) continue;
        now.resize(static_cast<size_t>(end - w.offset));
        const ssize_t got = ReadFully(fd, now.data(), now.size(), w.offset);
        if (got < 0) RaiseIoError(errno);
        if (got < static_cast<ssize_t>(now.size())) return FileState::Foreign;
        size_t piece = 0;
        bool same = true;
        // The pieces up to the file's end only: what lies past it is checked by its length.
        ForEachJournalPiece(w.offset, end - w.offset, e.old_length, [&](int64_t at, int64_t size) {
            const size_t index = piece++;
            if (!same) return;
            const char* bytes = now.data() + (at - w.offset);
            const size_t present = static_cast<size_t>(size);
            if (at < old_length && EqualsOld(e.old, at, bytes, present)) return;
            before = false;
            const bool whole = at + size == w.offset + w.size || (at + size) % kJournalPiece == 0 ||
                               (at < e.old_length && at + size == e.old_length);
            if (whole && JournalChecksum(bytes, present) == w.sums[index]) return;
            if (at >= e.shortest && AllNuls(bytes, present)) return;
            same = false;
        });
        if (!same) return FileState::Foreign;
    }
    return before ? FileState::Before : FileState::Unit;
}

// One file of a journal, as the rollback finds it.
struct Found {
    int folder_fd = -1;
    SharedFile* held = nullptr;  // nullptr: not there
    bool ours = false;           // this program had it open before the rollback
    bool replaced = false;       // another file than the one an earlier version's journal names
    struct stat st {};
};

}  // namespace

Holds::~Holds() {
    for (SharedFile* f : files_) ReleaseShared(f, Access::ReadWrite, Share::LockReadWrite);
}

std::optional<Stay> PutBack(const std::vector<UnitJournal*>& journals, JournalFolders& folders, Holds& holds,
                            JournalOutcome& done) {
    struct Item {
        const UnitJournal* journal;
        const JournalEntry* entry;
        Found found;
    };
    std::vector<Item> items;
    for (const UnitJournal* j : journals)
        for (const JournalEntry& e : j->contents().files) items.push_back({j, &e, {}});
    for (Item& item : items) {
        const JournalEntry& e = *item.entry;
        const std::optional<int> dir = EntryFolder(folders, *item.journal, e);
        if (!dir)
            return Refuses("it was written by an earlier version for files of another folder (" +
                           ShownJournalText(e.path, 200) + ")");
        if (*dir < 0) return Waits("the ledger folder that its folder's LEDGRPOS.DAT names cannot be found");
        Found& f = item.found;
        f.folder_fd = *dir;
        bool writable = true;
        Descriptor fd(OpenInFolder(*dir, e.name, writable));
        if (fd.get() < 0) {
            if (errno == ENOENT) continue;
            if (errno == ELOOP) return Refuses(ShownJournalText(e.name) + " is a link, not a plain file");
            if (errno == EISDIR || errno == ENXIO || errno == ENODEV)
                return Refuses(ShownJournalText(e.name) + " is not a plain file");
            if (errno == EACCES || errno == EPERM || errno == EROFS)
                return Waits(ShownJournalText(e.name) + " cannot be read by this user");
            RaiseOpenError(errno, (item.journal->contents().mark >= 4
                                       ? item.journal->folder
                                       : folders.Path(*folders.Of(item.journal->contents(), e))) +
                                      e.name);
        }
        if (::fstat(fd.get(), &f.st) != 0) RaiseIoError(errno);
        if (!S_ISREG(f.st.st_mode)) return Refuses(ShownJournalText(e.name) + " is not a plain file");
        const int mark = item.journal->contents().mark;
        if (mark < 3 && (e.dev != 0 || e.ino != 0) && (f.st.st_dev != e.dev || f.st.st_ino != e.ino)) {
            f.replaced = true;  // the earlier version's journal knows its file by device and inode
            continue;
        }
        if (!writable) return Waits(ShownJournalText(e.name) + " cannot be written by this user");
        f.ours = FindSharedFile(f.st.st_dev, f.st.st_ino) != nullptr;
        try {
            f.held = AcquireSharedDescriptor(fd.release(), f.st, Access::ReadWrite, Share::LockReadWrite);
        } catch (const RuntimeError& error) {
            if (error.number() != err::PermissionDenied) throw;
            // Most often another program's save of a moment: looked at again shortly.
            return Waits(ShownJournalText(e.name) + " is in use by another program", true);
        }
        holds.Add(f.held);
        // Its length as it is now that it is held: another program may have written it between
        // the look above and the hold.
        if (::fstat(SharedFileDescriptor(f.held), &f.st) != 0) RaiseIoError(errno);
    }

    std::vector<int> removed_in;  // folders a created file was removed from
    const auto remove = [&](const JournalEntry& e, const Found& f) {
        // Only while the name is still the file held.
        if (!StillNamed(f.folder_fd, e.name, SharedFileDescriptor(f.held))) return;
        if (!FileChangeAllowed()) RaiseIoError(errno);
        if (::unlinkat(f.folder_fd, e.name.c_str(), 0) != 0 && errno != ENOENT) RaiseOpenError(errno, e.name);
        removed_in.push_back(f.folder_fd);
    };
    for (const Item& item : items) {
        const JournalEntry& e = *item.entry;
        const Found& f = item.found;
        if (e.new_length < 0) {
            // Noted before its hold created it: removed while it is still empty and no other
            // open of this program uses it.
            if (f.held && f.st.st_size == 0 && !f.ours) remove(e, f);
            continue;
        }
        if (f.replaced) {
            done.left.push_back(ShownJournalText(e.name) + " (it was changed or replaced since)");
            continue;
        }
        if (!f.held) {
            if (e.old_length >= 0) done.left.push_back(ShownJournalText(e.name) + " (it is missing)");
            continue;
        }
        const int fd = SharedFileDescriptor(f.held);
        const FileState state =
            item.journal->contents().mark >= 3
                ? StateOf(fd, f.st.st_size, e)
                : (Covered(e.old, f.st.st_size, std::max<int64_t>(e.old_length, 0)) ? FileState::Unit : FileState::Foreign);
        if (state == FileState::Foreign) {
            done.left.push_back(ShownJournalText(e.name) + " (it was changed or replaced since)");
            continue;
        }
        if (state == FileState::Unit) done.unit_bytes_found = true;
        if (!PutBackOldBytes(fd, e)) RaiseIoError(errno);
        done.restored.push_back(ShownJournalText(e.name));
        // A file the unit created goes again, unless this program holds it already.
        if (e.old_length < 0 && !f.ours) remove(e, f);
    }
    for (int dir : removed_in) ::fsync(dir);
    return std::nullopt;
}

}  // namespace corvane::recovery
