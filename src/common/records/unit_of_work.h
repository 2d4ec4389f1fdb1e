#pragma once
// One operation that writes several files (a ticket save, a vendor save, a posting): before the
// first write, every file it will write is opened with every other program locked out and held
// until the unit ends, so that another program's hold is met while nothing is written yet; room
// for what it will append can be reserved beforehand, so that a full disk is met then too. The
// record routines of the operation open the held files again inside this program as usual.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/record_file.h"

namespace corvane {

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
    // are locked out, so other programs may go on reading the file meanwhile.
    void Hold(const std::string& path, int record_length,
              std::chrono::milliseconds wait = std::chrono::milliseconds(0), Share share = Share::LockReadWrite);
    // Reserves disk room so that the file can grow to `bytes` without running out of space;
    // its length and contents stay as they are. No room is error 61 (Disk is Full).
    static void Reserve(const std::string& path, int64_t bytes);
    // Releases every hold (also when the unit goes out of scope or every file is closed).
    void Release();

private:
    std::vector<std::unique_ptr<RecordFile>> held_;
};

}  // namespace corvane
