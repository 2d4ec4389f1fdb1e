#pragma once
// The rollback journal of a unit of work, in the file layer.
//
// While a unit is running in this program, the files it holds keep their writes in memory
// (pending_writes.h): every read, length and cut of such a file in this program sees them, and
// nothing reaches the disk. Files the unit does not hold are written as always. A failure
// before the commit, or the end of the program, leaves every file as it was on disk.
//
// The commit: (1) a journal file in the folder of the unit's first held file, which this
// program holds (an open-file-description lock) for as long as it runs, receives in one write
// what the unit is (as the clerk knows it), and for every file it changes: its path, device and
// inode, old length (or that the unit created it) and the old bytes of every range it
// overwrites or cuts away, closed by a checksum; it is synced before any data write. (2) The
// files are written in large writes and their lengths set; then each is synced (all their
// writes started first, so that the syncs overlap). (3) The journal is cleared (its header
// overwritten with NULs; a journal past 1 MiB is cut to nothing) and synced: the commit point.
// The journal file stays between units while its program runs. A failure during (2) puts the
// old bytes and lengths back at once, while the files are still held.
//
// A journal whose writer is gone (its lock can be taken) and whose checksum holds is hot: it is
// rolled back (old bytes, old lengths, files the unit created removed), the files synced, the
// journal deleted. A journal whose checksum does not hold was never complete, so no data write
// began, or was cleared after its commit: it is deleted. Every file a hot journal names is held by the rollback first; a
// journal naming a file that another running program holds is left for later.
#include <functional>
#include <string>
#include <vector>

namespace corvane {

class SharedFile;

// Starts keeping the writes of held files in this program (one unit at a time).
void BeginKeptWrites();
bool KeptWritesActive();
// What the unit is, as the clerk knows it ("ticket 5001"): the journal's header, and what the
// message says when the unit is rolled back after its program stopped.
void DescribeKeptWrites(std::string what);
// Notes in the unit's journal, before the unit's hold creates it, that the file at path is
// the unit's own: if the program stops before the unit commits, the rollback removes it while
// it is still empty. Raises the run-time error of a failed write of the note.
void NoteCreatedFile(const std::string& path);
// The file of this lock descriptor keeps its writes until the commit (created: the unit's hold
// created it). Called by RecordFile::KeepWritesUntilCommit.
void KeepWritesOf(SharedFile* file, bool created);
// Writes every kept file out through the journal, as above. On a failure the files are put
// back as they were and the failure is raised as a run-time error (61 for a full disk).
// After it, or after DropKeptWrites, nothing is kept any more until the next BeginKeptWrites.
void CommitKeptWrites();
// Forgets every kept write: the files stay as they are on disk.
void DropKeptWrites();

// For the file layer: a kept file's descriptor closes (its writes are lost: the unit can no
// longer commit), and a child made by fork() starts with no unit of its own.
void ForgetKeptFile(SharedFile* file);
void ForgetInheritedJournal();

// Rolls back every hot journal in folder (and deletes the incomplete ones); returns what each
// rolled-back journal's unit was. A rollback that fails part-way raises its run-time error and
// leaves that journal to be rolled back again.
std::vector<std::string> RollBackHotJournals(const std::string& folder);

// The one message that tells the clerk what the rollbacks undid ("" when nothing).
std::string UndoneWorkMessage(const std::vector<std::string>& undone);
// Tells the clerk, in one message box, what the rollbacks undid (nothing when nothing).
void ShowUndoneWork(const std::vector<std::string>& undone);

// At the start of a program, before any form loads, in every folder the program writes
// (FoldersWrittenBy): removes the temporary files of whole-file replacements whose writer is
// gone, rolls back the hot journals, and tells the clerk, in one message, what was undone.
void RollBackAtStart(const std::string& data_folder);

// Names the folders besides the data folder that a program writes, from its data folder (the
// ledger folder its settings name, for a program that posts to the ledger); a run-time error
// means there is none. Registered by the module that writes there, before main.
using StartFolders = std::function<std::vector<std::string>(const std::string& data_folder)>;
void AddStartFolders(StartFolders provider);
// The data folder and the folders the registered modules name, each once.
std::vector<std::string> FoldersWrittenBy(const std::string& data_folder);

// For the record routines: the kept writes of the file of this lock descriptor, or nullptr when
// the file is not kept by the running unit (written as always). With `writing`, a kept file
// that has no writes yet starts keeping them.
class PendingFile;
PendingFile* PendingWritesOf(SharedFile* file, bool writing);

// The journal's file name pattern: CORVANE-<number>.JNL in the folder.
bool IsJournalName(const std::string& name);

}  // namespace corvane
