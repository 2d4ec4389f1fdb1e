#pragma once
// What a recovery of rollback journals undid, as the tests read it: the units it rolled back.
#include <string>
#include <vector>

#include "platform/files/journal.h"
#include "platform/files/journal_files/own_journals.h"
#include "platform/files/journal_recovery.h"

namespace corvane::testing {

inline std::vector<std::string> UndoneWork(const Recovery& recovery) {
    std::vector<std::string> undone;
    for (const JournalOutcome& o : recovery.journals)
        if (o.kind == JournalOutcome::Kind::Undone) undone.push_back(o.what);
    return undone;
}

// Rolls back the hot journals of the folder as a start does (another program's, to which the
// journals this process gave up are a gone writer's); the units it undid.
inline std::vector<std::string> RollBackJournals(const std::string& folder) {
    ForgetGivenUpJournals();
    return UndoneWork(RecoverJournals(folder));
}

}  // namespace corvane::testing
