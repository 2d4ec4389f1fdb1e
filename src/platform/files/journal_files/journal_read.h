#pragma once
// A journal read back from its file (its layout: journal_layout.h), and what its record says of
// its unit: whether it is a journal of a given unit, and whether its word holds wherever it lies.
#include "platform/files/journal_layout.h"

namespace corvane {

// Reads the journal open at fd; raises the I/O error of a failed read (the journal stays).
ReadJournal ReadBack(int fd);

// Whether the journal read is a journal of the unit `c` in the role given: the same mark, unit
// and identity.
bool OfTheUnit(const ReadJournal& read, const JournalContents& c, JournalContents::Role role);

// Whether a unit's journal (mark 05) names no file of its data folder, not committed: nothing of
// its unit is on file there (its files undone there alone, its part's folder given up as lost, and
// the journal kept as a record for that part).
bool UndoneHere(const JournalContents& c);
// Whether what a unit's journal says of its unit holds wherever it is found, whatever identity its
// folder carries: committed (a commit point is never taken back), or undone here (UndoneHere). A
// part finds such a journal in a folder at its link's paths that lost its identity or was given
// another, and such a journal keeps no identity from being made (JournalNamingOldIdentity).
bool SettlesItsUnit(const JournalContents& c);

}  // namespace corvane
