/*
 * Reads fixed-length records through a file opened with a whole block as its record length, and
 * caches each block by number. Get maps a record number to its block and its offset within that
 * block.
 */
#include "lookups/record_blocks.h"

#include "platform/runtime/runtime_error.h"

namespace corvane {

RecordBlocks::RecordBlocks(int record_length, int records_per_block)
    : record_length_(record_length), per_block_(records_per_block) {}

void RecordBlocks::Open(const std::string& path, Access access, Share share) {
    // Resetting first closes any earlier file and drops cached blocks before the new file opens.
    file_.reset();
    blocks_.clear();
    file_.emplace(path, record_length_ * per_block_, access, share);
}

std::string RecordBlocks::Get(int64_t record) {
    if (!file_ || !file_->is_open()) Raise(err::BadFileNumber);
    if (record <= 0) Raise(err::BadRecordNumber);
    // With 5 records a block, record 7 is in block (6)/5 = 1, read as file record 2, at offset
    // (6%5)*length.
    const int64_t block = (record - 1) / per_block_;
    auto found = blocks_.find(block);
    if (found == blocks_.end()) found = blocks_.emplace(block, file_->Get(block + 1)).first;
    const size_t at = static_cast<size_t>((record - 1) % per_block_) * static_cast<size_t>(record_length_);
    return found->second.substr(at, static_cast<size_t>(record_length_));
}

void RecordBlocks::Close() {
    if (file_) file_->Close();
    blocks_.clear();
}

}  // namespace corvane
