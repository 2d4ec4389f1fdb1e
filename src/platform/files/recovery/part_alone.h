#pragma once
// A part found on its own in its folder (a ledger folder that several data folders name), judged
// by its unit's journal: found at the paths its link gives in the folder carrying the identity it
// gives, or (one that lost its identity file) where a journal there holds this very unit.
//
// While that journal holds the unit, the unit is rolled back whole through it where it lies in the
// data folder of the program that looks, and the part is undone on its own (left as a record with
// no files, which the unit's journal's rollback removes) where it lies in another's; marked
// committed, the part goes; gone, or holding the unit no more, the unit never committed (its
// commit clears the part before it lets its journal go): the part is undone and goes. Where that
// folder is not to be found, or the journal cannot be read or was not used, the part waits; where
// the folder is lost for good, the clerk may have it undone alone (UndoAlone).
#include "platform/files/recovery/recovery_journals.h"

namespace corvane::recovery {

// The part read under its recovery byte. With `undo_alone`, a part whose data folder is not to be
// found (or lacks its identity) is undone in its folder alone, as another data folder's work is.
void RecoverPart(UnitJournal& part, JournalFolders& folders, const Pass& pass, Recovery& out, bool undo_alone);

}  // namespace corvane::recovery
