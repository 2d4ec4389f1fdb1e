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
#include <functional>
#include <thread>
#include <tuple>
#include <utility>

#include "platform/files/file_calls.h"
#include "platform/files/file_errors.h"
#include "platform/files/journal_files/journal_file.h"
#include "platform/files/journal_files/journal_locks.h"
#include "platform/files/journal_files/linked_folders.h"
#include "platform/files/journal_files/own_journals.h"
#include "platform/files/ledger_folder.h"
#include "platform/files/record_file.h"
#include "platform/files/recovery/folder_watch.h"
#include "platform/files/recovery/part_alone.h"
#include "platform/files/recovery/recovery_journals.h"
#include "platform/files/recovery/unit_rollback.h"
#include "platform/files/text_file.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace recovery {
namespace {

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

// A journal this program gave up when its unit's commit failed, its files neither made sure of
// nor put back: where it holds the unit not committed (a unit's journal without its committed
// mark, or a part), the next start undoes the unit, as the commit's error told the clerk, and
// until then it keeps this program's units off its files (a unit over them now would be half
// undone by that start). True when it stays so; a unit's journal marked committed, or cleared,
// is dealt with as any other.
bool GivenUpStays(UnitJournal& j, JournalFolders& folders, Recovery& out) {
    j.read = ReadBack(j.fd);
    if (j.read.kind != ReadJournal::Kind::Unit) return false;
    if (j.contents().role == JournalContents::Role::Unit && j.contents().committed) return false;
    Stays(out,
          Waits("its commit failed in this program, and its files could be neither made sure of nor put back (the "
                "disk or its share failed): the next start of a program on its data folder undoes it"),
          j, {&j}, folders);
    return true;
}

// A journal of the folder, open at fd, read and dealt with under its recovery byte.
void RecoverLocked(UnitJournal& j, JournalFolders& folders, const Pass& pass, Recovery& out, bool undo_alone) {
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
        return RecoverPart(j, folders, pass, out, undo_alone);
    if (j.contents().committed) return FinishCommitted(j, folders, out, undo_alone);
    RollBackUnit(j, folders, out, undo_alone);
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

// Whether the journal that stays names one of the files (or every file of its folder).
bool NamesAny(const JournalOutcome& o, const std::vector<std::string>& files) {
    const Recovery one{{o}};
    return std::any_of(files.begin(), files.end(), [&](const std::string& f) { return one.Blocking(f) != nullptr; });
}

// Recovers the folders, and looks again for a while while a journal waits only for a moment
// (another program rolls it back, or holds one of its files for its own save), so that its end
// is not taken for a wait; with `files`, only while such a journal names one of them. What was
// undone stays undone.
Recovery RecoverFolders(const std::vector<std::string>& folders, const std::vector<std::string>* files = nullptr) {
    Recovery undone, waiting;
    const auto look = [&] {
        waiting = Recovery();
        for (const std::string& folder : folders)
            for (JournalOutcome& o : RecoverJournals(folder, folders.front()).journals)
                (o.kind == JournalOutcome::Kind::Undone ? undone : waiting).journals.push_back(std::move(o));
    };
    const auto passing = [&] {
        return std::any_of(waiting.journals.begin(), waiting.journals.end(), [&](const JournalOutcome& o) {
            return o.passing && (!files || NamesAny(o, *files));
        });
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

void RecoverOne(JournalFolders& folders, const std::string& name, int fd, bool writable, const Pass& pass,
                Recovery& out, bool undo_alone) {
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
    // Given up by this program: its writer is gone, whatever a lock left on a share says.
    if (IsGivenUpJournal(name, j.st) && GivenUpStays(j, folders, out)) return;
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
    RecoverLocked(j, folders, pass, out, undo_alone);
}

}  // namespace recovery

using namespace recovery;

void Recovery::Add(Recovery more) {
    for (JournalOutcome& o : more.journals) journals.push_back(std::move(o));
}

const JournalOutcome* Recovery::Blocking(const std::string& path) const {
    struct stat file {}, folder {};
    const bool have_file = ::stat(path.c_str(), &file) == 0;
    const bool have_folder = ::stat(FolderOf(path).c_str(), &folder) == 0;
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

Recovery RecoverJournals(const std::string& folder_in, const std::string& data_folder) {
    Recovery out;
    JournalFolders folders(folder_in);
    if (folders.own_fd() < 0) return out;
    const Pass pass = PassOf(data_folder.empty() ? folders.own() : data_folder);
    for (const std::string& name : UnnamedJournalNames(folders.own())) RemoveUnnamed(folders, name);
    for (const std::string& name : JournalNames(folders.own())) {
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

Recovery UndoAlone(const JournalOutcome& waiting) {
    Recovery out;
    if (waiting.may_undo_alone == AloneOffer::None || waiting.alone_path.empty()) return out;
    const std::string name = NameOf(waiting.alone_path);
    JournalFolders folders(FolderOf(waiting.alone_path));
    if (folders.own_fd() < 0 || !IsJournalName(name)) return out;
    bool writable = false;
    Descriptor fd(OpenInFolder(folders.own_fd(), name, writable));
    if (fd.get() < 0) return out;  // dealt with meanwhile by another program
    // Looked at again under its lock as a start does: dealt with alone only while it still waits
    // for that folder. A unit's journal lies in the data folder of the program that asks.
    const Pass pass = waiting.may_undo_alone == AloneOffer::Part ? Pass() : PassOf(folders.own());
    RecoverOne(folders, name, fd.get(), writable, pass, out, true);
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

namespace recovery {
namespace {

// The folders a read of `files` looks over: the data folder first, then each other folder of the
// files once.
std::vector<std::string> FoldersOfRead(const std::vector<std::string>& files, const std::string& data_folder) {
    std::vector<std::string> folders{WithSlash(data_folder)};
    std::vector<std::pair<dev_t, ino_t>> seen;
    for (const std::string& file : files) {
        const std::string folder = FolderOf(file);
        if (std::find(folders.begin(), folders.end(), folder) != folders.end()) continue;
        struct stat st;
        if (seen.empty() && ::stat(folders.front().c_str(), &st) == 0) seen.emplace_back(st.st_dev, st.st_ino);
        if (::stat(folder.c_str(), &st) != 0) continue;
        if (std::find(seen.begin(), seen.end(), std::make_pair(st.st_dev, st.st_ino)) != seen.end()) continue;
        seen.emplace_back(st.st_dev, st.st_ino);
        folders.push_back(folder);
    }
    return folders;
}

// The look over the folders of a read of `files`.
ReadLook Look(const std::vector<std::string>& given, const std::string& data_folder,
              const std::vector<std::string>& folders) {
    // The files as the data folder names them, whatever the case of the names given: resolved
    // only where a journal's files are to be matched, which a look over unchanged folders never
    // needs.
    std::vector<std::string> files;
    const auto resolved = [&]() -> const std::vector<std::string>& {
        if (files.empty())
            for (const std::string& f : given) files.push_back(ResolvePath(f));
        return files;
    };
    const bool listed = std::any_of(folders.begin(), folders.end(), [&](const std::string& folder) {
        return FolderMayHaveChanged(folder, [&](const JournalOutcome& o) { return NamesAny(o, resolved()); });
    });
    if (!listed) return {};

    resolved();
    const Recovery found = RecoverFolders(folders, &files);
    for (const std::string& folder : folders) {
        std::vector<JournalOutcome> stays;
        for (const JournalOutcome& o : found.journals)
            if (o.kind != JournalOutcome::Kind::Undone && FolderOf(o.journal) == folder) stays.push_back(o);
        RememberFolder(folder, stays);
    }
    ReadLook verdict;
    for (const std::string& file : files) {
        if (const JournalOutcome* waits = found.Blocking(file)) {
            verdict.kind = ReadLook::Kind::Waits;
            std::tie(verdict.title, verdict.text) = VerdictWaitsMessage(*waits);
            break;
        }
    }
    // What was undone is told as a start tells it; what waits over other files is left to the
    // units, starts and reads that meet it.
    Recovery undone;
    for (const JournalOutcome& o : found.journals)
        if (o.kind == JournalOutcome::Kind::Undone) undone.journals.push_back(o);
    if (undone.journals.empty()) return verdict;
    ShowRecovery(undone);
    if (verdict.waits()) return verdict;
    // The clerk read the message at leisure: another program may have stopped meanwhile.
    const ReadLook again = Look(given, data_folder, folders);
    if (again.waits()) return again;
    verdict.kind = ReadLook::Kind::Undone;
    return verdict;
}

// What the folders' last looks saw, each.
std::vector<FolderStamp> Stamps(const std::vector<std::string>& folders) {
    std::vector<FolderStamp> stamps;
    for (const std::string& folder : folders) stamps.push_back(StampOf(folder));
    return stamps;
}

// Reads of one LookedRead at the most, while programs keep starting and stopping under them: the
// last is taken.
constexpr int kMostReads = 10;

}  // namespace
}  // namespace recovery

ReadLook LookBeforeReading(const std::vector<std::string>& files, const std::string& data_folder) {
    return Look(files, data_folder, FoldersOfRead(files, data_folder));
}

ReadLook LookedRead(const std::vector<std::string>& files, const std::string& data_folder,
                    const std::function<void()>& read) {
    const std::vector<std::string> folders = FoldersOfRead(files, data_folder);
    ReadLook look = Look(files, data_folder, folders);
    if (look.waits()) return look;
    std::vector<FolderStamp> before = Stamps(folders);
    for (int reads = 1;; ++reads) {
        read();
        // The same journals alive as at the look before the read, and nothing undone: what was
        // read is as saved. Otherwise a program may have stopped in its save while it was read:
        // it is read again, after the look that undid its work.
        const ReadLook after = Look(files, data_folder, folders);
        if (after.waits()) return after;
        std::vector<FolderStamp> now = Stamps(folders);
        if (after.kind == ReadLook::Kind::Undone) look.kind = ReadLook::Kind::Undone;
        else if (now == before) return look;
        if (reads == kMostReads) return look;
        before = std::move(now);
    }
}

void SetFolderChangeMargin(std::chrono::nanoseconds margin) { SetChangeMargin(margin); }

uint64_t FolderListings() { return Listings(); }

bool ReadyToRead(const std::string& data_folder) {
    const Recovery found = RecoverFolders({WithSlash(data_folder)});
    ShowRecovery(found);
    // A committed unit's journal that waits to finish its part elsewhere leaves its files whole.
    return std::none_of(found.journals.begin(), found.journals.end(), [](const JournalOutcome& o) {
        return o.kind != JournalOutcome::Kind::Undone && !o.committed;
    });
}

}  // namespace corvane
