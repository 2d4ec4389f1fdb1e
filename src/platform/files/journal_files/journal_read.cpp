/*
 * Reads a journal file back through ReadJournalRecords, with every read capped by the file's size,
 * and sorts a journal that another journal names into a NamedJournal state. LookAtJournal goes
 * through open, fstat, file type, the writer byte test and the read in that order, and stops at
 * the first step that fails, so the state tells how far it got and which fields are filled.
 * OfTheUnit, UndoneHere and SettlesItsUnit judge a record's contents only and never touch the
 * file.
 */
#include "platform/files/journal_files/journal_read.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "platform/files/file_errors.h"
#include "platform/files/journal_files/journal_file.h"
#include "platform/files/journal_files/journal_locks.h"

namespace corvane {
namespace {

// Reads the journal open at fd into `read`: 0, or the errno of a failed read.
int TryReadBack(int fd, ReadJournal& read) {
    struct stat st;
    // The size taken here caps every read below; a failed fstat returns its errno before anything
    // is read.
    if (::fstat(fd, &st) != 0) return errno;
    const bool ok = ReadJournalRecords(
        [fd, size = static_cast<int64_t>(st.st_size)](int64_t offset, size_t n, std::string& out) {
            // No more memory than the file holds, whatever length a header gives.
            n = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(n), std::max<int64_t>(size - offset, 0)));
            // With a file of 100 bytes, a read at 80 asking for 1000 takes 20, and a read at 120
            // takes none; the short result ends ReadJournalRecords' walk as a record cut short.
            out.resize(n);
            const ssize_t got = ReadFully(fd, out.data(), n, offset);
            if (got < 0) return false;
            // Shrunk to the bytes actually read, so a short read shows as a shorter header or
            // record, not as zeros.
            out.resize(static_cast<size_t>(got));
            return true;
        },
        read);
    // A false walk means a read failed; EIO stands in where errno is 0, so a failure never returns
    // 0.
    return ok ? 0 : errno != 0 ? errno : EIO;
}

}  // namespace

ReadJournal ReadBack(int fd) {
    ReadJournal read;
    if (const int error = TryReadBack(fd, read)) RaiseIoError(error);
    return read;
}

bool NamedJournal::Holds(const JournalContents& c, JournalContents::Role role) const {
    return state == State::Read && OfTheUnit(read, c, role);
}

bool NamedJournal::Unknown() const {
    return state == State::Unopenable || state == State::Unstated || state == State::Unreadable;
}

NamedJournal LookAtJournal(int dir, const std::string& name, LiveJournal live) {
    using State = NamedJournal::State;
    NamedJournal j;
    j.fd = std::make_shared<Descriptor>(OpenInFolder(dir, name, j.writable));
    if (j.fd->get() < 0) {
        j.error = errno;
        j.what = NoJournal(j.error);
        // ENOENT is Missing; a non-empty text from NoJournal (something else stands in the name)
        // is NoJournal; any other errno is Unopenable.
        j.state = j.error == ENOENT ? State::Missing : !j.what.empty() ? State::NoJournal : State::Unopenable;
        return j;
    }
    if (::fstat(j.fd->get(), &j.st) != 0) {
        j.error = errno;
        j.state = State::Unstated;
        return j;
    }
    if (!S_ISREG(j.st.st_mode)) {
        j.what = "not a plain file";
        j.state = State::NoJournal;
        return j;
    }
    // Noted even with LiveJournal::Read, so a caller knows the read may overlap its writer.
    j.live = OtherHolds(j.fd->get(), kJournalWriterByte);
    if (j.live && live == LiveJournal::Skip) {
        j.state = State::Live;
        return j;
    }
    j.error = TryReadBack(j.fd->get(), j.read);
    j.state = j.error == 0 ? State::Read : State::Unreadable;
    return j;
}

bool OfTheUnit(const ReadJournal& read, const JournalContents& c, JournalContents::Role role) {
    return read.kind == ReadJournal::Kind::Unit && read.contents.role == role && read.contents.mark == c.mark &&
           read.contents.identity == c.identity && read.contents.unit == c.unit;
}

bool UndoneHere(const JournalContents& c) {
    // Mark 05 alone: earlier records carry no role or parts to judge by.
    return c.mark >= 5 && c.role == JournalContents::Role::Unit && !c.committed && c.files.empty() && !c.parts.empty();
}

bool SettlesItsUnit(const JournalContents& c) {
    return c.mark >= 5 && c.role == JournalContents::Role::Unit && (c.committed || UndoneHere(c));
}

}  // namespace corvane
