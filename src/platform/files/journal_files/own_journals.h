#pragma once
// The journal files this program writes, and those it gave up. The commit (journal.h) keeps one
// journal file a folder its units write in, locked by this program (its writer byte) for as long
// as it runs; the recovery (journal_recovery.h) never takes one of them for a journal of a program
// gone. A journal the program gave up when its unit's commit failed (CommitLeftToNextStart) is
// kept in mind by its name and file: the next start finishes or undoes its unit, as the error told
// the clerk, and until then it keeps this program's units off the files it names, whatever its
// writer byte says (a close on a share that was gone may leave the program's lock standing there).
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <list>
#include <map>
#include <string>

#include "platform/files/journal_files/journal_stamp.h"

namespace corvane {

// One journal file of this program, in one folder.
struct OwnJournal {
    std::string folder;
    std::string path;
    std::string name;
    int fd = -1;
    int dir = -1;  // its folder, open: the journal is made, named and removed relative to it
    dev_t dev = 0;
    ino_t ino = 0;
    bool folder_synced = false;
    bool mode_taken = false;  // it has taken the mode and group of the data it guards
    bool live = false;  // it may hold a unit (or a note of created files): it is not cleared
    int64_t size = 0;   // the file's length, as this program wrote it
    JournalStamp stamp;  // what its stamp lock says to other programs' reads (journal_stamp.h)
    std::map<uint32_t, uint32_t> marks;  // its file marks: slot, and the commit that last wrote there
};

// This program's journal files, one a folder; a list, so that the commit holds its journals by
// reference while it makes another.
std::list<OwnJournal>& OwnJournals();
// Whether the file (its fstat) is one of this program's own journals.
bool IsOwnJournal(const struct stat& st);

// Keeps in mind a journal this program gives up, its unit's work in it.
void RememberGivenUp(const OwnJournal& journal);
// Whether the journal `name` (its fstat) is one this program gave up.
bool IsGivenUpJournal(const std::string& name, const struct stat& st);
// Forgets them: a child made by fork(); and the tests, which play the next start of a program in
// the process that gave its journals up (to that start they are another program's, whose writer
// is gone).
void ForgetGivenUpJournals();

}  // namespace corvane
