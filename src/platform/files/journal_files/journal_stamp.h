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
//
// A read is made again only for a commit over the files it read, not for another program's save of
// other files. So each commit also leaves, beside the stamp, which of its writer's commits last
// wrote each file ("file marks"): a file's name (without regard to case) picks one of kFileMarks
// slots, and a lock in that slot's range, past the stamp's, is as long as that commit's count
// (modulo kStampedCommits) plus one. The commit sets the marks of the files it writes before it
// sets its stamp, so a look that reads a journal's stamp and then a mark sees the mark of every
// commit the stamp counts. Two names may share a slot: a read is then made again for nothing, which
// costs little. A writer that keeps marks says so by a lock of one byte at kJournalMarksByte, so a
// look can tell it from a writer of an earlier version that stamps but marks nothing; the marks go
// with the writer's locks when it ends.
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

namespace corvane {

inline constexpr off_t kJournalStampByte = 2;
inline constexpr uint32_t kStampedCommits = uint32_t{1} << 20;
// The file marks lie past the longest stamp (3 + 2 * kStampedCommits bytes from byte 2): the byte
// that says a writer keeps them, then one range of kFileMarkStride bytes a slot, longer than any
// mark, so that no two of a writer's locks ever touch and merge.
inline constexpr off_t kJournalMarksByte = off_t{1} << 22;
inline constexpr uint32_t kFileMarks = 4096;
inline constexpr off_t kFileMarkStride = off_t{1} << 21;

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

// The slot of a file's mark: its plain name, without regard to case.
uint32_t FileMarkSlot(const std::string& name);

// The writer's side: says that it keeps file marks (once, with its first stamp); sets the mark of
// `slot` to the commit counted `to` (from `from`, the mark it holds now, if any). False with errno
// where the system refused the lock.
bool KeepFileMarks(int fd);
bool SetFileMark(int fd, uint32_t slot, std::optional<uint32_t> from, uint32_t to);

// Another program's side, on a journal whose writer runs: whether the writer keeps file marks, and
// the count of its last commit that wrote a file of `slot` into `mark` (none: no commit of its
// wrote one). Where the system refuses the test, a writer is taken to keep none, or ReadFileMark
// is false: every commit of its is then taken as one that may have written the file.
bool KeepsFileMarks(int fd);
bool ReadFileMark(int fd, uint32_t slot, std::optional<uint32_t>& mark);

// Whether a commit counted `mark` may be one of those counted from `first` on (in the order the
// count goes round in): a mark from before `first` is of a commit that ended before them. A mark
// past the last commit a look counted (a commit begun since) may hide one of them: it counts as one.
bool MarkFrom(uint32_t mark, uint32_t first);

}  // namespace corvane
