#pragma once
// One operation that writes several files (a ticket save, a vendor save, a posting): before the
// first write, every file it will write is opened with every other program locked out and held
// until the unit ends, so that another program's hold is met while nothing is written yet; room
// for what it will append is reserved beforehand, so that a full disk is met then too. The
// record routines of the operation open the held files again inside this program as usual, and
// their "close all files" leaves the holds in place (the error trap's close releases them).
//
// All or nothing: the writes to held files wait in memory until Commit, which writes them
// through a rollback journal (platform/files/journal.h). A unit that ends without Commit (an
// error, the trap's Leave, the end of the program) leaves every held file as it was; a commit
// that fails puts them back. A journal left by a program that stopped during its commit is
// rolled back when a unit holds its files (and at the start of every program). One that cannot
// be rolled back yet (journal_recovery.h: another program holds one of its files, or this user
// may not write them) keeps every unit off the files it names: the unit waits for it as for a
// held file, then tells the clerk which journal waits and is refused with error 70.
//
// A unit begun while another runs in the program joins it: its holds are the outer unit's, its
// Commit and Release do nothing, and only the outermost unit commits.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/held_folders.h"
#include "platform/files/ledger_folder.h"
#include "platform/files/record_file.h"

namespace corvane {

// How long a unit waits for files another program holds for the moment of its own writes: as
// long as any open waits for such a file (record_file.h).
inline constexpr std::chrono::milliseconds kUnitHoldWait = kHeldFileWait;

// A file a unit of work holds: its path and record length.
struct UnitFile {
    std::string path;
    int record_length = 1;
    Share share = Share::LockReadWrite;
};

class UnitOfWork {
public:
    UnitOfWork();
    ~UnitOfWork();
    UnitOfWork(const UnitOfWork&) = delete;
    UnitOfWork& operator=(const UnitOfWork&) = delete;

    // Opens path (created when missing) for reading and writing, others locked out, and holds
    // it. Another program's hold is error 70 (Permission Denied), raised here; with a wait, the
    // hold is tried again until the wait is over (another workstation's unit of work holds its
    // files only for the moment of its own writes). With Share::LockWrite only other writers
    // are locked out, so other programs may go on reading the file meanwhile. A file the unit
    // holds already is not opened again; a file the hold created is removed again when the
    // unit ends without writing to it.
    void Hold(const std::string& path, int record_length,
              std::chrono::milliseconds wait = std::chrono::milliseconds(0), Share share = Share::LockReadWrite);
    // Holds every file of the list, or none: when another program holds one of them, the ones
    // taken by this call are let go again and the whole list is tried again until `wait` is
    // over, then error 70. Taking all or none means two units waiting for each other's files
    // never keep each other out for good. A file of a ledger folder that is not there, or of the
    // data folder the program was started in where that is not there any more, is FolderRefusal
    // (error 76, platform/files/folder_missing.h), the clerk told which folder first, unless a
    // journal that waits for the ledger folder names a file held before: that journal's error 70
    // then.
    void HoldAll(const std::vector<UnitFile>& files, std::chrono::milliseconds wait = std::chrono::milliseconds(0));
    // Whether the unit holds the file at path.
    bool Holds(const std::string& path) const;
    // The held open of the file at path, to read and write through (error 52 when the unit
    // does not hold it).
    RecordFile& File(const std::string& path);

    // Reserves disk room so that the file can grow to `bytes` without running out of space;
    // its length and contents stay as they are. No room, or a length beyond the program's file
    // size limit, is error 61 (Disk is Full).
    static void Reserve(const std::string& path, int64_t bytes);
    // The same for a file of fixed-length records that will hold `records` records.
    static void ReserveRecords(const std::string& path, int record_length, int64_t records);
    // What the unit is, as the clerk knows it ("ticket 5001", "the payment of voucher DEMO-1"):
    // kept in the journal, and named by the message if the unit is rolled back after its
    // program stopped. A joined unit names the outer one when it has no name yet.
    void Describe(std::string what);
    // Writes every held file's writes out, all or nothing; a failure is raised as a run-time
    // error (61 for a full disk) with every file as it was. Where the commit's look finds the data
    // folder gone from its path before its journal, or a write or a sync fails and, every file put
    // back, the data folder or the unit's ledger folder is not at its path (a share let go under
    // the commit, which fails its calls as a failing disk would), it is FolderRefusal, the clerk
    // told so as the holds tell it: nothing was written, and the same press saves once the folder
    // is back. Nothing is kept after it: later writes of the unit go straight to the files. A
    // joined unit's Commit does nothing.
    void Commit();
    bool joined() const { return outer_ != nullptr; }

    // Releases every hold (also when the unit goes out of scope or the error trap closes every
    // file). When the unit's holds rolled back journals that a stopped program left, the clerk is
    // told what was undone, in one message, once the files are let go. A file a hold created and
    // nothing wrote (still empty) is removed first, so that a unit that stops before its writes
    // leaves the folder as it was; where the program ends inside the unit, such files are removed
    // all the same.
    void Release();

    // The writes of the unit, named as the clerk knows them ("TICKET.DAT", "the freight
    // posting"): Writing before a write begins, Written once it is done. Since a unit's writes
    // reach the files only at its commit, all or nothing, a unit that fails has written
    // nothing: Began() is false and Account() says so. A commit left to the next start
    // (CommitLeftToNextStart: its commit point in doubt, or its files not put back) wrote its
    // files, and its error says what they hold until that start and what to do:
    // LeftToNextStart() is true, and a report of the unit's end adds nothing to that.
    void Writing(std::string what);
    void Written();
    bool Began() const { return false; }
    bool LeftToNextStart() const { return outer_ ? outer_->LeftToNextStart() : left_to_next_start_; }
    std::string Account() const;

private:
    // Closes the holds from index `from` on, the files they created and nothing wrote removed
    // first (RemoveCreatedFrom).
    void ReleaseFrom(size_t from);
    void RemoveCreatedFrom(size_t from);
    void HoldOne(const std::string& path, int record_length, Share share);
    // Raises FolderMissing where the data folder of the unit's first file, or a folder the unit
    // holds besides it (the ledger folder), is not at its path now.
    void CheckFoldersThere() const;
    // Rolls back the hot journals of the folders of the holds from index `from` on.
    void RollBackHotJournalsOfHolds(size_t from);
    // The open held file of this resolved path (nullptr when none).
    RecordFile* HeldAs(const std::string& resolved) const;
    // Holds the folders of the files that no hold of the program reaches yet (the ledger folder)
    // until the unit's release (held_folders.h).
    void HoldFoldersOf(const std::vector<UnitFile>& files);

    UnitOfWork* outer_ = nullptr;  // the running unit this one joined
    bool left_to_next_start_ = false;  // its commit raised CommitLeftToNextStart
    bool described_ = false;
    std::string what_;  // the unit as the clerk knows it
    std::vector<std::unique_ptr<HeldFolder>> folders_;
    std::vector<std::string> looked_;  // the folders whose paths its holds looked at

    std::vector<std::unique_ptr<RecordFile>> held_;
    // Per hold: whether the hold created the file, and which file it created (device, inode).
    struct Created {
        bool created = false;
        uint64_t device = 0;
        uint64_t inode = 0;
    };
    std::vector<Created> created_;
    std::vector<std::string> written_;
    std::string writing_;
};

}  // namespace corvane
