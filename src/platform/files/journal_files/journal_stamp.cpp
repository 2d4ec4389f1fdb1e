/*
 * Keeps a journal writer's commit count in the lengths of open-file-description locks: the writer
 * grows or shrinks a lock from kJournalStampByte and one a slot past kJournalMarksByte, and
 * another program measures them with F_OFD_GETLK. Lock tests do not report locks held through the
 * same open description, so only another program's locks are read.
 */
#include "platform/files/journal_files/journal_stamp.h"

#include <fcntl.h>

#include <cctype>

#include "platform/files/file_calls.h"
#include "platform/files/journal_files/journal_locks.h"

namespace corvane {
namespace {

// The length of the stamp's lock: one byte, two a commit counted, and one more while a commit runs.
off_t StampLength(const JournalStamp& s) {
    // Three commits with one under way: 1 + 6 + 1 = 8 bytes; ReadJournalStamp reads 8 back as 7
    // counted, 3 commits, odd so committing.
    return 1 + 2 * static_cast<off_t>(s.commits % kStampedCommits) + (s.committing ? 1 : 0);
}

bool LockRange(int fd, short type, off_t start, off_t length) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = length;
    // F_OFD_SETLK never waits; retried only on EINTR, any other failure leaves errno for the
    // caller.
    while (::fcntl(fd, F_OFD_SETLK, &fl) != 0)
        if (errno != EINTR) return false;
    return true;
}

bool StampLock(int fd, short type, off_t from, off_t length) {
    return LockRange(fd, type, kJournalStampByte + from, length);
}

// The lock another program holds from `start` (tested over its first byte): its length, 0 where
// none is there, -1 where the system refused the test.
off_t HeldFrom(int fd, off_t start) {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = 1;
    if (::fcntl(fd, F_OFD_GETLK, &fl) != 0) return -1;
    // A conflicting lock that starts elsewhere is not the one measured from `start`: 0.
    if (fl.l_type == F_UNLCK || fl.l_start != start) return 0;
    return fl.l_len;
}

// Slot + 1 keeps slot 0 off the one-byte lock at kJournalMarksByte that says marks are kept.
off_t MarkStart(uint32_t slot) { return kJournalMarksByte + kFileMarkStride * (static_cast<off_t>(slot) + 1); }

off_t MarkLength(uint32_t commits) { return 1 + static_cast<off_t>(commits % kStampedCommits); }

}  // namespace

JournalStamp ReadJournalStamp(int fd) {
    JournalStamp stamp;
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kJournalStampByte;
    fl.l_len = 1;
    if (::fcntl(fd, F_OFD_GETLK, &fl) != 0) {
        stamp.writer = JournalStamp::Writer::Unknown;
        return stamp;
    }
    // A lock over the stamp byte that starts before it is no stamp: the writer byte decides.
    if (fl.l_type != F_UNLCK && fl.l_start == kJournalStampByte && fl.l_len >= 1) {
        const off_t counted = fl.l_len - 1;
        stamp.writer = JournalStamp::Writer::Stamped;
        stamp.commits = static_cast<uint32_t>(counted / 2);
        stamp.committing = counted % 2 == 1;
        return stamp;
    }
    switch (WhoHolds(fd, kJournalWriterByte)) {
        case ByteHolder::None: stamp.writer = JournalStamp::Writer::Gone; break;
        case ByteHolder::Other: stamp.writer = JournalStamp::Writer::Unstamped; break;
        case ByteHolder::Unknown: stamp.writer = JournalStamp::Writer::Unknown; break;
    }
    return stamp;
}

uint32_t FileMarkSlot(const std::string& name) {
    // FNV-1a over the name in upper case.
    uint32_t h = 2166136261u;
    for (const char c : name) {
        h ^= static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c)));
        h *= 16777619u;
    }
    // Upper case first, so "a.dat" and "A.DAT" share a slot.
    return h % kFileMarks;
}

bool KeepFileMarks(int fd) { return LockRange(fd, F_WRLCK, kJournalMarksByte, 1); }

bool SetFileMark(int fd, uint32_t slot, std::optional<uint32_t> from, uint32_t to) {
    // Growing takes the whole new length in one call; shrinking lets go of the tail only, so the
    // lock never vanishes between. From 2 (3 bytes) to 5 takes 6 bytes; from 5 to 1 frees 4 bytes
    // from start + 2.
    const off_t had = from ? MarkLength(*from) : 0;
    const off_t wants = MarkLength(to);
    if (wants > had) return LockRange(fd, F_WRLCK, MarkStart(slot), wants);
    if (wants < had) return LockRange(fd, F_UNLCK, MarkStart(slot) + wants, had - wants);
    return true;
}

// Exactly one byte: the lock KeepFileMarks takes.
bool KeepsFileMarks(int fd) { return HeldFrom(fd, kJournalMarksByte) == 1; }

bool ReadFileMark(int fd, uint32_t slot, std::optional<uint32_t>& mark) {
    const off_t held = HeldFrom(fd, MarkStart(slot));
    if (held < 0) return false;
    mark.reset();
    if (held > 0) mark = static_cast<uint32_t>((held - 1) % kStampedCommits);
    return true;
}

bool MarkFrom(uint32_t mark, uint32_t first) {
    // The uint32_t difference wraps modulo 2^32, a multiple of kStampedCommits, so this is the
    // distance round the count: first 1048570, mark 3 gives 9, from first on; mark first - 1 gives
    // 1048575, before it.
    return (mark - first) % kStampedCommits < kStampedCommits / 2;
}

bool SetJournalStamp(int fd, const JournalStamp& from, const JournalStamp& to) {
    // No stamp held yet counts as none.
    const off_t had = from.writer == JournalStamp::Writer::Stamped ? StampLength(from) : 0;
    const off_t wants = StampLength(to);
    if (wants > had) return StampLock(fd, F_WRLCK, 0, wants);
    if (wants < had) return StampLock(fd, F_UNLCK, wants, had - wants);
    return true;
}

}  // namespace corvane
