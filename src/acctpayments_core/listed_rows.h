#pragma once
// The records a Save posts to, checked under its holds against what the Ok listed: whoever
// changed them since (another clerk's work, a program stopped in its save and undone since), a
// payment is posted only to the billing record and the cattle note each row was listed from.
#include <cstdint>
#include <vector>

#include "platform/files/record_file.h"

namespace corvane {

// A row the Save posts: its LOTINFO.DAT record and, for a note's row, its LOTCNOTE.DAT record
// (0 for none).
struct ListedRecord {
    int32_t info = 0;
    int32_t note = 0;
};

// Whether each record is still what the Ok listed for the payer: the billing record on file and
// the payer's (the owner's main record or the partner's own), and the note on that billing
// record's note chain. `notes` may be null where no row is a note's. Run-time errors of the reads
// go to the caller.
bool RecordsAsListed(const RecordFile& info, const RecordFile* notes, const std::vector<ListedRecord>& rows,
                     int16_t payer);

}  // namespace corvane
