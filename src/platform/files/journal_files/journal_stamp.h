#pragma once
// What a running program's journal says of its commits, for the reads of other running programs.
//
// A save that holds its files against other writers only (the customer payment's lot files)
// lets another program read them while its commit writes them, and a read that overlaps a commit
// sees part of it. So the writer of a journal keeps, beside its writer byte and for as long as it
// runs, a lock of a range of the journal's bytes from kJournalStampByte: its length says how many
// commits have written the journal (counted modulo kStampedCommits) and whether one is under way.
// A look tests it with one lock test, which also says whether the writer runs; a read whose look
// after it finds the count moved, or a commit under way at either look, overlapped a commit and is
// made again (journal_recovery.h, LookedRead). The stamp changes in one lock call each way: taken
// longer, or let go of at its end. Journals of earlier versions carry none, and are judged by their
// writer byte alone.
#include <sys/types.h>

#include <cstdint>

namespace corvane {

inline constexpr off_t kJournalStampByte = 2;
inline constexpr uint32_t kStampedCommits = uint32_t{1} << 20;

struct JournalStamp {
    enum class Writer {
        Gone,       // no program holds the writer byte: the journal may be hot
        Stamped,    // its writer runs, and says how many commits wrote the journal
        Unstamped,  // its writer runs, and is of an earlier version that stamps nothing
        Unknown,    // the system refused the lock test (a lock service not answering)
    };
    Writer writer = Writer::Gone;
    uint32_t commits = 0;     // Stamped: commits that wrote the journal, modulo kStampedCommits
    bool committing = false;  // Stamped: one is under way
    bool operator==(const JournalStamp&) const = default;
};

// The stamp of the journal open at fd, as another program sees it: one lock test where its writer
// stamps, one more (its writer byte) where it does not.
JournalStamp ReadJournalStamp(int fd);

// The writer's side, on its own journal: the stamp set from `from` to `to` (the stamp it holds
// now; none yet where `from.writer` is not Stamped). False with errno where the system refused
// the lock.
bool SetJournalStamp(int fd, const JournalStamp& from, const JournalStamp& to);

}  // namespace corvane
