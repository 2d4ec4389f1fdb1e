#pragma once
// A record file opened by one step of a guarded procedure and used by the steps after it. When
// the opening step failed and the trap let the procedure go on, a later step that uses the file
// fails with "Bad file name or number" (52), as a file number that was never opened did.
#include <optional>
#include <string>

#include "platform/files/record_file.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {

class StepFile {
public:
    void Open(const std::string& path, int record_length, Access access, Share share) {
        file_.reset();
        file_.emplace(path, record_length, access, share);
    }
    RecordFile* operator->() { return &Get(); }
    RecordFile& operator*() { return Get(); }
    void Close() {
        if (file_) file_->Close();
    }

private:
    RecordFile& Get() {
        if (!file_ || !file_->is_open()) Raise(err::BadFileNumber);
        return *file_;
    }
    std::optional<RecordFile> file_;
};

}  // namespace corvane
