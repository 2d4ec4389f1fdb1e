/*
 * Holds the recovery's shared plumbing: JournalFolders opens the data folder at once and the
 * ledger folder on first need, and maps each journal entry to the folder its file lies in. Mark 4
 * and later journals use the journal's own folder, mark 3 uses the folder stored in the entry, and
 * older marks compare the entry path's folder with both folders by device and inode. Journals are
 * removed or cleared only while their name still refers to the open file. Stay values become
 * JournalOutcome records appended to a Recovery, which later answers whether a path is blocked or
 * anything waits.
 */
#include "platform/files/recovery/recovery_journals.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/files/file_calls.h"
#include "platform/files/file_errors.h"
#include "platform/files/held_folders.h"
#include "platform/files/journal_files/folder_time.h"
#include "platform/files/ledger_folder.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace recovery {

JournalFolders::JournalFolders(std::string own) : own_(WithSlash(std::move(own))) {
    own_fd_.reset(new Descriptor(OpenFolderAt(own_)));
}

std::pair<dev_t, ino_t> JournalFolders::Identity() const {
    struct stat st {};
    ::fstat(own_fd(), &st);
    return {st.st_dev, st.st_ino};
}

int JournalFolders::Fd(JournalFolder which) {
    if (which == JournalFolder::Own) return own_fd();
    // Looked up once: the descriptor is made even when it holds -1, so a ledger folder not found
    // stays -1 for this object's life.
    if (!ledger_fd_) {
        try {
            ledger_ = WithSlash(LedgerFolder(own_));
        } catch (const RuntimeError&) {
            ledger_.clear();
        }
        ledger_fd_.reset(new Descriptor(ledger_.empty() ? -1 : OpenFolderAt(ledger_)));
    }
    return ledger_fd_->get();
}

std::string JournalFolders::Path(JournalFolder which) {
    // Resolves the ledger folder first; without it, ledger_ would still be empty on the first
    // call.
    Fd(which);
    return which == JournalFolder::Own ? own_ : ledger_;
}

std::optional<JournalFolder> JournalFolders::FolderOfPath(const std::string& path) {
    // Keeps the trailing slash: "/a/b/x.dat" gives "/a/b/"; a path with no slash gives npos + 1 =
    // 0, an empty string.
    const std::string dir = path.substr(0, path.find_last_of('/') + 1);
    struct stat named, st;
    if (StatPath(dir, named) != 0) return std::nullopt;
    for (JournalFolder which : {JournalFolder::Own, JournalFolder::Ledger}) {
        const int fd = Fd(which);
        // Compared by device and inode, so a path that spells the same folder differently still
        // matches, and a folder that cannot be opened (-1) matches nothing.
        if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_dev == named.st_dev && st.st_ino == named.st_ino) return which;
    }
    return std::nullopt;
}

std::optional<JournalFolder> JournalFolders::Of(const JournalContents& contents, const JournalEntry& e) {
    // Mark 3 entries carry their folder; earlier marks are placed by their path alone.
    if (contents.mark == 3) return e.folder;
    return FolderOfPath(e.path);
}

std::optional<int> EntryFolder(JournalFolders& folders, const UnitJournal& j, const JournalEntry& e) {
    // Mark 4 and later journals keep their files beside them, in the journal's own folder.
    if (j.contents().mark >= 4) return j.folder_fd;
    const std::optional<JournalFolder> which = folders.Of(j.contents(), e);
    if (!which) return std::nullopt;
    return folders.Fd(*which);
}

UnitJournal::~UnitJournal() {
    if (locked) UnlockByte(fd, kJournalRecoveryByte);
}

void RemoveJournal(const UnitJournal& j) {
    // A journal replaced under the same name by another program is left alone.
    if (!StillNamed(j.folder_fd, j.name, j.fd)) return;
    // The folder's change time left moved: a read that looked at the folder before the journal was
    // made sees that a commit may have come and gone (folder_time.h).
    if (!FileChangeAllowed() || (UnlinkJournal(j.folder_fd, j.name, j.fd) != 0 && errno != ENOENT))
        RaiseOpenError(errno, j.path());
    // The removal lasts only with its folder synced: a folder that cannot be synced is the disk's
    // error, told as any other.
    if (!FileChangeAllowed() || (::fsync(j.folder_fd) != 0 && errno != EINVAL)) RaiseIoError(errno);
}

bool ClearJournalFile(const UnitJournal& j) {
    static const char kNothing[16] = {};
    // Sixteen NUL bytes at offset 0, then a data sync; either failing gives false with errno set.
    return WriteFully(j.fd, kNothing, sizeof kNothing, 0) && SyncData(j.fd);
}

Stay Waits(std::string why, bool passing) { return {JournalOutcome::Kind::Waiting, std::move(why), passing}; }
Stay Refuses(std::string why) { return {JournalOutcome::Kind::Refused, std::move(why), false}; }

std::optional<Stay> SureOfCommittedMark(int fd, const std::string& marked) {
    if (SyncData(fd)) return std::nullopt;
    return Waits(marked + " marks it saved, but that mark could not be made sure of on disk (" + std::strerror(errno) +
                 "), so nothing of it is finished or undone yet");
}

Pass PassOf(const std::string& data_folder) {
    Pass pass;
    struct stat st;
    // When the folder cannot be statted, `has` stays false and Pass::Is matches nothing.
    if (StatPath(data_folder, st) == 0) pass = {true, st.st_dev, st.st_ino};
    return pass;
}

JournalOutcome Outcome(JournalOutcome::Kind kind, const std::string& path, const JournalContents& contents,
                       std::string why) {
    JournalOutcome o;
    o.kind = kind;
    o.journal = ShownJournalText(path, 200);
    o.what = contents.what.empty() ? "a save" : ShownJournalText(contents.what, 80);
    o.why = std::move(why);
    o.identity = contents.identity;
    return o;
}

void FilesNamed(const std::vector<const UnitJournal*>& journals, JournalFolders& folders, JournalOutcome& o) {
    for (const UnitJournal* j : journals)
        for (const JournalEntry& e : j->contents().files) {
            o.named.push_back(ShownJournalText(e.name));
            const std::optional<int> dir = EntryFolder(folders, *j, e);
            struct stat st;
            // Not following links, a link's own identity is kept; a missing file or a folder that
            // cannot be found is named but adds no identity.
            if (dir && *dir >= 0 && ::fstatat(*dir, e.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
                o.files.emplace_back(st.st_dev, st.st_ino);
        }
}

JournalOutcome& Stays(Recovery& out, const Stay& stay, const UnitJournal& journal,
                      const std::vector<const UnitJournal*>& journals, JournalFolders& folders) {
    JournalOutcome o = Outcome(stay.kind, journal.path(), journal.contents(), stay.why);
    o.passing = stay.passing;
    o.may_undo_alone = stay.offer;
    if (stay.offer != AloneOffer::None) o.alone_path = journal.path();
    o.folder_at_path = stay.folder_at_path;
    FilesNamed(journals, folders, o);
    for (const UnitJournal* j : journals)
        if (j != &journal) o.parts.push_back(ShownJournalText(j->path(), 200));
    out.journals.push_back(std::move(o));
    // The reference lasts only until out.journals grows again.
    return out.journals.back();
}

}  // namespace recovery

void Recovery::Add(Recovery more) {
    for (JournalOutcome& o : more.journals) journals.push_back(std::move(o));
}

const JournalOutcome* Recovery::Blocking(const std::string& path) const {
    struct stat file {}, folder {};
    const bool have_file = StatPath(path, file) == 0;
    const bool have_folder = StatPath(FolderOf(path), folder) == 0;
    for (const JournalOutcome& o : journals) {
        // Undone outcomes block nothing; waiting and refused ones do.
        if (o.kind == JournalOutcome::Kind::Undone) continue;
        // A whole-folder outcome blocks every path in that folder, even one whose file does not
        // exist yet.
        if (o.whole_folder && have_folder && o.folder.first == folder.st_dev && o.folder.second == folder.st_ino)
            return &o;
        if (!have_file) continue;
        for (const auto& [d, i] : o.files)
            if (d == file.st_dev && i == file.st_ino) return &o;
    }
    return nullptr;
}

bool Recovery::Waits() const {
    for (const JournalOutcome& o : journals)
        if (o.kind == JournalOutcome::Kind::Waiting) return true;
    return false;
}

}  // namespace corvane
