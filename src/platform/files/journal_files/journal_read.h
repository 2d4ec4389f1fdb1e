#pragma once
// A journal read back from its file (its layout: journal_layout.h), a journal looked at by the
// name another journal gives it, and what its record says of its unit: whether it is a journal of
// a given unit, and whether its word holds wherever it lies.
#include <sys/stat.h>

#include <memory>
#include <string>

#include "platform/files/file_calls.h"
#include "platform/files/journal_layout.h"

namespace corvane {

// Reads the journal open at fd; raises the I/O error of a failed read (the journal stays).
ReadJournal ReadBack(int fd);

// Whether a live journal (its writer runs) is read by LookAtJournal.
enum class LiveJournal { Read, Skip };

// The journal a name gives in a folder (the unit's journal a part names, the part a unit's journal
// names), as LookAtJournal found it: whether it is there, what else is in its name, whether it
// could be opened and read, and what it holds.
struct NamedJournal {
    enum class State {
        Missing,     // nothing of that name
        NoJournal,   // a link, a folder or no plain file in its name (`what`)
        Unopenable,  // this user may not open it, or the system failed to (`error`)
        Unstated,    // opened, but its fstat failed (`error`)
        Live,        // its writer runs: not read (LiveJournal::Skip)
        Unreadable,  // its read failed (`error`)
        Read,        // read back (`read`)
    };
    State state = State::Missing;
    std::shared_ptr<Descriptor> fd;  // open from Unstated on (-1 before)
    bool writable = false;           // open read/write
    struct stat st {};               // from Live on
    bool live = false;               // its writer runs (from Live on)
    int error = 0;
    std::string what;
    ReadJournal read;

    // Whether it was read and is a journal of the unit `c` in the role given.
    bool Holds(const JournalContents& c, JournalContents::Role role) const;
    // Whether what it holds cannot be told (it could not be opened, looked at or read): it may
    // hold anything.
    bool Unknown() const;
    // Whether it holds the unit, or may.
    bool MayHold(const JournalContents& c, JournalContents::Role role) const { return Unknown() || Holds(c, role); }
};
// Opens `name` in the folder open at dir (without following a link), looks at it and reads it
// back, but for a journal whose writer runs with LiveJournal::Skip; raises nothing.
NamedJournal LookAtJournal(int dir, const std::string& name, LiveJournal live);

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
