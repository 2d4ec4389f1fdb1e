#pragma once
// What the clerk is told of the journals a recovery found (journal_recovery.h declares the rest:
// RecoveryMessages, ShowRecovery, RaiseBlockedByJournal).
#include <string>
#include <utility>

#include "platform/files/journal_recovery.h"

namespace corvane::recovery {

// What the clerk is told in place of anything read from files that a journal which cannot be dealt
// with now names (LookBeforeReading): the work of a stopped program waits, and the files are not
// to be read before it is undone, so that a running screen loads nothing from them, and a start
// whose first forms read them ends; a journal not used is told as a start tells it.
std::pair<std::string, std::string> VerdictWaitsMessage(const JournalOutcome& o, Reader reader);

}  // namespace corvane::recovery
