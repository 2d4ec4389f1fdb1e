#pragma once
// A master file held open with every other program locked out while one of its records is read,
// added to and written back through the record routines (which open it again inside this
// program), so that another workstation's save cannot slip between the read and the write and
// be overwritten. Released when it goes out of scope or when every file is closed.
//
// With a wait, a hold that another program has at that moment (error 70) is tried again until
// the wait is over, as any open's is (record_file.h): other programs hold a master only for the
// moment of their own writes. Without one it is refused at once.
#include <chrono>
#include <memory>
#include <string>

#include "platform/files/record_file.h"

namespace corvane {

// Opens path for reading and writing with every other program locked out (or, with
// Share::LockWrite, other writers only); another program's conflicting open (error 70) is
// tried again until `wait` is over, then raised.
std::unique_ptr<RecordFile> OpenLockedOut(const std::string& path, int record_length,
                                          std::chrono::milliseconds wait, Share share = Share::LockReadWrite);

class MasterHold {
public:
    MasterHold(const std::string& folder, const char* file, int record_length,
               std::chrono::milliseconds wait = std::chrono::milliseconds(0));
    ~MasterHold();
    MasterHold(const MasterHold&) = delete;
    MasterHold& operator=(const MasterHold&) = delete;

    // The held open itself, for a holder that reads and writes through it.
    RecordFile& file() { return *file_; }

private:
    std::unique_ptr<RecordFile> file_;
};

}  // namespace corvane
