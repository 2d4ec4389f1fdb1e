#pragma once
// A rollback journal's bytes as a start reads them (platform/files/journal_layout.h).
#include <string>

#include "platform/files/journal_layout.h"

namespace corvane::testing {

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
