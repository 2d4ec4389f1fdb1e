#pragma once
// A test with a fresh data folder, a yard builder on it and a program's current records at their
// start state.
#include <gtest/gtest.h>

#include "common/commodity/current_records.h"
#include "platform/files/record_file.h"
#include "support/raw_bytes.h"
#include "support/temp_folder.h"
#include "support/yard_builder.h"

namespace corvane {

class YardTest : public ::testing::Test {
protected:
    YardTest() : yard(dir.path()) {}
    ~YardTest() override { CloseAllFiles(); }
    const std::string& folder() const { return dir.path(); }
    std::string Raw(const std::string& file, int length, int64_t record) const {
        return yard.ReadRecordBytes(file, length, record);
    }

    TempFolder dir;
    YardBuilder yard;
    CurrentRecords cur;
};

}  // namespace corvane
