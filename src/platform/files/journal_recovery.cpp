#include "platform/files/journal_recovery.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <list>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

#include "platform/files/file_calls.h"
#include "platform/files/file_errors.h"
#include "platform/files/folder_identity.h"
#include "platform/files/journal.h"
#include "platform/files/journal_layout.h"
#include "platform/files/ledger_folder.h"
#include "platform/files/share_locks.h"
#include "platform/files/text_file.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace {

std::string WithSlash(std::string folder) {
    if (folder.empty()) return "./";
    if (folder.back() != '/') folder += '/';
    return folder;
}

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

struct flock ByteLock(short type, off_t byte) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = byte;
    fl.l_len = 1;
    return fl;
}

// Whether another open holds the byte (a lock that cannot be tested counts as held).
bool OtherHolds(int fd, off_t byte) {
    struct flock fl = ByteLock(F_WRLCK, byte);
    if (::fcntl(fd, F_OFD_GETLK, &fl) != 0) return true;
    return fl.l_type != F_UNLCK;
}

bool LockByte(int fd, off_t byte) {
    struct flock fl = ByteLock(F_WRLCK, byte);
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

void UnlockByte(int fd, off_t byte) {
    struct flock fl = ByteLock(F_UNLCK, byte);
    ::fcntl(fd, F_OFD_SETLK, &fl);
}

// Opens name in the folder open at dir without following a link; read/write when this user
// may, else read-only (writable says which); -1 with errno.
int OpenInFolder(int dir, const std::string& name, bool& writable) {
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    writable = true;
    int fd = ::openat(dir, name.c_str(), O_RDWR | kFlags);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        writable = false;
        fd = ::openat(dir, name.c_str(), O_RDONLY | kFlags);
    }
    return fd;
}

// Whether name in the folder open at dir is still the file open at fd.
bool StillNamed(int dir, const std::string& name, int fd) {
    struct stat named, open;
    return ::fstat(fd, &open) == 0 && open.st_nlink > 0 &&
           ::fstatat(dir, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == open.st_dev &&
           named.st_ino == open.st_ino;
}

// The folders a journal's files lie in: its own, and the ledger folder its settings name.
class JournalFolders {
public:
    explicit JournalFolders(std::string own) : own_(WithSlash(std::move(own))) {
        own_fd_.reset(new Descriptor(::open(own_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)));
    }
    int own_fd() const { return own_fd_->get(); }
    // The folder's identity (device, inode), for a journal that waits for all of its files.
    std::pair<dev_t, ino_t> Identity() const {
        struct stat st {};
        ::fstat(own_fd(), &st);
        return {st.st_dev, st.st_ino};
    }
    const std::string& own() const { return own_; }
    // The folder open, or -1 when it cannot be found (ledger folder settings missing).
    int Fd(JournalFolder which) {
        if (which == JournalFolder::Own) return own_fd();
        if (!ledger_fd_) {
            try {
                ledger_ = WithSlash(LedgerFolder(own_));
            } catch (const RuntimeError&) {
                ledger_.clear();
            }
            ledger_fd_.reset(
                new Descriptor(ledger_.empty() ? -1 : ::open(ledger_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)));
        }
        return ledger_fd_->get();
    }
    std::string Path(JournalFolder which) {
        Fd(which);
        return which == JournalFolder::Own ? own_ : ledger_;
    }
    // An earlier version's journal names its files by absolute path: the folder of it that is
    // one of these, or nothing.
    std::optional<JournalFolder> FolderOfPath(const std::string& path) {
        const std::string dir = path.substr(0, path.find_last_of('/') + 1);
        struct stat named, st;
        if (::stat(dir.c_str(), &named) != 0) return std::nullopt;
        for (JournalFolder which : {JournalFolder::Own, JournalFolder::Ledger}) {
            const int fd = Fd(which);
            if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_dev == named.st_dev && st.st_ino == named.st_ino)
                return which;
        }
        return std::nullopt;
    }

    // The folder an entry of the journal lies in, or nothing (an earlier version's journal naming
    // a file of another folder).
    std::optional<JournalFolder> Of(const JournalContents& contents, const JournalEntry& e) {
        if (contents.mark == 3) return e.folder;
        return FolderOfPath(e.path);
    }

private:
    std::string own_;
    std::unique_ptr<Descriptor> own_fd_;
    std::string ledger_;
    std::unique_ptr<Descriptor> ledger_fd_;
};

// The files a rollback holds, every other program locked out, let go when it ends.
class Holds {
public:
    ~Holds() {
        for (SharedFile* f : files_) ReleaseShared(f, Access::ReadWrite, Share::LockReadWrite);
    }
    void Add(SharedFile* f) { files_.push_back(f); }

private:
    std::vector<SharedFile*> files_;
};

// One journal of a unit being rolled back: the unit's own, or a part of it in another folder.
// Its recovery byte is locked while it is rolled back.
struct UnitJournal {
    std::string folder;      // its folder, ending in "/"
    int folder_fd = -1;      // open (owned by `folder_owner` or the caller)
    std::shared_ptr<Descriptor> folder_owner;
    std::string name;
    int fd = -1;             // the journal, open (owned by `owner` or the caller)
    std::shared_ptr<Descriptor> owner;
    struct stat st {};
    ReadJournal read;
    bool locked = false;     // this rollback took its recovery byte

    ~UnitJournal() {
        if (locked) UnlockByte(fd, kJournalRecoveryByte);
    }
    UnitJournal() = default;
    UnitJournal(const UnitJournal&) = delete;
    UnitJournal& operator=(const UnitJournal&) = delete;

    std::string path() const { return folder + name; }
    const JournalContents& contents() const { return read.contents; }
};

// One file of a journal, as the rollback finds it.
struct Found {
    int folder_fd = -1;
    SharedFile* held = nullptr;  // nullptr: not there
    bool ours = false;           // this program had it open before the rollback
    bool replaced = false;       // another file than the one an earlier version's journal names
    struct stat st {};
};

bool Covered(const std::vector<JournalEntry::Bytes>& old, int64_t from, int64_t to) {
    for (const JournalEntry::Bytes& r : old) {
        if (from >= to) break;
        if (r.offset > from) return false;
        from = std::max(from, r.offset + static_cast<int64_t>(r.size));
    }
    return from >= to;
}

// Whether bytes (at offset) are the old bytes the entry keeps there.
bool EqualsOld(const std::vector<JournalEntry::Bytes>& old, int64_t offset, const char* bytes, size_t n) {
    auto it = std::upper_bound(old.begin(), old.end(), offset,
                               [](int64_t at, const JournalEntry::Bytes& r) { return at < r.offset; });
    if (it == old.begin()) return false;
    --it;
    while (n > 0) {
        if (it == old.end() || it->offset > offset || offset >= it->offset + static_cast<int64_t>(it->size)) return false;
        const size_t at = static_cast<size_t>(offset - it->offset);
        const size_t take = std::min(n, it->size - at);
        if (std::memcmp(it->data + at, bytes, take) != 0) return false;
        bytes += take;
        n -= take;
        offset += static_cast<int64_t>(take);
        ++it;
    }
    return true;
}

bool AllNuls(const char* bytes, size_t n) {
    return std::all_of(bytes, bytes + n, [](char c) { return c == '\0'; });
}

// Whether the file (held at fd, its length `length`) is in a state that the commit the entry
// describes can have left it in: its length between the least and the most the commit gives it,
// and every piece of what the commit was writing either its old bytes, its new ones (by their
// sum), or NULs where the commit had cut the file and not yet written the piece. A file restored
// from a backup or written by other means since is not. Raises the error of a failed read.
bool StillTheUnitsFile(int fd, int64_t length, const JournalEntry& e) {
    const int64_t old_length = std::max<int64_t>(e.old_length, 0);
    if (length < std::min(e.shortest, e.new_length) || length > std::max(old_length, e.new_length)) return false;
    // The bytes a rollback puts back past the file's end must all be in the journal.
    if (!Covered(e.old, length, old_length)) return false;
    std::string now;
    for (const JournalEntry::Written& w : e.written) {
        const int64_t end = std::min(w.offset + w.size, length);
        if (end <= w.offset) continue;
        now.resize(static_cast<size_t>(end - w.offset));
        const ssize_t got = ReadFully(fd, now.data(), now.size(), w.offset);
        if (got < 0) RaiseIoError(errno);
        if (got < static_cast<ssize_t>(now.size())) return false;
        size_t piece = 0;
        bool same = true;
        // The pieces up to the file's end only: what lies past it is checked by its length.
        ForEachJournalPiece(w.offset, end - w.offset, e.old_length, [&](int64_t at, int64_t size) {
            const size_t index = piece++;
            if (!same) return;
            const char* bytes = now.data() + (at - w.offset);
            const size_t present = static_cast<size_t>(size);
            const bool whole = at + size == w.offset + w.size || (at + size) % kJournalPiece == 0 ||
                               (at < e.old_length && at + size == e.old_length);
            if (whole && JournalChecksum(bytes, present) == w.sums[index]) return;
            if (at < old_length && EqualsOld(e.old, at, bytes, present)) return;
            if (at >= e.shortest && AllNuls(bytes, present)) return;
            same = false;
        });
        if (!same) return false;
    }
    return true;
}

// The folder an entry of a journal lies in (open), -1 when it cannot be found, or nothing (an
// earlier version's journal naming a file of another folder).
std::optional<int> EntryFolder(JournalFolders& folders, const UnitJournal& j, const JournalEntry& e) {
    if (j.contents().mark >= 4) return j.folder_fd;
    const std::optional<JournalFolder> which = folders.Of(j.contents(), e);
    if (!which) return std::nullopt;
    return folders.Fd(*which);
}

// The files of the journals of a unit that are there, by device and inode, and their names.
void FilesNamed(const std::vector<const UnitJournal*>& journals, JournalFolders& folders, JournalOutcome& o) {
    for (const UnitJournal* j : journals)
        for (const JournalEntry& e : j->contents().files) {
            o.named.push_back(ShownJournalText(e.name));
            const std::optional<int> dir = EntryFolder(folders, *j, e);
            struct stat st;
            if (dir && *dir >= 0 && ::fstatat(*dir, e.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
                o.files.emplace_back(st.st_dev, st.st_ino);
        }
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

// Why a journal stays, and whether that may pass in a moment.
struct Stay {
    JournalOutcome::Kind kind = JournalOutcome::Kind::Waiting;
    std::string why;
    bool passing = false;
};

Stay Waits(std::string why, bool passing = false) { return {JournalOutcome::Kind::Waiting, std::move(why), passing}; }
Stay Refuses(std::string why) { return {JournalOutcome::Kind::Refused, std::move(why), false}; }

// What one look over a program's folders knows: the data folder of the program that looks, whose
// clerk it tells and whose units' journals it rolls back.
struct Pass {
    bool has = false;
    dev_t dev = 0;
    ino_t ino = 0;
    bool Is(const struct stat& st) const { return has && st.st_dev == dev && st.st_ino == ino; }
};

// A journal that stays (it waits, or was refused): what it is, why, and the files it keeps units
// off (those of all the journals of its unit that were read).
void Stays(Recovery& out, const Stay& stay, const UnitJournal& journal,
           const std::vector<const UnitJournal*>& journals, JournalFolders& folders) {
    JournalOutcome o = Outcome(stay.kind, journal.path(), journal.contents(), stay.why);
    o.passing = stay.passing;
    FilesNamed(journals, folders, o);
    for (const UnitJournal* j : journals)
        if (j != &journal) o.parts.push_back(ShownJournalText(j->path(), 200));
    out.journals.push_back(std::move(o));
}

// Checks and holds every file of the journals of one unit, then puts them back (what it put
// back and what it left in `done`). Nothing is written before every file is found, checked and
// held; a stay found before that is returned, with nothing written.
std::optional<Stay> PutBack(const std::vector<UnitJournal*>& journals, JournalFolders& folders, Holds& holds,
                            JournalOutcome& done) {
    struct Item {
        const UnitJournal* journal;
        const JournalEntry* entry;
        Found found;
    };
    std::vector<Item> items;
    for (const UnitJournal* j : journals)
        for (const JournalEntry& e : j->contents().files) items.push_back({j, &e, {}});
    for (Item& item : items) {
        const JournalEntry& e = *item.entry;
        const std::optional<int> dir = EntryFolder(folders, *item.journal, e);
        if (!dir) return Refuses("it was written by an earlier version for files of another folder (" + ShownJournalText(e.path, 200) + ")");
        if (*dir < 0) return Waits("the ledger folder that its folder's LEDGRPOS.DAT names cannot be found");
        Found& f = item.found;
        f.folder_fd = *dir;
        bool writable = true;
        Descriptor fd(OpenInFolder(*dir, e.name, writable));
        if (fd.get() < 0) {
            if (errno == ENOENT) continue;
            if (errno == ELOOP) return Refuses(ShownJournalText(e.name) + " is a link, not a plain file");
            if (errno == EISDIR || errno == ENXIO || errno == ENODEV) return Refuses(ShownJournalText(e.name) + " is not a plain file");
            if (errno == EACCES || errno == EPERM || errno == EROFS)
                return Waits(ShownJournalText(e.name) + " cannot be read by this user");
            RaiseOpenError(errno, (item.journal->contents().mark >= 4
                                       ? item.journal->folder
                                       : folders.Path(*folders.Of(item.journal->contents(), e))) +
                                      e.name);
        }
        if (::fstat(fd.get(), &f.st) != 0) RaiseIoError(errno);
        if (!S_ISREG(f.st.st_mode)) return Refuses(ShownJournalText(e.name) + " is not a plain file");
        const int mark = item.journal->contents().mark;
        if (mark < 3 && (e.dev != 0 || e.ino != 0) && (f.st.st_dev != e.dev || f.st.st_ino != e.ino)) {
            f.replaced = true;  // the earlier version's journal knows its file by device and inode
            continue;
        }
        if (!writable) return Waits(ShownJournalText(e.name) + " cannot be written by this user");
        f.ours = FindSharedFile(f.st.st_dev, f.st.st_ino) != nullptr;
        try {
            f.held = AcquireSharedDescriptor(fd.release(), f.st, Access::ReadWrite, Share::LockReadWrite);
        } catch (const RuntimeError& error) {
            if (error.number() != err::PermissionDenied) throw;
            // Most often another program's save of a moment: looked at again shortly.
            return Waits(ShownJournalText(e.name) + " is in use by another program", true);
        }
        holds.Add(f.held);
        // Its length as it is now that it is held: another program may have written it between
        // the look above and the hold.
        if (::fstat(SharedFileDescriptor(f.held), &f.st) != 0) RaiseIoError(errno);
    }

    std::vector<int> removed_in;  // folders a created file was removed from
    const auto remove = [&](const JournalEntry& e, const Found& f) {
        // Only while the name is still the file held.
        if (!StillNamed(f.folder_fd, e.name, SharedFileDescriptor(f.held))) return;
        if (!FileChangeAllowed()) RaiseIoError(errno);
        if (::unlinkat(f.folder_fd, e.name.c_str(), 0) != 0 && errno != ENOENT) RaiseOpenError(errno, e.name);
        removed_in.push_back(f.folder_fd);
    };
    for (const Item& item : items) {
        const JournalEntry& e = *item.entry;
        const Found& f = item.found;
        if (e.new_length < 0) {
            // Noted before its hold created it: removed while it is still empty and no other
            // open of this program uses it.
            if (f.held && f.st.st_size == 0 && !f.ours) remove(e, f);
            continue;
        }
        if (f.replaced) {
            done.left.push_back(ShownJournalText(e.name) + " (it was changed or replaced since)");
            continue;
        }
        if (!f.held) {
            if (e.old_length >= 0) done.left.push_back(ShownJournalText(e.name) + " (it is missing)");
            continue;
        }
        const int fd = SharedFileDescriptor(f.held);
        const bool same = item.journal->contents().mark >= 3
                              ? StillTheUnitsFile(fd, f.st.st_size, e)
                              : Covered(e.old, f.st.st_size, std::max<int64_t>(e.old_length, 0));
        if (!same) {
            done.left.push_back(ShownJournalText(e.name) + " (it was changed or replaced since)");
            continue;
        }
        if (!PutBackOldBytes(fd, e)) RaiseIoError(errno);
        done.restored.push_back(ShownJournalText(e.name));
        // A file the unit created goes again, unless this program holds it already.
        if (e.old_length < 0 && !f.ours) remove(e, f);
    }
    for (int dir : removed_in) ::fsync(dir);
    return std::nullopt;
}

// Reads the journal open at fd; raises the I/O error of a failed read (the journal stays).
ReadJournal ReadBack(int fd) {
    ReadJournal read;
    struct stat st;
    if (::fstat(fd, &st) != 0) RaiseIoError(errno);
    const bool ok = ReadJournalRecords(
        [fd, size = static_cast<int64_t>(st.st_size)](int64_t offset, size_t n, std::string& out) {
            // No more memory than the file holds, whatever length a header gives.
            n = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(n), std::max<int64_t>(size - offset, 0)));
            out.resize(n);
            const ssize_t got = ReadFully(fd, out.data(), n, offset);
            if (got < 0) return false;
            out.resize(static_cast<size_t>(got));
            return true;
        },
        read);
    if (!ok) RaiseIoError(errno);
    return read;
}

// Removes a journal from its folder while the name is still the file open at fd.
void RemoveJournal(const UnitJournal& j) {
    if (!StillNamed(j.folder_fd, j.name, j.fd)) return;
    if (!FileChangeAllowed() || (::unlinkat(j.folder_fd, j.name.c_str(), 0) != 0 && errno != ENOENT))
        RaiseOpenError(errno, j.path());
    ::fsync(j.folder_fd);
}

// A folder that a link names, found and open.
struct LinkedFolder {
    std::string path;  // ending in "/"
    std::shared_ptr<Descriptor> fd;
    struct stat st {};
};

// What became of the folders a link names.
struct LinkedFolders {
    std::vector<LinkedFolder> found;  // those that carry the link's folder identity, in order
    bool opened = false;              // some folder was there, found or not
    std::string named;                // the folder as the link names it, for the messages
};

// The folders a link from a journal in `from` names: the folder as the link gives it, then
// (mark 05) the same by its absolute path, each once, where it carries the identity the link
// gives (mark 04, which gives none: where it is there). A folder without it at a path the link
// names is another folder than the one the unit wrote in: another workstation's folder of the
// same name, the empty mount point of a share that is not mounted.
LinkedFolders FindLinkedFolders(const std::string& from, const JournalLink& link, int mark) {
    LinkedFolders out;
    const std::string given = ResolveJournalLinkFolder(from, link.folder);
    std::string named = given.empty() ? (mark >= 5 ? link.absolute : link.folder) : given;
    for (std::string path : {given, mark >= 5 ? link.absolute : std::string()}) {
        if (path.empty()) continue;
        auto fd = std::make_shared<Descriptor>(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        struct stat st;
        if (fd->get() < 0 || ::fstat(fd->get(), &st) != 0) continue;
        // Named as the system names it (a relative link's "../" resolved), for the messages.
        if (char real[PATH_MAX]; ::realpath(path.c_str(), real)) path = WithSlash(real);
        if (!out.opened) named = path;
        out.opened = true;
        const bool seen = std::any_of(out.found.begin(), out.found.end(), [&](const LinkedFolder& f) {
            return f.st.st_dev == st.st_dev && f.st.st_ino == st.st_ino;
        });
        if (seen) continue;
        // A link written before its folder had an identity (a note of created files) gives none.
        if (mark >= 5 && link.folder_identity != FolderIdentity{}) {
            const FolderIdentityRead id = ReadFolderIdentity(fd->get());
            if (id.kind != FolderIdentityRead::Kind::Has || id.identity != link.folder_identity) continue;
        }
        out.found.push_back({path, std::move(fd), st});
    }
    out.named = ShownJournalText(named, 200);
    return out;
}

// Opens a journal a link names in one of the folders found: the first that has it (`at`: which).
// -1 with errno when none has it (ENOENT) or one cannot be opened.
int OpenLinkedJournal(const LinkedFolders& folders, const std::string& name, bool& writable, size_t& at) {
    for (at = 0; at < folders.found.size(); ++at) {
        const int fd = OpenInFolder(folders.found[at].fd->get(), name, writable);
        if (fd >= 0 || errno != ENOENT) return fd;
    }
    errno = ENOENT;
    return -1;
}

// What a file in a journal's name is, where it cannot be opened as a journal: "" when this user
// may not open it (or the system failed to).
std::string NoJournal(int error) {
    if (error == ELOOP) return "a link, not a plain file";
    if (error == EISDIR) return "a folder, not a plain file";
    if (error == ENXIO || error == ENODEV) return "not a plain file";
    return "";
}

// Whether the part is tied to the unit's journal `unit` (open at unit_fd): it holds the same unit
// and its link leads to that very file.
bool TiedTo(const UnitJournal& part, const JournalContents& unit, int unit_fd) {
    const JournalContents& c = part.contents();
    if (part.read.kind != ReadJournal::Kind::Unit || c.mark < 4 || c.role != JournalContents::Role::Part ||
        c.mark != unit.mark || c.identity != unit.identity || c.unit != unit.unit)
        return false;
    struct stat open;
    if (::fstat(unit_fd, &open) != 0) return false;
    for (const LinkedFolder& f : FindLinkedFolders(part.folder, c.unit_journal, c.mark).found) {
        struct stat named;
        if (::fstatat(f.fd->get(), c.unit_journal.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == open.st_dev && named.st_ino == open.st_ino)
            return true;
    }
    return false;
}

// Opens, reads and locks for its rollback the part a unit's journal names, in one of the folders
// found for it: the part of this unit (`tied`), or nothing (it is not there, or it is another
// unit's, or another journal's: the original's, where the data folder is a copy). A stay when it
// cannot be had now.
std::optional<Stay> TakePart(const UnitJournal& unit, const JournalLink& link, const LinkedFolder& folder,
                             std::list<UnitJournal>& tied, bool& taken) {
    taken = false;
    UnitJournal& part = tied.emplace_back();
    part.name = link.name;
    part.folder = folder.path;
    part.folder_owner = folder.fd;
    part.folder_fd = folder.fd->get();
    bool writable = true;
    part.owner = std::make_shared<Descriptor>(OpenInFolder(part.folder_fd, part.name, writable));
    part.fd = part.owner->get();
    const auto none = [&] {
        tied.pop_back();
        return std::nullopt;
    };
    if (part.fd < 0) {
        if (errno == ENOENT || !NoJournal(errno).empty()) return none();
        return Waits("its journal " + ShownJournalText(part.path(), 200) + " cannot be opened by this user (" +
                     std::strerror(errno) + ")");
    }
    if (::fstat(part.fd, &part.st) != 0) RaiseIoError(errno);
    // A part whose writer runs is another program's.
    if (!S_ISREG(part.st.st_mode) || OtherHolds(part.fd, kJournalWriterByte)) return none();
    part.read = ReadBack(part.fd);
    if (!TiedTo(part, unit.contents(), unit.fd)) return none();
    if (!writable) return Waits("this user may not write its journal " + ShownJournalText(part.path(), 200));
    if (!LockByte(part.fd, kJournalRecoveryByte)) return Waits("another program is undoing it at this moment", true);
    part.locked = true;
    // Read again under the lock: another program may have undone it meanwhile.
    if (!StillNamed(part.folder_fd, part.name, part.fd)) return none();
    part.read = ReadBack(part.fd);
    if (!TiedTo(part, unit.contents(), unit.fd)) return none();
    taken = true;
    return std::nullopt;
}

// The parts a unit's journal names, found in their folders, tied to it and locked for its
// rollback (`tied`); a part that is not this journal's to roll back is said in `left` where it
// had written. A stay when a part cannot be had now, or its folder is not to be found: the unit
// is undone whole or not at all.
std::optional<Stay> FindParts(const UnitJournal& unit, std::list<UnitJournal>& tied, std::vector<std::string>& left) {
    for (const JournalLink& link : unit.contents().parts) {
        const LinkedFolders folders = FindLinkedFolders(unit.folder, link, unit.contents().mark);
        if (folders.found.empty())
            return Waits("the folder " + folders.named + " where it wrote " +
                         (folders.opened ? "is not the one it wrote in (a share that is not mounted, or another "
                                           "folder of that name)"
                                         : "cannot be found"));
        bool taken = false;
        for (const LinkedFolder& folder : folders.found) {
            if (std::optional<Stay> stay = TakePart(unit, link, folder, tied, taken)) return stay;
            if (taken) break;
        }
        // The part there is not this journal's: the data folder is a copy of the one that wrote
        // it (whose own start deals with it), or the part was removed by other means.
        if (!taken && link.written)
            left.push_back("its files in " + folders.named +
                           " (not undone from here: this data folder is a copy of the one that wrote them, or "
                           "their journal there was removed)");
    }
    return std::nullopt;
}

std::vector<const UnitJournal*> Listed(const UnitJournal& first, const std::list<UnitJournal>& more) {
    std::vector<const UnitJournal*> all{&first};
    for (const UnitJournal& j : more) all.push_back(&j);
    return all;
}

// Gives a part, its files put back, a last record of its unit with no files: a start that meets
// it before its unit's journal is removed has nothing more to undo.
void MarkPartUndone(const UnitJournal& part) {
    const JournalContents& c = part.contents();
    if (c.files.empty()) return;
    JournalContents undone;
    undone.unit = c.unit;
    undone.identity = c.identity;
    undone.what = c.what;
    undone.role = JournalContents::Role::Part;
    undone.unit_journal = c.unit_journal;
    JournalImage image;
    BuildJournalRecord(undone, image);
    if (!WriteFully(part.fd, image.pieces, part.read.end) || !SyncData(part.fd)) RaiseIoError(errno);
}

// The whole of a unit's rollback, its journal read under its recovery byte: its parts found,
// every file of them all held and checked, put back, the parts marked undone, then the unit's
// journal removed (the rollback's own commit point) and its parts after it.
void RollBackUnit(UnitJournal& unit, JournalFolders& folders, Recovery& out) {
    std::list<UnitJournal> parts;
    std::vector<std::string> elsewhere;
    if (std::optional<Stay> stay = FindParts(unit, parts, elsewhere)) {
        Stays(out, *stay, unit, Listed(unit, parts), folders);
        return;
    }
    JournalOutcome done = Outcome(JournalOutcome::Kind::Undone, unit.path(), unit.contents(), "");
    {
        Holds holds;
        std::vector<UnitJournal*> journals{&unit};
        for (UnitJournal& p : parts) journals.push_back(&p);
        if (std::optional<Stay> stay = PutBack(journals, folders, holds, done)) {
            Stays(out, *stay, unit, Listed(unit, parts), folders);
            return;
        }
        for (const UnitJournal& p : parts) MarkPartUndone(p);
        RemoveJournal(unit);
        for (const UnitJournal& p : parts) RemoveJournal(p);
    }
    for (std::string& l : elsewhere) done.left.push_back(std::move(l));
    // A unit's journal that only noted the files its unit created (and named its parts) was
    // left before any data write: nothing the clerk saved or typed was undone.
    if (unit.contents().WritesData()) out.journals.push_back(std::move(done));
}

// A unit's journal marked committed whose program stopped before it was cleared: its part is
// cleared on its word, then the journal goes. While the part's folder is not to be found the
// journal stays; it keeps no unit off any file.
void FinishCommitted(UnitJournal& unit) {
    std::list<UnitJournal> parts;
    for (const JournalLink& link : unit.contents().parts) {
        const LinkedFolders folders = FindLinkedFolders(unit.folder, link, unit.contents().mark);
        if (folders.found.empty()) return;
        bool taken = false;
        for (const LinkedFolder& folder : folders.found) {
            if (TakePart(unit, link, folder, parts, taken)) return;
            if (taken) break;
        }
    }
    for (const UnitJournal& p : parts) RemoveJournal(p);
    RemoveJournal(unit);
}

// Undoes a part on its own, in its folder, where its unit's journal is not this program's to
// roll back: another data folder's journal that holds the unit (its start undoes the rest and
// removes this part, marked undone), or one that is gone or holds the unit no more, which no
// committed unit leaves behind a part that holds its files (the part then goes).
void UndoPartAlone(UnitJournal& part, JournalFolders& folders, const std::string& data_folder, bool this_data_folder,
                   bool journal_gone, bool written, Recovery& out) {
    const JournalContents& c = part.contents();
    if (c.files.empty()) {
        if (journal_gone) RemoveJournal(part);
        return;  // undone here already; its unit's journal's rollback removes it
    }
    JournalOutcome done = Outcome(JournalOutcome::Kind::Undone, part.path(), c, "");
    {
        Holds holds;
        if (std::optional<Stay> stay = PutBack({&part}, folders, holds, done)) {
            Stays(out, *stay, part, {&part}, folders);
            return;
        }
        if (journal_gone) RemoveJournal(part);
        else MarkPartUndone(part);
    }
    done.data_folder = data_folder;
    done.ledger_folder = ShownJournalText(part.folder, 200);
    done.this_data_folder = this_data_folder;
    done.unit_journal_gone = journal_gone;
    if (written) out.journals.push_back(std::move(done));
}

void RollBackFrom(const LinkedFolder& folder, const std::string& name, Recovery& out);

// A part found on its own in its folder (a ledger folder), read under its recovery byte. Its
// unit's journal decides: while it holds the unit, the unit is rolled back whole through it where
// it lies in this program's data folder, and the part is undone on its own where it lies in
// another's; once it is marked committed, the part goes; gone, or holding the unit no more, the
// unit never committed and the part is undone and goes. While that journal's folder is not to be
// found, or the journal cannot be read or was not used, the part waits with it.
void RecoverPart(UnitJournal& part, JournalFolders& folders, const Pass& pass, Recovery& out) {
    const JournalContents& c = part.contents();
    const auto waits = [&](std::string why) {
        if (!c.files.empty()) Stays(out, Waits(std::move(why)), part, {&part}, folders);
    };
    const LinkedFolders linked = FindLinkedFolders(part.folder, c.unit_journal, c.mark);
    if (linked.found.empty()) {
        const std::string journal = ShownJournalText(c.unit_journal.name);
        return waits("the data folder " + linked.named +
                     (linked.opened ? " is not the one its work was written from (another workstation's folder of "
                                      "that name, or a share that is not mounted)"
                                    : " of its work cannot be found") +
                     ": it waits for the journal " + journal + " of its work there");
    }
    const std::string unit_path = linked.named + ShownJournalText(c.unit_journal.name);
    bool writable = false;
    size_t at = 0;
    Descriptor unit_fd(OpenLinkedJournal(linked, c.unit_journal.name, writable, at));
    // Gone: a unit whose part holds its files never committed (the commit clears the part before
    // it lets its journal go). A journal of mark 04 made no such promise: its part waits.
    if (unit_fd.get() < 0 && errno == ENOENT) {
        if (c.mark < 5) return waits("the journal of its work, " + unit_path + ", is not there");
        return UndoPartAlone(part, folders, linked.found.front().path, pass.Is(linked.found.front().st), true,
                             c.WritesData(), out);
    }
    if (unit_fd.get() < 0) {
        const std::string what = NoJournal(errno);
        return waits("the journal of its work, " + unit_path + ", " +
                     (what.empty() ? "cannot be opened by this user (" + std::string(std::strerror(errno)) + ")"
                                   : "is " + what));
    }
    const LinkedFolder& unit_folder = linked.found[at];
    struct stat st;
    if (::fstat(unit_fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return waits("the journal of its work, " + unit_path + ", is not a plain file");
    // The unit's program runs: not hot, whatever it holds.
    if (OtherHolds(unit_fd.get(), kJournalWriterByte)) return;
    ReadJournal unit;
    try {
        unit = ReadBack(unit_fd.get());
    } catch (const RuntimeError&) {
        return waits("the journal of its work, " + unit_path + ", cannot be read");
    }
    if (unit.kind == ReadJournal::Kind::Refused)
        return waits("the journal of its work, " + unit_path + ", was not used");
    if (unit.kind == ReadJournal::Kind::Unit && unit.contents.role != JournalContents::Role::Unit) {
        Stays(out, Refuses("the journal it names as its work's, " + unit_path + ", is no unit's journal"), part,
              {&part}, folders);
        return;
    }
    const bool same = unit.kind == ReadJournal::Kind::Unit && unit.contents.mark == c.mark &&
                      unit.contents.identity == c.identity && unit.contents.unit == c.unit;
    if (!same) {
        // Cleared, or another unit's since: a journal of mark 04 was cleared at its commit.
        if (c.mark < 5) return RemoveJournal(part);
        return UndoPartAlone(part, folders, unit_folder.path, pass.Is(unit_folder.st), true, c.WritesData(), out);
    }
    if (unit.contents.committed) return RemoveJournal(part);
    if (pass.Is(unit_folder.st)) {
        // This program's own data folder: the whole unit, through its journal, or nothing.
        UnlockByte(part.fd, kJournalRecoveryByte);
        part.locked = false;
        return RollBackFrom(unit_folder, c.unit_journal.name, out);
    }
    // The data writes began only once the unit's journal named this part as written.
    const bool written = std::any_of(unit.contents.parts.begin(), unit.contents.parts.end(),
                                     [](const JournalLink& l) { return l.written; });
    UndoPartAlone(part, folders, unit_folder.path, false, false, written, out);
}

// Not rolled back by this user: a journal it can read but not write.
void ReadOnly(UnitJournal& j, JournalFolders& folders, Recovery& out) {
    j.read = ReadBack(j.fd);
    if (j.read.kind == ReadJournal::Kind::Nothing) return;
    if (j.read.kind == ReadJournal::Kind::Refused) {
        Stays(out, Refuses(j.read.why), j, {&j}, folders);
        return;
    }
    Stays(out, Waits("this user may not write the journal"), j, {&j}, folders);
}

// A journal of the folder, open at fd, read and dealt with under its recovery byte.
void RecoverLocked(UnitJournal& j, JournalFolders& folders, const Pass& pass, Recovery& out) {
    j.read = ReadBack(j.fd);
    if (j.read.kind == ReadJournal::Kind::Nothing) {
        // Never whole, or cleared: no data write can have begun under it.
        RemoveJournal(j);
        return;
    }
    if (j.read.kind == ReadJournal::Kind::Refused) {
        Stays(out, Refuses(j.read.why), j, {&j}, folders);
        return;
    }
    if (j.contents().mark >= 4 && j.contents().role == JournalContents::Role::Part)
        return RecoverPart(j, folders, pass, out);
    if (j.contents().committed) return FinishCommitted(j);
    RollBackUnit(j, folders, out);
}

void RecoverOne(JournalFolders& folders, const std::string& name, int fd, bool writable, const Pass& pass,
                Recovery& out) {
    UnitJournal j;
    j.folder = folders.own();
    j.folder_fd = folders.own_fd();
    j.name = name;
    j.fd = fd;
    if (::fstat(fd, &j.st) != 0) RaiseIoError(errno);
    if (!S_ISREG(j.st.st_mode)) {
        Stays(out, Refuses("it is not a plain file"), j, {}, folders);
        return;
    }
    if (IsOwnJournal(j.st)) return;
    // Its writer is running: not hot, whatever it holds.
    if (OtherHolds(fd, kJournalWriterByte)) return;
    if (!writable) return ReadOnly(j, folders, out);
    // One program rolls it back at a time; the lock that says its writer is alive is only tested.
    if (!LockByte(fd, kJournalRecoveryByte)) {
        j.read = ReadBack(fd);
        if (j.read.kind == ReadJournal::Kind::Nothing) return;
        Stays(out, Waits("another program is undoing it at this moment", true), j, {&j}, folders);
        return;
    }
    j.locked = true;
    // Another program may have rolled it back and deleted it between our open and our lock: a
    // copy of it no longer named is stale, and newer work may lie over its files.
    if (OtherHolds(fd, kJournalWriterByte) || !StillNamed(folders.own_fd(), name, fd)) return;
    RecoverLocked(j, folders, pass, out);
}

// A unit's journal that a part met on its own names, in this program's data folder: rolled back
// here as its own folder's start would, the part (its lock let go for it) among its parts. Where
// the unit's journal stays, the part stays with it: its files are among those the journal's
// outcome keeps units off, and the clerk is told of the unit once.
void RollBackFrom(const LinkedFolder& folder, const std::string& name, Recovery& out) {
    JournalFolders folders(folder.path);
    if (folders.own_fd() < 0) return;
    bool writable = false;
    Descriptor fd(OpenInFolder(folders.own_fd(), name, writable));
    if (fd.get() < 0) return;  // gone meanwhile: rolled back by another program
    RecoverOne(folders, name, fd.get(), writable, Pass(), out);
}

// An unnamed journal file (CORVANE-<number>-<digits>.JNL.NEW) whose writer is gone: it never
// held a unit.
void RemoveUnnamed(JournalFolders& folders, const std::string& name) {
    const long writer = std::strtol(name.c_str() + 8, nullptr, 10);
    if (writer == ::getpid() || (writer > 0 && (::kill(static_cast<pid_t>(writer), 0) == 0 || errno == EPERM))) return;
    bool writable = false;
    Descriptor fd(OpenInFolder(folders.own_fd(), name, writable));
    struct stat st;
    if (fd.get() < 0 || !writable || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    // Its writer locks it at once and keeps the lock (a writer on another workstation too).
    if (!LockByte(fd.get(), kJournalWriterByte) || !StillNamed(folders.own_fd(), name, fd.get())) return;
    if (FileChangeAllowed()) ::unlinkat(folders.own_fd(), name.c_str(), 0);
}

// A file in a journal's name that cannot be opened: a link or a folder is no journal of ours
// (not used); any other failure leaves this user unable to tell what it holds, so every file of
// its folder waits for it.
void Unopenable(JournalFolders& folders, const std::string& name, int error, Recovery& out) {
    const std::string path = folders.own() + name;
    if (error == ELOOP || error == EISDIR || error == ENXIO || error == ENODEV) {
        out.journals.push_back(Outcome(JournalOutcome::Kind::Refused, path, {},
                                       error == ELOOP ? "it is a link, not a plain file" : "it is not a plain file"));
        return;
    }
    JournalOutcome o = Outcome(JournalOutcome::Kind::Waiting, path, {},
                               std::string("this user cannot open it (") + std::strerror(error) + ")");
    o.whole_folder = true;
    o.folder = folders.Identity();
    out.journals.push_back(std::move(o));
}

// Recovers the folders, and looks again for a while while a journal waits only for a moment
// (another program rolls it back, or holds one of its files for its own save), so that its end
// is not taken for a wait. What was undone stays undone.
Recovery RecoverFolders(const std::vector<std::string>& folders) {
    Recovery undone, waiting;
    const auto look = [&] {
        waiting = Recovery();
        for (const std::string& folder : folders)
            for (JournalOutcome& o : RecoverJournals(folder, folders.front()).journals)
                (o.kind == JournalOutcome::Kind::Undone ? undone : waiting).journals.push_back(std::move(o));
    };
    const auto passing = [&] {
        return std::any_of(waiting.journals.begin(), waiting.journals.end(),
                           [](const JournalOutcome& o) { return o.passing; });
    };
    look();
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (passing() && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        look();
    }
    undone.Add(std::move(waiting));
    return undone;
}

}  // namespace

void Recovery::Add(Recovery more) {
    for (JournalOutcome& o : more.journals) journals.push_back(std::move(o));
}

const JournalOutcome* Recovery::Blocking(const std::string& path) const {
    struct stat file {}, folder {};
    const bool have_file = ::stat(path.c_str(), &file) == 0;
    const auto slash = path.find_last_of('/');
    const bool have_folder = ::stat(slash == std::string::npos ? "." : path.substr(0, slash + 1).c_str(), &folder) == 0;
    for (const JournalOutcome& o : journals) {
        if (o.kind == JournalOutcome::Kind::Undone) continue;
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

namespace {

Pass PassOf(const std::string& data_folder) {
    Pass pass;
    struct stat st;
    if (::stat(data_folder.c_str(), &st) == 0) pass = {true, st.st_dev, st.st_ino};
    return pass;
}

}  // namespace

Recovery RecoverJournals(const std::string& folder_in, const std::string& data_folder) {
    Recovery out;
    JournalFolders folders(folder_in);
    if (folders.own_fd() < 0) return out;
    const Pass pass = PassOf(data_folder.empty() ? folders.own() : data_folder);
    std::vector<std::string> journals, unnamed;
    if (DIR* d = ::opendir(folders.own().c_str())) {
        while (dirent* e = ::readdir(d)) {
            if (IsJournalName(e->d_name)) journals.push_back(e->d_name);
            else if (IsUnnamedJournalName(e->d_name)) unnamed.push_back(e->d_name);
        }
        ::closedir(d);
    }
    std::sort(journals.begin(), journals.end());
    for (const std::string& name : unnamed) RemoveUnnamed(folders, name);
    for (const std::string& name : journals) {
        bool writable = false;
        Descriptor fd(OpenInFolder(folders.own_fd(), name, writable));
        if (fd.get() < 0) {
            // Gone meanwhile: rolled back by another program, or its program ended.
            if (errno != ENOENT) Unopenable(folders, name, errno, out);
            continue;
        }
        RecoverOne(folders, name, fd.get(), writable, pass, out);
    }
    return out;
}

Recovery RecoverOpenedJournal(const std::string& folder, const std::string& name, int fd) {
    Recovery out;
    JournalFolders folders(folder);
    if (folders.own_fd() >= 0) RecoverOne(folders, name, fd, true, PassOf(folders.own()), out);
    return out;
}

void RaiseBlockedByJournal(const JournalOutcome& journal) {
    throw RuntimeError(err::PermissionDenied, StandardErrorDescription(err::PermissionDenied) + " (" +
                                                  journal.journal + ": the work of a stopped program, " +
                                                  journal.what + ", waits to be undone: " + journal.why + ")");
}

std::vector<std::string> FoldersWrittenBy(const std::string& data_folder) {
    std::vector<std::string> folders{WithSlash(data_folder)};
    std::string ledger;
    try {
        ledger = LedgerFolder(folders.front());
    } catch (const RuntimeError&) {
        return folders;  // settings that name no such folder: nothing there to undo
    }
    struct stat a, b;
    if (::stat(ledger.c_str(), &b) != 0 || !S_ISDIR(b.st_mode)) return folders;
    if (::stat(folders.front().c_str(), &a) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino) return folders;
    folders.push_back(WithSlash(ledger));
    return folders;
}

void RollBackAtStart(const std::string& data_folder) {
    const std::vector<std::string> folders = FoldersWrittenBy(data_folder);
    for (const std::string& folder : folders) RemoveAbandonedTempFiles(folder);
    ShowRecovery(RecoverFolders(folders));
}

bool ReadyToRead(const std::string& data_folder) {
    const Recovery found = RecoverFolders({WithSlash(data_folder)});
    ShowRecovery(found);
    return std::none_of(found.journals.begin(), found.journals.end(),
                        [](const JournalOutcome& o) { return o.kind != JournalOutcome::Kind::Undone; });
}

}  // namespace corvane
