#include "platform/files/journal_files/journal_stamp.h"

#include <fcntl.h>

#include "platform/files/file_calls.h"
#include "platform/files/journal_files/journal_locks.h"

namespace corvane {
namespace {

// The length of the stamp's lock: one byte, two a commit counted, and one more while a commit runs.
off_t StampLength(const JournalStamp& s) {
    return 1 + 2 * static_cast<off_t>(s.commits % kStampedCommits) + (s.committing ? 1 : 0);
}

bool StampLock(int fd, short type, off_t from, off_t length) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = kJournalStampByte + from;
    fl.l_len = length;
    while (::fcntl(fd, F_OFD_SETLK, &fl) != 0)
        if (errno != EINTR) return false;
    return true;
}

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

bool SetJournalStamp(int fd, const JournalStamp& from, const JournalStamp& to) {
    const off_t had = from.writer == JournalStamp::Writer::Stamped ? StampLength(from) : 0;
    const off_t wants = StampLength(to);
    if (wants > had) return StampLock(fd, F_WRLCK, 0, wants);
    if (wants < had) return StampLock(fd, F_UNLCK, wants, had - wants);
    return true;
}

}  // namespace corvane
