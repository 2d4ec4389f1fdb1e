#include "tickreport/report_file.h"

#include "platform/files/record_file.h"

namespace corvane {

HeldReportFile::HeldReportFile(const std::string& data_folder)
    : path_(DataFile(data_folder, kReportFileName)),
      file_(std::make_unique<RecordFile>(path_, 1, Access::Write, Share::LockReadWrite)) {
    file_->Truncate(0);
}

HeldReportFile::~HeldReportFile() = default;

void HeldReportFile::Write(const std::string& text) {
    file_->Truncate(0);
    if (text.empty()) return;
    // A second open of the file this program holds, its one record the whole text.
    RecordFile whole(path_, static_cast<int>(text.size()), Access::Write, Share::LockReadWrite);
    whole.Put(1, text);
    whole.Close();
}

void HeldReportFile::Close() { file_->Close(); }

}  // namespace corvane
