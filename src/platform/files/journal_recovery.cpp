#include "platform/files/journal_recovery.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

#include "platform/files/file_calls.h"
#include "platform/files/file_errors.h"
#include "platform/files/journal.h"
#include "platform/files/journal_layout.h"
#include "platform/files/ledger_folder.h"
#include "platform/files/share_locks.h"
#include "platform/files/text_file.h"
#include "platform/runtime/msgbox.h"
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
        ForEachJournalPiece(w.offset, w.size, e.old_length, [&](int64_t at, int64_t size) {
            const size_t index = piece++;
            if (!same || at >= end) return;
            const char* bytes = now.data() + (at - w.offset);
            const size_t present = static_cast<size_t>(std::min(at + size, end) - at);
            if (present == static_cast<size_t>(size) && JournalChecksum(bytes, present) == w.sums[index]) return;
            if (at < old_length && EqualsOld(e.old, at, bytes, present)) return;
            if (at >= e.shortest && AllNuls(bytes, present)) return;
            same = false;
        });
        if (!same) return false;
    }
    return true;
}

std::string Joined(const std::vector<std::string>& items) {
    std::string list;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) list += i + 1 == items.size() ? " and " : ", ";
        list += items[i];
    }
    return list;
}

// The files of a journal that are there, by device and inode.
std::vector<std::pair<dev_t, ino_t>> FilesNamed(const JournalContents& contents, JournalFolders& folders) {
    std::vector<std::pair<dev_t, ino_t>> files;
    for (const JournalEntry& e : contents.files) {
        const std::optional<JournalFolder> which = folders.Of(contents, e);
        const int dir = which ? folders.Fd(*which) : -1;
        struct stat st;
        if (dir >= 0 && ::fstatat(dir, e.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
            files.emplace_back(st.st_dev, st.st_ino);
    }
    return files;
}

JournalOutcome Outcome(JournalOutcome::Kind kind, const std::string& path, const JournalContents& contents,
                       std::string why) {
    JournalOutcome o;
    o.kind = kind;
    o.journal = path;
    o.what = contents.what.empty() ? "a save" : contents.what;
    o.why = std::move(why);
    return o;
}

// A journal that stays (it waits, or was refused): what it is, why, and the files it keeps units
// off.
void Stays(Recovery& out, JournalOutcome::Kind kind, const std::string& path, const JournalContents& contents,
           std::string why, JournalFolders& folders, bool passing = false) {
    JournalOutcome o = Outcome(kind, path, contents, std::move(why));
    o.passing = passing;
    o.files = FilesNamed(contents, folders);
    out.journals.push_back(std::move(o));
}

// The whole of one journal's rollback, under its recovery byte, with its contents read.
void RollBack(const std::string& path, const ReadJournal& read, JournalFolders& folders, Recovery& out) {
    const JournalContents& contents = read.contents;
    const auto waiting = [&](std::string why) {
        Stays(out, JournalOutcome::Kind::Waiting, path, contents, std::move(why), folders);
    };
    const auto refused = [&](std::string why) {
        Stays(out, JournalOutcome::Kind::Refused, path, contents, std::move(why), folders);
    };

    // Every file found in its folder, checked and held before the first write.
    Holds holds;
    std::vector<Found> found(contents.files.size());
    for (size_t i = 0; i < contents.files.size(); ++i) {
        const JournalEntry& e = contents.files[i];
        const std::optional<JournalFolder> which = folders.Of(contents, e);
        if (!which) return refused("it was written by an earlier version for files of another folder (" + e.path + ")");
        const int dir = folders.Fd(*which);
        if (dir < 0) return waiting("the ledger folder that its folder's LEDGRPOS.DAT names cannot be found");
        Found& f = found[i];
        f.folder_fd = dir;
        bool writable = true;
        Descriptor fd(OpenInFolder(dir, e.name, writable));
        if (fd.get() < 0) {
            if (errno == ENOENT) continue;
            if (errno == ELOOP) return refused(e.name + " is a link, not a plain file");
            if (errno == EISDIR || errno == ENXIO || errno == ENODEV) return refused(e.name + " is not a plain file");
            if (errno == EACCES || errno == EPERM || errno == EROFS)
                return waiting(e.name + " cannot be read by this user");
            RaiseOpenError(errno, folders.Path(*which) + e.name);
        }
        if (::fstat(fd.get(), &f.st) != 0) RaiseIoError(errno);
        if (!S_ISREG(f.st.st_mode)) return refused(e.name + " is not a plain file");
        if (contents.mark != 3 && (e.dev != 0 || e.ino != 0) && (f.st.st_dev != e.dev || f.st.st_ino != e.ino)) {
            f.replaced = true;  // the earlier version's journal knows its file by device and inode
            continue;
        }
        if (!writable) return waiting(e.name + " cannot be written by this user");
        f.ours = FindSharedFile(f.st.st_dev, f.st.st_ino) != nullptr;
        try {
            f.held = AcquireSharedDescriptor(fd.release(), f.st, Access::ReadWrite, Share::LockReadWrite);
        } catch (const RuntimeError& error) {
            if (error.number() != err::PermissionDenied) throw;
            return waiting(e.name + " is in use by another program");
        }
        holds.Add(f.held);
    }

    JournalOutcome done = Outcome(JournalOutcome::Kind::Undone, path, contents, "");
    std::vector<int> removed_in;  // folders a created file was removed from
    const auto remove = [&](const JournalEntry& e, const Found& f) {
        // Only while the name is still the file held.
        if (!StillNamed(f.folder_fd, e.name, SharedFileDescriptor(f.held))) return;
        if (!FileChangeAllowed()) RaiseIoError(errno);
        if (::unlinkat(f.folder_fd, e.name.c_str(), 0) != 0 && errno != ENOENT) RaiseOpenError(errno, e.name);
        removed_in.push_back(f.folder_fd);
    };
    for (size_t i = 0; i < contents.files.size(); ++i) {
        const JournalEntry& e = contents.files[i];
        const Found& f = found[i];
        if (e.new_length < 0) {
            // Noted before its hold created it: removed while it is still empty and no other
            // open of this program uses it.
            if (f.held && f.st.st_size == 0 && !f.ours) remove(e, f);
            continue;
        }
        if (f.replaced) {
            done.left.push_back(e.name + " (it was changed or replaced since)");
            continue;
        }
        if (!f.held) {
            if (e.old_length >= 0) done.left.push_back(e.name + " (it is missing)");
            continue;
        }
        const int fd = SharedFileDescriptor(f.held);
        const bool same = contents.mark == 3
                              ? StillTheUnitsFile(fd, f.st.st_size, e)
                              : Covered(e.old, f.st.st_size, std::max<int64_t>(e.old_length, 0));
        if (!same) {
            done.left.push_back(e.name + " (it was changed or replaced since)");
            continue;
        }
        if (!PutBackOldBytes(fd, e)) RaiseIoError(errno);
        done.restored.push_back(e.name);
        // A file the unit created goes again, unless this program holds it already.
        if (e.old_length < 0 && !f.ours) remove(e, f);
    }
    for (int dir : removed_in) ::fsync(dir);
    if (!FileChangeAllowed() || ::unlinkat(folders.own_fd(), path.substr(path.find_last_of('/') + 1).c_str(), 0) != 0)
        RaiseOpenError(errno, path);
    ::fsync(folders.own_fd());
    // A journal that only noted the files its unit created was left before any data write:
    // nothing the clerk saved or typed was undone.
    if (contents.WritesData()) out.journals.push_back(std::move(done));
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

void RecoverOne(JournalFolders& folders, const std::string& name, int fd, bool writable, Recovery& out) {
    const std::string path = folders.own() + name;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || IsOwnJournal(st)) return;
    // Its writer is running: not hot, whatever it holds.
    if (OtherHolds(fd, kJournalWriterByte)) return;
    if (!writable) {
        // This user may not write it, so may not roll it back: it waits for one who may.
        const ReadJournal read = ReadBack(fd);
        if (read.kind == ReadJournal::Kind::Nothing) return;
        if (read.kind == ReadJournal::Kind::Unit)
            Stays(out, JournalOutcome::Kind::Waiting, path, read.contents, "this user may not write the journal", folders);
        else
            Stays(out, JournalOutcome::Kind::Refused, path, read.contents, read.why, folders);
        return;
    }
    // One program rolls it back at a time; the lock that says its writer is alive is only tested.
    if (!LockByte(fd, kJournalRecoveryByte)) {
        const ReadJournal read = ReadBack(fd);
        if (read.kind == ReadJournal::Kind::Nothing) return;
        Stays(out, JournalOutcome::Kind::Waiting, path, read.contents, "another program is undoing it at this moment",
              folders, true);
        return;
    }
    struct Unlock {
        int fd;
        ~Unlock() { UnlockByte(fd, kJournalRecoveryByte); }
    } unlock{fd};
    // Another program may have rolled it back and deleted it between our open and our lock: a
    // copy of it no longer named is stale, and newer work may lie over its files.
    if (OtherHolds(fd, kJournalWriterByte) || !StillNamed(folders.own_fd(), name, fd)) return;
    const ReadJournal read = ReadBack(fd);
    if (read.kind == ReadJournal::Kind::Nothing) {
        // Never whole, or cleared: no data write can have begun under it.
        if (!FileChangeAllowed() || (::unlinkat(folders.own_fd(), name.c_str(), 0) != 0 && errno != ENOENT))
            RaiseOpenError(errno, path);
        return;
    }
    if (read.kind == ReadJournal::Kind::Refused) {
        Stays(out, JournalOutcome::Kind::Refused, path, read.contents, read.why, folders);
        return;
    }
    RollBack(path, read, folders, out);
}

// An unnamed journal file (CORVANE-<number>.JNL.NEW) whose writer is gone: it never held a unit.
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

}  // namespace

void Recovery::Add(Recovery more) {
    for (JournalOutcome& o : more.journals) journals.push_back(std::move(o));
}

const JournalOutcome* Recovery::Blocking(dev_t dev, ino_t ino) const {
    for (const JournalOutcome& o : journals) {
        if (o.kind == JournalOutcome::Kind::Undone) continue;
        for (const auto& [d, i] : o.files)
            if (d == dev && i == ino) return &o;
    }
    return nullptr;
}

bool Recovery::Waits() const {
    for (const JournalOutcome& o : journals)
        if (o.kind == JournalOutcome::Kind::Waiting) return true;
    return false;
}

Recovery RecoverJournals(const std::string& folder_in) {
    Recovery out;
    JournalFolders folders(folder_in);
    if (folders.own_fd() < 0) return out;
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
        if (fd.get() < 0) continue;  // not for this user to read: nothing it can do about it
        RecoverOne(folders, name, fd.get(), writable, out);
    }
    return out;
}

Recovery RecoverOpenedJournal(const std::string& folder, const std::string& name, int fd) {
    Recovery out;
    JournalFolders folders(folder);
    if (folders.own_fd() >= 0) RecoverOne(folders, name, fd, true, out);
    return out;
}

std::vector<std::pair<std::string, std::string>> RecoveryMessages(const Recovery& recovery) {
    std::vector<std::pair<std::string, std::string>> messages;
    std::vector<std::string> undone;
    for (const JournalOutcome& o : recovery.journals)
        if (o.kind == JournalOutcome::Kind::Undone && o.left.empty()) undone.push_back(o.what);
    if (!undone.empty())
        messages.emplace_back("WORK UNDONE", "Err....A program stopped while writing " + Joined(undone) +
                                                 ": what it had begun to write was undone, and nothing of it is on "
                                                 "file....Enter it again !!");
    for (const JournalOutcome& o : recovery.journals) {
        switch (o.kind) {
            case JournalOutcome::Kind::Undone:
                if (o.left.empty()) break;
                messages.emplace_back(
                    "WORK UNDONE IN PART",
                    "Err....A program stopped while writing " + o.what + ": " +
                        (o.restored.empty() ? std::string("none of its files could be put back")
                                            : Joined(o.restored) + (o.restored.size() > 1 ? " were put back as they were"
                                                                                          : " was put back as it was")) +
                        ", and " + Joined(o.left) + (o.left.size() > 1 ? " were" : " was") +
                        " kept as it is....Check " + o.what + " before entering it again !!");
                break;
            case JournalOutcome::Kind::Waiting:
                messages.emplace_back("WORK WAITING TO BE UNDONE",
                                      "Err....A program stopped while writing " + o.what +
                                          ", and its work waits to be undone (" + o.journal + "): " + o.why +
                                          "....No program can write the files it names until it is undone: "
                                          "start this program again once that is mended !!");
                break;
            case JournalOutcome::Kind::Refused:
                messages.emplace_back("JOURNAL NOT USED", "Err....The journal " + o.journal + " was not used: " +
                                                              o.why +
                                                              ". Nothing was undone....Have the files it names "
                                                              "checked, then remove the journal !!");
                break;
        }
    }
    return messages;
}

void ShowRecovery(const Recovery& recovery) {
    for (const auto& [title, text] : RecoveryMessages(recovery)) MsgBox(text, mb::Exclamation, title);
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
    // What was undone stays undone; what waits is looked at again for a while when another
    // program is rolling it back this moment, so that its end is not taken for a wait.
    Recovery undone, waiting;
    const auto look = [&] {
        waiting = Recovery();
        for (const std::string& folder : folders)
            for (JournalOutcome& o : RecoverJournals(folder).journals)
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
    ShowRecovery(undone);
}

}  // namespace corvane
