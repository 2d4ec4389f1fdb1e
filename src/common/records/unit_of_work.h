#pragma once
// One operation that writes several files (a ticket save, a vendor save, a posting): before the
// first write, every file it will write is opened with every other program locked out and held
// until the unit ends, so that another program's hold is met while nothing is written yet; room
// for what it will append is reserved beforehand, so that a full disk is met then too. The
// record routines of the operation open the held files again inside this program as usual, and
// their "close all files" leaves the holds in place (the error trap's close releases them).
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/record_file.h"

namespace corvane {

// How long a unit waits for files another program holds for the moment of its own writes.
inline constexpr std::chrono::milliseconds kUnitHoldWait{3000};

// A file a unit of work holds: its path and record length.
struct UnitFile {
    std::string path;
    int record_length = 1;
    Share share = Share::LockReadWrite;
};

class UnitOfWork {
public:
    UnitOfWork() = default;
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
    // never keep each other out for good.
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
    // Releases every hold (also when the unit goes out of scope or the error trap closes every
    // file). A file a hold created and nothing wrote (still empty) is removed first, so that a
    // unit that stops before its writes leaves the folder as it was.
    void Release();

    // The writes of the unit, named as the clerk knows them ("TICKET.DAT", "the freight
    // posting"), for the account of a unit that fails part-way: Writing before a write begins,
    // Written once it is done.
    void Writing(std::string what);
    void Written();
    bool Began() const { return !written_.empty() || !writing_.empty(); }
    // "nothing was written" before the first write; otherwise what was written, what was being
    // written when it failed, and that nothing after it was.
    std::string Account() const;

private:
    // Closes the holds from index `from` on.
    void ReleaseFrom(size_t from);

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
