#pragma once
// A unit's journal and the part it names in another folder (one at the most: the ledger folder's),
// found and tied to each other, rolled back whole or finished where the unit committed.
//
// The part is the unit journal's own where the two journals prove it of each other: the part
// holds this unit (its 128-bit identity) and names this journal by its name, and its link back
// finds this very journal, or finds no other folder that still holds that journal (this data
// folder was moved, or lost its identity file). A folder found there, other than this one, that
// holds that journal makes this data folder a copy of it: the part is that one's. The part is
// looked for at the paths the link gives, in a folder carrying the identity it gives first, then
// in one that lacks it or carries another (the ledger folder's identity file lost, or made anew):
// an empty mount point holds no part of the unit, and the unit waits.
#include <list>
#include <string>
#include <vector>

#include "platform/files/recovery/recovery_journals.h"

namespace corvane::recovery {

// The whole of a unit's rollback, its journal read under its recovery byte: its part found and
// tied, every file of both held and checked, put back, the part marked undone, then the unit's
// journal removed (the rollback's own commit point) and its part after it (but for a part tied on
// the journals' word alone, which stays as a record with no files). It waits while its part's
// folder is not to be found or not the one; with `alone` (the clerk's word that that folder is lost
// for good), this data folder's files are undone alone, and the journal is kept as a record with
// no files, which waits for nothing and says nothing until that folder is back (UndoneHere).
void RollBackUnit(UnitJournal& unit, JournalFolders& folders, Recovery& out, bool alone = false);

// A unit's journal marked committed whose program stopped before it was cleared: its part is
// cleared on its word, then the journal goes; a part found undone from elsewhere (a record with no
// files) is told: the ledger folder lost what the unit wrote there. It stays while its part may
// still be to clear: the part not to be had now, or its folder not to be found or not the one,
// which the clerk is told (it keeps nothing off its files); with `alone` (the clerk's word that
// that folder is lost for good), it is let go: kept as a record with no files, which says nothing
// while that folder is away and goes once the part is finished or found gone.
void FinishCommitted(UnitJournal& unit, JournalFolders& folders, Recovery& out, bool alone = false);

// Gives a journal a last record of its unit with no files, its links as they were: a part whose
// files were put back (a start that meets it before its unit's journal is removed has nothing
// more to undo), or a unit's journal kept for a part whose folder was given up as lost (undone
// here alone, or committed and let go: UndoneHere, and a committed mark, say so wherever it is).
void KeepWithNoFiles(const UnitJournal& j);

}  // namespace corvane::recovery
