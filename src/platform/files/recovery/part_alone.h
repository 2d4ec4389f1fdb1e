#pragma once
// A part found on its own in its folder (a ledger folder that several data folders name), judged
// by its unit's journal: found at the paths its link gives in the folder carrying the identity it
// gives, or (one that lost its identity file) where a journal there holds this very unit.
//
// While that journal holds the unit, the unit is rolled back whole through it where it lies in the
// data folder of the program that looks (the judge says so, WholeUnit, and the dispatcher does
// it), and the part is undone on its own (left as a record with
// no files, which the unit's journal's rollback removes) where it lies in another's; marked
// committed, the part goes; gone, or holding the unit no more, the unit never committed (its
// commit clears the part before it lets its journal go): the part is undone and goes. Where that
// folder is not to be found, or the journal cannot be read or was not used, the part waits; where
// the folder is lost for good, the clerk may have it undone alone (UndoAlone).
#include <optional>
#include <string>

#include "platform/files/recovery/recovery_journals.h"

namespace corvane::recovery {

// A unit to be rolled back whole through its journal, `name` in `folder`: a part met alone whose
// unit's journal lies in the data folder of the program that looks, holding the unit not
// committed, goes with that unit or not at all. The dispatcher rolls it back, the part's recovery
// byte let go first, so that the unit's rollback takes the part as its own.
struct WholeUnit {
    std::string folder;
    std::string name;
};

// The part read under its recovery byte, judged and dealt with; or the whole unit it belongs to,
// left to the dispatcher. With `undo_alone`, a part whose data folder is not to be found (or lacks
// its identity) is undone in its folder alone, as another data folder's work is.
std::optional<WholeUnit> RecoverPart(UnitJournal& part, JournalFolders& folders, const Pass& pass, Recovery& out,
                                     bool undo_alone);

}  // namespace corvane::recovery
