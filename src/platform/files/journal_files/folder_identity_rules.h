#pragma once
// The folder identity's rules beside the links that give it (linked_folders.h) and the identity
// file (folder_identity.h): when a folder that lost its identity file may be given a new one.
#include <string>

namespace corvane {

// A folder that lost its identity file gets a new one only where no journal in another folder may
// still name the identity it had, to look for it: the journal (as shown) of work a program gone
// left in the folder whose other journal may, or "" when none may. A unit's journal of mark 05
// whose part, in another folder, still holds the unit and gives this folder an identity, or
// cannot be looked at (its folder not to be found, or not the one its link names, or the part
// unreadable), may; as may a journal this user cannot read. A part may not (its unit's journal
// finds it by the two journals' word whatever identity its folder carries), nor a journal of one
// folder, one of an earlier version (its links give no identity), one that was not used (its
// words undo nothing), a unit's journal whose part is gone or cleared, or one whose word holds
// wherever it lies (SettlesItsUnit: its part finds it whatever identity its folder carries).
std::string JournalNamingOldIdentity(const std::string& folder);

}  // namespace corvane
