#pragma once
// The writing side of the rollback journal of a unit of work, in the file layer.
//
// While a unit is running in this program, the files it holds keep their writes in memory
// (pending_writes.h): every read, length and cut of such a file in this program sees them, and
// nothing reaches the disk. Files the unit does not hold are written as always. A failure
// before the commit, or the end of the program, leaves every file as it was on disk.
//
// The commit: (1) a journal file in the folder of the unit's first held file, which this
// program holds (a lock of its writer byte) for as long as it runs, receives in one write what
// the unit is (as the clerk knows it) and, for every file it changes, its name in that folder
// or in the ledger folder (journal_layout.h), its old length (or that the unit created it), the
// old bytes of every range it overwrites or cuts away, the length it gives it and a sum of each
// piece of what it writes, closed by a checksum; it is synced before any data write. (2) The
// files are written in large writes and their lengths set; then each is synced (all their
// writes started first, so that the syncs overlap), and the folder of every file the unit
// created. (3) The commit point, synced: the journal cleared (its header overwritten with NULs;
// a journal past 1 MiB is then cut to nothing), or, for a unit that writes in the ledger folder
// too (whose files a part journal there covers, written and synced before the unit's journal),
// the journal marked committed; then the part cleared and synced, and only then the journal
// cleared, so that a part whose unit's journal is gone never belongs to a unit that committed. A
// part that cannot be cleared is given up with the marked journal, for the next start to finish.
// SIGTERM, SIGHUP and SIGINT wait while it runs. The journal file stays between units while its
// program runs. A failure during (2) puts the old bytes and lengths back at once, while the files
// are still held. A failed write or sync of the commit point is taken back first: the head of
// the journal's first record (its mark and length, as written) written again and synced; where
// that fails too (a share gone), nothing is put back and the journals are given up as they are,
// every file written, for the next start to finish or undo whole as the head on disk says. A
// failure before the commit point whose files cannot all be put back (a sync failed, then the
// share was gone) gives the journals up too, for the next start to undo the unit whole.
//
// A journal whose writer is gone is rolled back by the next start or unit (journal_recovery.h).
#include <string>

#include "platform/runtime/runtime_error.h"

namespace corvane {

class SharedFile;
class PendingFile;

// Starts keeping the writes of held files in this program (one unit at a time).
void BeginKeptWrites();
bool KeptWritesActive();
// What the unit is, as the clerk knows it ("ticket 5001"): the journal's header, and what the
// message says when the unit is rolled back after its program stopped.
void DescribeKeptWrites(std::string what);
// Notes in the unit's journal, before the unit's hold creates it, that the file at path is
// the unit's own: if the program stops before the unit commits, the rollback removes it while
// it is still empty. Raises the run-time error of a failed write of the note, and error 75
// for a file outside the folders a journal can name (the unit's folder and its ledger folder).
void NoteCreatedFile(const std::string& path);
// The file of this lock descriptor, held by the unit as `path`, keeps its writes until the
// commit (created: the unit's hold created it). Called by RecordFile::KeepWritesUntilCommit.
void KeepWritesOf(SharedFile* file, bool created, const std::string& path);
// Writes every kept file out through the journal, as above. On a failure the files are put
// back as they were and the failure is raised as a run-time error (61 for a full disk); where
// the commit point failed and could not be taken back, or the files could not be put back,
// error 57 (CommitLeftToNextStart), whose text says what the files hold and what to do.
// After it, or after DropKeptWrites, nothing is kept any more until the next BeginKeptWrites.
void CommitKeptWrites();
// Forgets every kept write: the files stay as they are on disk.
void DropKeptWrites();
// The error (57) of a commit that failed and is left as it is to the next start of a program on
// its data folder: its journals are given up as they are, and what it wrote is on its files. Its
// text tells the clerk what the files hold until that start and what to do; whoever reports the
// unit's end says no more than that (not that nothing was written). The description is "Device
// I/O error (...)", as the error trap shows it; told() is the text inside, for a program whose
// trap shows only the number's message. Until that start no unit of this program writes the
// files its journals name (IsGivenUpJournal).
class CommitLeftToNextStart : public RuntimeError {
public:
    explicit CommitLeftToNextStart(std::string told);
    const std::string& told() const { return told_; }

private:
    std::string told_;
};
// Its commit point failed and could not be taken back: every file of the unit was written, and
// the next start finishes the unit or undoes it whole, as its journal's head on disk says. The
// work may be on file: the clerk is to look it up after that start before entering it again.
class CommitInDoubt : public CommitLeftToNextStart {
public:
    using CommitLeftToNextStart::CommitLeftToNextStart;
};
// A failure before its commit point (a data file's sync, say) whose files could not be put back
// (the share gone meanwhile): what was written stays on the files until the next start undoes
// it, and the work is to be done again after that start.
class CommitNotPutBack : public CommitLeftToNextStart {
public:
    using CommitLeftToNextStart::CommitLeftToNextStart;
};

// For the file layer: a child made by fork() starts with no unit and no journal of its own.
void ForgetInheritedJournal();

// For the record routines: the kept writes of the file of this lock descriptor, or nullptr when
// the file is not kept by the running unit (written as always). With `writing`, a kept file
// that has no writes yet starts keeping them.
PendingFile* PendingWritesOf(SharedFile* file, bool writing);

}  // namespace corvane
