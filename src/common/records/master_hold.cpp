/*
 * Opens masters for reading and writing under the chosen lock and passes the wait on, so a
 * conflicting open held for a moment is tried again. MasterHold owns that open.
 */
#include "common/records/master_hold.h"

namespace corvane {

std::unique_ptr<RecordFile> OpenLockedOut(const std::string& path, int record_length,
                                          std::chrono::milliseconds wait, Share share) {
    return std::make_unique<RecordFile>(path, record_length, Access::ReadWrite, share, wait);
}

MasterHold::MasterHold(const std::string& folder, const char* file, int record_length,
                       std::chrono::milliseconds wait)
    : file_(OpenLockedOut(DataFile(folder, file), record_length, wait)) {}

MasterHold::~MasterHold() {
    // Not closed twice when every file has already been closed.
    if (file_ && file_->is_open()) file_->Close();
}

}  // namespace corvane
