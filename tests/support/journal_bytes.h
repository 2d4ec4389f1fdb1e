#pragma once
// A rollback journal's bytes as the commit writes them and a start reads them
// (platform/files/journal_layout.h).
#include <string>

#include "platform/files/journal_layout.h"

namespace corvane::testing {

// A record's bytes as the commit writes them (BuildJournalRecord), in one piece.
inline std::string JournalRecordBytes(const JournalContents& contents) {
    JournalImage image;
    BuildJournalRecord(contents, image);
    std::string bytes;
    bytes.reserve(image.size);
    for (const iovec& piece : image.pieces) bytes.append(static_cast<const char*>(piece.iov_base), piece.iov_len);
    return bytes;
}

inline ReadJournal ReadJournalBytes(const std::string& bytes) {
    ReadJournal read;
    ReadJournalRecords(
        [&](int64_t offset, size_t n, std::string& out) {
            out = offset < static_cast<int64_t>(bytes.size()) ? bytes.substr(static_cast<size_t>(offset), n) : "";
            return true;
        },
        read);
    return read;
}

}  // namespace corvane::testing
