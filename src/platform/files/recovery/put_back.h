#pragma once
// The files of a unit's journals checked, held and put back. A file is put back only while it
// holds, in every piece the commit was writing, either the old bytes or the new ones, and a
// length the commit can have left: a file restored from a backup or written by other means since
// is named to the clerk and left as it is. Every file is held with every other program locked out
// before the first write, and put back through that descriptor.
#include <optional>
#include <vector>

#include "platform/files/recovery/recovery_journals.h"
#include "platform/files/shared_file.h"

namespace corvane::recovery {

// The files a rollback holds, every other program locked out, let go when it ends.
class Holds {
public:
    Holds() = default;
    ~Holds();
    Holds(const Holds&) = delete;
    Holds& operator=(const Holds&) = delete;
    void Add(SharedFile* f) { files_.push_back(f); }

private:
    std::vector<SharedFile*> files_;
};

// Checks and holds every file of the journals of one unit, then puts them back (what it put
// back and what it left in `done`; whether any file held bytes of the unit's commit in
// `done.unit_bytes_found`). Nothing is written before every file is found, checked and held; a
// stay found before that is returned, with nothing written.
std::optional<Stay> PutBack(const std::vector<UnitJournal*>& journals, JournalFolders& folders, Holds& holds,
                            JournalOutcome& done);

}  // namespace corvane::recovery
