#pragma once
// In-memory key lists of a master file: each record's key (its first key_width characters)
// followed by ":", in record order, then one blank entry, so that the position of a key gives the
// record number and a new key always finds a blank entry.
#include <string>

namespace corvane {

// Rebuilds list from the master (opened for reading, others may read but not write). Guarded by
// the error trap: after a "Continue" the routine goes on with its next step.
void LoadKeyList(const std::string& folder, const char* file, int record_length, int key_width,
                 std::string& list);

}  // namespace corvane
