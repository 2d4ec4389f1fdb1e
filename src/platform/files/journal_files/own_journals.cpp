/*
 * Holds the process-wide records of this program's journals in function-local statics: its own
 * journals by device and inode, and those it gave up by name, device and inode, kept until
 * ForgetGivenUpJournals clears them.
 */
#include "platform/files/journal_files/own_journals.h"

#include <vector>

namespace corvane {
namespace {

// A journal this program gave up: by name and file, for as long as the program runs.
struct GivenUpJournal {
    std::string name;
    dev_t dev = 0;
    ino_t ino = 0;
};

std::vector<GivenUpJournal>& GivenUpJournals() {
    static std::vector<GivenUpJournal> journals;
    return journals;
}

}  // namespace

std::list<OwnJournal>& OwnJournals() {
    static std::list<OwnJournal> journals;
    return journals;
}

bool IsOwnJournal(const struct stat& st) {
    for (const OwnJournal& j : OwnJournals())
        if (j.dev == st.st_dev && j.ino == st.st_ino) return true;
    return false;
}

void RememberGivenUp(const OwnJournal& journal) {
    GivenUpJournals().push_back({journal.name, journal.dev, journal.ino});
}

bool IsGivenUpJournal(const std::string& name, const struct stat& st) {
    for (const GivenUpJournal& j : GivenUpJournals())
        if (j.dev == st.st_dev && j.ino == st.st_ino && j.name == name) return true;
    return false;
}

void ForgetGivenUpJournals() { GivenUpJournals().clear(); }

}  // namespace corvane
