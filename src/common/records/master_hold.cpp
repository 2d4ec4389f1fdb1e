#include "common/records/master_hold.h"

namespace corvane {

MasterHold::MasterHold(const std::string& folder, const char* file, int record_length) {
    file_.emplace(DataFile(folder, file), record_length, Access::ReadWrite, Share::LockReadWrite);
}

MasterHold::~MasterHold() {
    if (file_ && file_->is_open()) file_->Close();
}

}  // namespace corvane
