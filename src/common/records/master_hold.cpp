#include "common/records/master_hold.h"

#include <thread>

#include "platform/runtime/runtime_error.h"

namespace corvane {

MasterHold::MasterHold(const std::string& folder, const char* file, int record_length,
                       std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        try {
            file_.emplace(DataFile(folder, file), record_length, Access::ReadWrite, Share::LockReadWrite);
            return;
        } catch (const RuntimeError& e) {
            if (e.number() != err::PermissionDenied || std::chrono::steady_clock::now() >= deadline) throw;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

MasterHold::~MasterHold() {
    if (file_ && file_->is_open()) file_->Close();
}

}  // namespace corvane
