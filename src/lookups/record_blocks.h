#pragma once
// Many records of one record file read through one open, a block of records at a time: the
// file is opened with a record length of a whole block, so that building a list over thousands
// of records costs one read a block instead of one a record. A record reads as RecordFile::Get
// reads it (NULs past the end of the file); each block is read once, when first needed.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/files/record_file.h"

namespace corvane {

class RecordBlocks {
public:
    RecordBlocks(int record_length, int records_per_block);
    // Opens path like RecordFile (the same errors), forgetting what was read before.
    void Open(const std::string& path, Access access, Share share);
    // Record number `record` of record_length bytes. Record 0 or below is error 63; a file that
    // is not open is error 52.
    std::string Get(int64_t record);
    void Close();

private:
    int record_length_;
    int per_block_;
    std::optional<RecordFile> file_;
    std::unordered_map<int64_t, std::string> blocks_;  // by block number from 0
};

}  // namespace corvane
