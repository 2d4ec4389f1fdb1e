#include "common/records/master_hold.h"

#include <thread>

#include "platform/runtime/runtime_error.h"

namespace corvane {

std::unique_ptr<RecordFile> OpenLockedOut(const std::string& path, int record_length,
                                          std::chrono::milliseconds wait, Share share) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        try {
            return std::make_unique<RecordFile>(path, record_length, Access::ReadWrite, share);
        } catch (const RuntimeError& e) {
            if (e.number() != err::PermissionDenied || std::chrono::steady_clock::now() >= deadline) throw;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

MasterHold::MasterHold(const std::string& folder, const char* file, int record_length,
                       std::chrono::milliseconds wait)
    : file_(OpenLockedOut(DataFile(folder, file), record_length, wait)) {}

MasterHold::~MasterHold() {
    if (file_ && file_->is_open()) file_->Close();
}

}  // namespace corvane
