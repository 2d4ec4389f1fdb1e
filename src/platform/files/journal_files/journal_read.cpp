#include "platform/files/journal_files/journal_read.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "platform/files/file_calls.h"
#include "platform/files/file_errors.h"

namespace corvane {

ReadJournal ReadBack(int fd) {
    ReadJournal read;
    struct stat st;
    if (::fstat(fd, &st) != 0) RaiseIoError(errno);
    const bool ok = ReadJournalRecords(
        [fd, size = static_cast<int64_t>(st.st_size)](int64_t offset, size_t n, std::string& out) {
            // No more memory than the file holds, whatever length a header gives.
            n = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(n), std::max<int64_t>(size - offset, 0)));
            out.resize(n);
            const ssize_t got = ReadFully(fd, out.data(), n, offset);
            if (got < 0) return false;
            out.resize(static_cast<size_t>(got));
            return true;
        },
        read);
    if (!ok) RaiseIoError(errno);
    return read;
}

bool OfTheUnit(const ReadJournal& read, const JournalContents& c, JournalContents::Role role) {
    return read.kind == ReadJournal::Kind::Unit && read.contents.role == role && read.contents.mark == c.mark &&
           read.contents.identity == c.identity && read.contents.unit == c.unit;
}

bool UndoneHere(const JournalContents& c) {
    return c.mark >= 5 && c.role == JournalContents::Role::Unit && !c.committed && c.files.empty() && !c.parts.empty();
}

bool SettlesItsUnit(const JournalContents& c) {
    return c.mark >= 5 && c.role == JournalContents::Role::Unit && (c.committed || UndoneHere(c));
}

}  // namespace corvane
