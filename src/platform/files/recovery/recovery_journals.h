#pragma once
// The recovery's own pieces, shared by its rooms (journal_recovery.h is its face, and maps them):
// a journal of a unit open for its rollback, the folders a journal's files lie in, why a journal
// stays, and the outcomes that say so; a journal removed or cleared under its recovery byte.
#include <sys/stat.h>
#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/file_calls.h"
#include "platform/files/folder_paths.h"
#include "platform/files/journal_files/journal_file.h"
#include "platform/files/journal_files/journal_locks.h"
#include "platform/files/journal_files/journal_read.h"
#include "platform/files/journal_layout.h"
#include "platform/files/journal_recovery.h"

namespace corvane::recovery {

// The folders a journal's files lie in: its own, and the ledger folder its settings name.
class JournalFolders {
public:
    explicit JournalFolders(std::string own);
    int own_fd() const { return own_fd_->get(); }
    // The folder's (device, inode), for a journal that waits for all of its files.
    std::pair<dev_t, ino_t> Identity() const;
    const std::string& own() const { return own_; }
    // The folder open, or -1 when it cannot be found (ledger folder settings missing).
    int Fd(JournalFolder which);
    std::string Path(JournalFolder which);
    // The folder an entry of the journal lies in, or nothing (an earlier version's journal
    // naming a file of another folder).
    std::optional<JournalFolder> Of(const JournalContents& contents, const JournalEntry& e);

private:
    std::optional<JournalFolder> FolderOfPath(const std::string& path);

    std::string own_;
    std::unique_ptr<Descriptor> own_fd_;
    std::string ledger_;
    std::unique_ptr<Descriptor> ledger_fd_;
};

// One journal of a unit being rolled back: the unit's own, or a part of it in another folder.
// Its recovery byte is locked while it is rolled back.
struct UnitJournal {
    std::string folder;  // its folder, ending in "/"
    int folder_fd = -1;  // open (owned by `folder_owner` or the caller)
    std::shared_ptr<Descriptor> folder_owner;
    std::string name;
    int fd = -1;  // the journal, open (owned by `owner` or the caller)
    std::shared_ptr<Descriptor> owner;
    struct stat st {};
    ReadJournal read;
    bool locked = false;  // this rollback took its recovery byte
    // A part tied to its unit's journal on the two journals' word alone: its link back names a
    // folder where that journal is not (this data folder moved, or is a copy of one away from its
    // path). Undone, it stays as a record with no files, so that the folder it names, should it
    // come back, learns what became of its part.
    bool tied_by_word = false;

    ~UnitJournal();
    UnitJournal() = default;
    UnitJournal(const UnitJournal&) = delete;
    UnitJournal& operator=(const UnitJournal&) = delete;

    std::string path() const { return folder + name; }
    const JournalContents& contents() const { return read.contents; }
};

// The folder an entry of the journal lies in (open), -1 when it cannot be found, or nothing (an
// earlier version's journal naming a file of another folder).
std::optional<int> EntryFolder(JournalFolders& folders, const UnitJournal& j, const JournalEntry& e);

// Removes a journal from its folder while the name is still the file open at fd.
void RemoveJournal(const UnitJournal& j);
// Clears a journal (its header overwritten with NULs) and syncs it: whatever a power loss on its
// share keeps of its removal after it, it holds no unit. False with errno.
bool ClearJournalFile(const UnitJournal& j);

// Why a journal stays, and whether that may pass in a moment.
struct Stay {
    JournalOutcome::Kind kind = JournalOutcome::Kind::Waiting;
    std::string why;
    bool passing = false;
    // It waits for a folder that is not to be found, or not the one: what the clerk may have
    // done should that folder be lost for good, and whether a folder is at its path.
    AloneOffer offer = AloneOffer::None;
    bool folder_at_path = false;
};
Stay Waits(std::string why, bool passing = false);
Stay Refuses(std::string why);

// A unit's journal read as committed (open at fd) is synced before anything is done on that word:
// a writer killed between the mark's write and its sync may have left the mark in the page cache
// only, which a power loss after a part's clear would lose. Where the sync fails, a stay: the
// journal and its part wait, nothing cleared. `marked` names the journal for the message ("its
// journal").
std::optional<Stay> SureOfCommittedMark(int fd, const std::string& marked);

// What one look over a program's folders knows: the data folder of the program that looks,
// whose clerk it tells and whose units' journals it rolls back.
struct Pass {
    bool has = false;
    dev_t dev = 0;
    ino_t ino = 0;
    bool Is(const struct stat& st) const { return has && st.st_dev == dev && st.st_ino == ino; }
};
Pass PassOf(const std::string& data_folder);

JournalOutcome Outcome(JournalOutcome::Kind kind, const std::string& path, const JournalContents& contents,
                       std::string why);
// The files of the journals of a unit that are there, by device and inode, and their names.
void FilesNamed(const std::vector<const UnitJournal*>& journals, JournalFolders& folders, JournalOutcome& o);
// A journal that stays (it waits, or was refused): what it is, why, and the files it keeps units
// off (those of all the journals of its unit that were read).
JournalOutcome& Stays(Recovery& out, const Stay& stay, const UnitJournal& journal,
                      const std::vector<const UnitJournal*>& journals, JournalFolders& folders);

}  // namespace corvane::recovery
