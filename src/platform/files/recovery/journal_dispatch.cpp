// The dispatcher of the recovery (journal_recovery.h): the journals of one folder, each opened, told
// apart and handed to the room that deals with it: a part to its judge (part_alone.h), a unit's
// journal to its rollback or its finish (unit_rollback.h). A journal this program writes, or whose
// writer runs, is left alone; one another program is rolling back, or that this user may not
// write, stays; one that cannot be opened at all waits for every file of its folder; unnamed
// journal files of programs gone are removed.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/files/file_calls.h"
#include "platform/files/file_errors.h"
#include "platform/files/journal_files/journal_file.h"
#include "platform/files/journal_files/journal_locks.h"
#include "platform/files/journal_files/own_journals.h"
#include "platform/files/journal_recovery.h"
#include "platform/files/recovery/part_alone.h"
#include "platform/files/recovery/recovery_journals.h"
#include "platform/files/recovery/unit_rollback.h"

namespace corvane {
namespace recovery {
namespace {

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
    if (!NoJournal(error).empty()) {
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

// A journal of the folder, open at fd, read and handed to its room under its recovery byte; what a
// part's judge leaves to the dispatcher (its whole unit) is returned.
std::optional<WholeUnit> RecoverLocked(UnitJournal& j, JournalFolders& folders, const Pass& pass, Recovery& out,
                                       bool undo_alone) {
    j.read = ReadBack(j.fd);
    if (j.read.kind == ReadJournal::Kind::Nothing) {
        // Never whole, or cleared: no data write can have begun under it.
        RemoveJournal(j);
        return std::nullopt;
    }
    if (j.read.kind == ReadJournal::Kind::Refused) {
        Stays(out, Refuses(j.read.why), j, {&j}, folders);
        return std::nullopt;
    }
    if (j.contents().mark >= 4 && j.contents().role == JournalContents::Role::Part)
        return RecoverPart(j, folders, pass, out, undo_alone);
    if (j.contents().committed) FinishCommitted(j, folders, out, undo_alone);
    else RollBackUnit(j, folders, out, undo_alone);
    return std::nullopt;
}

// A journal of the folder, open at fd (read/write where `writable`), dealt with as a start does;
// the whole unit a part belongs to is returned, the part's recovery byte let go with it. With
// `undo_alone`, a journal that waits for a folder that is not to be found, or not the one, is
// dealt with in its own folder alone, on the clerk's word that that folder is lost for good.
std::optional<WholeUnit> RecoverOne(JournalFolders& folders, const std::string& name, int fd, bool writable,
                                    const Pass& pass, Recovery& out, bool undo_alone) {
    UnitJournal j;
    j.folder = folders.own();
    j.folder_fd = folders.own_fd();
    j.name = name;
    j.fd = fd;
    if (::fstat(fd, &j.st) != 0) RaiseIoError(errno);
    if (!S_ISREG(j.st.st_mode)) {
        Stays(out, Refuses("it is not a plain file"), j, {}, folders);
        return std::nullopt;
    }
    if (IsOwnJournal(j.st)) return std::nullopt;
    // Given up by this program: its writer is gone, whatever a lock left on a share says.
    if (IsGivenUpJournal(name, j.st) && GivenUpStays(j, folders, out)) return std::nullopt;
    // Its writer is running: not hot, whatever it holds. Where the system will not say (it refused
    // the test of the lock: a lock service not answering), whether its writer runs is not known: a
    // journal that holds a unit is neither undone nor passed over, but waits.
    switch (WhoHolds(fd, kJournalWriterByte)) {
        case ByteHolder::Other: return std::nullopt;
        case ByteHolder::Unknown:
            j.read = ReadBack(fd);
            if (j.read.kind == ReadJournal::Kind::Nothing) return std::nullopt;
            Stays(out, Waits("whether the program that wrote it still runs cannot be told (the system did not answer "
                             "the test of its lock)"),
                  j, {&j}, folders);
            return std::nullopt;
        case ByteHolder::None: break;
    }
    if (!writable) {
        ReadOnly(j, folders, out);
        return std::nullopt;
    }
    // One program rolls it back at a time; the lock that says its writer is alive is only tested.
    if (!LockByte(fd, kJournalRecoveryByte)) {
        j.read = ReadBack(fd);
        if (j.read.kind == ReadJournal::Kind::Nothing) return std::nullopt;
        Stays(out, Waits("another program is undoing it at this moment", true), j, {&j}, folders);
        return std::nullopt;
    }
    j.locked = true;
    // Another program may have rolled it back and deleted it between our open and our lock: a
    // copy of it no longer named is stale, and newer work may lie over its files.
    if (OtherHolds(fd, kJournalWriterByte) || !StillNamed(folders.own_fd(), name, fd)) return std::nullopt;
    return RecoverLocked(j, folders, pass, out, undo_alone);
}

// The whole unit a part judged belongs to, rolled back through its journal in this program's data
// folder, which takes the part again as its own (or nothing, where that journal is gone meanwhile:
// rolled back by another program).
void RecoverWhole(std::optional<WholeUnit> whole, Recovery& out) {
    while (whole) {
        JournalFolders unit_folders(whole->folder);
        if (unit_folders.own_fd() < 0) return;
        bool writable = false;
        Descriptor fd(OpenInFolder(unit_folders.own_fd(), whole->name, writable));
        if (fd.get() < 0) return;
        whole = RecoverOne(unit_folders, whole->name, fd.get(), writable, Pass(), out, false);
    }
}

// The journal `name` of the folder, opened and dealt with: 0, or the errno of its open.
int RecoverNamed(JournalFolders& folders, const std::string& name, const Pass& pass, Recovery& out,
                 bool undo_alone = false) {
    bool writable = false;
    Descriptor fd(OpenInFolder(folders.own_fd(), name, writable));
    if (fd.get() < 0) return errno;
    RecoverWhole(RecoverOne(folders, name, fd.get(), writable, pass, out, undo_alone), out);
    return 0;
}

}  // namespace
}  // namespace recovery

using namespace recovery;

Recovery RecoverJournals(const std::string& folder_in, const std::string& data_folder) {
    Recovery out;
    JournalFolders folders(folder_in);
    if (folders.own_fd() < 0) return out;
    const Pass pass = PassOf(data_folder.empty() ? folders.own() : data_folder);
    for (const std::string& name : UnnamedJournalNames(folders.own())) RemoveUnnamed(folders, name);
    for (const std::string& name : JournalNames(folders.own()))
        // Not there: gone meanwhile, rolled back by another program, or its program ended.
        if (const int error = RecoverNamed(folders, name, pass, out); error != 0 && error != ENOENT)
            Unopenable(folders, name, error, out);
    return out;
}

Recovery RecoverOpenedJournal(const std::string& folder, const std::string& name, int fd) {
    Recovery out;
    JournalFolders folders(folder);
    if (folders.own_fd() >= 0)
        RecoverWhole(RecoverOne(folders, name, fd, true, PassOf(folders.own()), out, false), out);
    return out;
}

Recovery UndoAlone(const JournalOutcome& waiting) {
    Recovery out;
    if (waiting.may_undo_alone == AloneOffer::None || waiting.alone_path.empty()) return out;
    const std::string name = NameOf(waiting.alone_path);
    JournalFolders folders(FolderOf(waiting.alone_path));
    if (folders.own_fd() < 0 || !IsJournalName(name)) return out;
    // Looked at again under its lock as a start does: dealt with alone only while it still waits
    // for that folder (one gone meanwhile was dealt with by another program). A unit's journal
    // lies in the data folder of the program that asks.
    const Pass pass = waiting.may_undo_alone == AloneOffer::Part ? Pass() : PassOf(folders.own());
    RecoverNamed(folders, name, pass, out, true);
    return out;
}

}  // namespace corvane
