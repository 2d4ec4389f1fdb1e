#pragma once
// A file's old bytes put back as a journal entry keeps them: by the commit that failed before its
// commit point (journal.h), while it still holds the file, and by the recovery that rolls a unit
// back (journal_recovery.h), once it has checked and held the file.
#include "platform/files/journal_layout.h"

namespace corvane {

// Puts a file's old bytes and length back as the entry keeps them (a file the unit created is
// cut to nothing) through fd, and syncs it; false with errno at the first failure. The pages this
// program kept of the file are read again after it.
bool PutBackOldBytes(int fd, const JournalEntry& entry);

}  // namespace corvane
