#pragma once
// What the clerk is told of the journals a recovery found (journal_recovery.h declares the rest:
// RecoveryMessages, ShowRecovery, RaiseBlockedByJournal).
#include <string>
#include <utility>
#include <vector>

#include "platform/files/journal_recovery.h"

namespace corvane::recovery {

// What the clerk is told in place of anything read from files that a journal which cannot be dealt
// with now names (LookBeforeReading): the work of a stopped program waits, and the files are not
// to be read before it is undone, so that a running screen loads nothing from them, and a start
// whose first forms read them ends; a journal not used is told as a start tells it.
std::pair<std::string, std::string> VerdictWaitsMessage(const JournalOutcome& o, Reader reader);

// What the clerk is told in place of anything read where another running program's commit over the
// files read (`named`: their paths) did not end within the wait for it: `what` its unit, as the
// clerk knows it ("" where its journal did not say yet).
std::pair<std::string, std::string> SavingMessage(const std::string& what, const std::vector<std::string>& named,
                                                  Reader reader);
// What the clerk is told in place of anything read where the files (`files`: their paths) were
// read again until the read's wait was over, and each time another program had saved over them
// (`written`), or saved, started, stopped or ended in their folder so that what it wrote could not
// be told: they are whole, and may be read in a moment.
std::pair<std::string, std::string> NeverReadWholeMessage(const std::vector<std::string>& files, Reader reader,
                                                          bool written);

}  // namespace corvane::recovery
