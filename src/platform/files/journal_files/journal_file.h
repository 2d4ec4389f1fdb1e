#pragma once
// A journal file by its name in its folder, as the commit (journal.h) and the recovery
// (journal_recovery.h) both meet it: the names journals take (CORVANE-<number>-<digits>.JNL, made
// first under that name and ".NEW"), the journals a folder holds, a journal opened by its name
// without following a link, and whether a name is still the file a program has open: a journal
// is removed only while its name is still the file its remover holds.
#include <string>
#include <vector>

namespace corvane {

// The journal's file name pattern: CORVANE-<number>.JNL in the folder.
bool IsJournalName(const std::string& name);
// The name a journal is made under before it takes its journal name: CORVANE-<number>.JNL.NEW.
bool IsUnnamedJournalName(const std::string& name);

// The names of the journals in the folder, in order; and of the unnamed journal files that
// programs make before they give them their names.
std::vector<std::string> JournalNames(const std::string& folder);
std::vector<std::string> UnnamedJournalNames(const std::string& folder);

// Opens name in the folder open at dir without following a link; read/write when this user
// may, else read-only (writable says which); -1 with errno.
int OpenInFolder(int dir, const std::string& name, bool& writable);
// What a file in a journal's name is, where it cannot be opened as a journal (the errno of its
// open): a link, a folder or no plain file; "" when this user may not open it (or the system
// failed to).
std::string NoJournal(int error);

// Whether name in the folder open at dir (AT_FDCWD: a path) is still the file open at fd.
bool StillNamed(int dir, const std::string& name, int fd);

}  // namespace corvane
