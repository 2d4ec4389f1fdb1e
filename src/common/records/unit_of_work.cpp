#include "common/records/unit_of_work.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <thread>

#include "platform/files/folder_identity.h"
#include "platform/files/again_words.h"
#include "platform/files/folder_paths.h"
#include "platform/files/held_folders.h"
#include "platform/files/journal.h"
#include "platform/files/journal_recovery.h"
#include "platform/files/ledger_folder.h"
#include "platform/files/started_folder.h"
#include "platform/files/write_faults.h"
#include "platform/runtime/end_program.h"
#include "platform/runtime/msgbox.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {

namespace {

// The outermost unit running in this program.
UnitOfWork*& Running() {
    static UnitOfWork* running = nullptr;
    return running;
}

// What the holds' rollbacks undid, told when the unit lets its files go.
Recovery& Undone() {
    static Recovery undone;
    return undone;
}

// The journal that waits over one of the files of the unit's last try to hold them: told when
// the unit gives up.
std::optional<JournalOutcome>& BlockedBy() {
    static std::optional<JournalOutcome> blocked;
    return blocked;
}

// A folder the unit writes in is not at its path: the clerk is told which, and what to do, in a box
// of its own before the error goes on (the program's trap, whose stored text names no folder, stays
// quiet over it); the save that catches it keeps its screen (FolderRefusal).
[[noreturn]] void RefuseForFolder(const FolderMissing& missing, const std::string& what) {
    // The press that does the work again ("save", "delete") once the folder is back; where the
    // same program cannot (another folder stands at its data folder's path), the typing stays on
    // the screen to be noted before the program is started again from its yard.
    const std::string again = PressAgainFor(what);
    MsgBox(missing.Told() + ". Nothing was written...." +
               (missing.again_here() ? missing.WhatToDo(again) + ": what was typed stays on the screen"
                                     : "What was typed stays on the screen: note it. " + missing.todo()) +
               " !!",
           mb::Exclamation, missing.title());
    throw FolderRefusal(missing);
}

// A hold refused in the end: when a journal that waits was what refused it, or the ledger folder
// or the data folder is not there, the clerk is told which, before the error goes on to the
// program's trap (whose stored text names neither).
[[noreturn]] void GiveUp(const RuntimeError& error, const std::string& what) {
    if (error.number() == err::PermissionDenied && BlockedBy()) {
        Recovery blocked;
        blocked.journals.push_back(*BlockedBy());
        BlockedBy().reset();
        ShowRecovery(blocked);
    }
    if (const auto* missing = dynamic_cast<const FolderMissing*>(&error)) RefuseForFolder(*missing, what);
    throw error;
}

}  // namespace

UnitOfWork::UnitOfWork() {
    if (Running()) {
        outer_ = Running();
        return;
    }
    // The program may end inside a unit (the error trap, also after a failed commit): the files
    // its holds created and nothing wrote go then, as its release removes them. A program in its
    // window ends at once, running nothing above on the stack, where the scenario runner's end
    // unwinds it (and the release finds nothing left to remove). The hook runs before the file
    // layer's, installed by the unit's first journal, which clears the notes of those files.
    static const bool hooked = [] {
        AddEndProgramHook([] {
            if (UnitOfWork* unit = Running()) unit->RemoveCreatedFrom(0);
        });
        return true;
    }();
    (void)hooked;
    Running() = this;
    BeginKeptWrites();
}

UnitOfWork::~UnitOfWork() {
    try {
        Release();
    } catch (...) {
        // The message of work undone could not be shown; nothing else can fail here.
    }
    if (!outer_ && Running() == this) {
        DropKeptWrites();
        Running() = nullptr;
    }
}

void UnitOfWork::Describe(std::string what) {
    if (outer_) {
        outer_->Describe(std::move(what));
        return;
    }
    if (!described_) {
        what_ = what;
        DescribeKeptWrites(std::move(what));
    }
    described_ = true;
}

void UnitOfWork::Commit() {
    if (outer_) return;
    try {
        CommitKeptWrites();
    } catch (const FolderIdentityError& e) {
        // A file of these programs' own, which the error's stored text does not name: the clerk
        // is told which, before the error goes on to the program's trap.
        MsgBox("Err....The identity file " + e.path() + " of its folder " + e.why() + "....Nothing was saved. " +
                   e.todo() + " !!",
               mb::Exclamation, "FOLDER IDENTITY FILE");
        throw;
    } catch (const CommitLeftToNextStart&) {
        left_to_next_start_ = true;
        throw;
    } catch (const FolderMissing& missing) {
        // The commit's look found the data folder gone, or its journal's the ledger folder:
        // nothing was written.
        RefuseForFolder(missing, what_);
    } catch (const RuntimeError&) {
        // A write or a sync failed, and every file was put back as it was. A share let go under
        // the commit fails its calls as a failing disk would (EIO, ENOTCONN, ESTALE): where a
        // folder of the unit is not at its path now, that is what the clerk is told, not a disk
        // error.
        try {
            CheckFoldersThere();
        } catch (const FolderMissing& missing) {
            RefuseForFolder(missing, what_);
        }
        throw;
    }
}

void UnitOfWork::CheckFoldersThere() const {
    if (!held_.empty()) CheckStartedFolder(held_.front()->path());
    for (const auto& folder : folders_) CheckLedgerFolderAt(folder->folder());
}

void UnitOfWork::RollBackHotJournalsOfHolds(size_t from) {
    std::vector<std::string> folders;
    for (size_t i = from; i < held_.size(); ++i) {
        const std::string folder = FolderOf(held_[i]->path());
        bool seen = false;
        for (const std::string& f : folders) seen = seen || f == folder;
        if (!seen) folders.push_back(folder);
    }
    // The unit's own folder (of its first file) is whose work it is: a part of a unit of that
    // folder met in another is rolled back with its unit's journal, whole.
    const std::string own = held_.empty() ? std::string() : FolderOf(held_.front()->path());
    for (const std::string& folder : folders) {
        Recovery found = RecoverJournals(folder, own);
        const JournalOutcome* blocking = nullptr;
        // A journal that could not be rolled back and names one of the unit's files: the unit
        // would write over what it left half-written, and its later rollback would undo the
        // unit. It is refused as a held file is, and tried again while the unit may wait.
        for (size_t i = 0; i < held_.size() && !blocking && !found.journals.empty(); ++i)
            blocking = found.Blocking(held_[i]->path());
        if (blocking) BlockedBy() = *blocking;
        for (JournalOutcome& o : found.journals)
            if (o.kind == JournalOutcome::Kind::Undone) Undone().journals.push_back(std::move(o));
        if (BlockedBy()) RaiseBlockedByJournal(*BlockedBy());
    }
}

void UnitOfWork::Hold(const std::string& path, int record_length, std::chrono::milliseconds wait, Share share) {
    HoldAll({{path, record_length, share}}, wait);
}

void UnitOfWork::HoldOne(const std::string& path, int record_length, Share share) {
    if (HeldAs(path)) return;
    const std::string resolved = ResolvePath(path);
    if (HeldAs(resolved)) return;
    struct stat st;
    const bool existed = StatPath(resolved, st) == 0;
    if (!existed) NoteCreatedFile(resolved);
    // Refused at once when another program holds it: HoldAll tries the whole list again,
    // letting go of what it took, so that a unit never waits for one file while it holds others.
    auto file = std::make_unique<RecordFile>(path, record_length, Access::ReadWrite, share, kRefuseAtOnce);
    file->KeepThroughCloseAll();
    Created created;
    if (!existed && StatPath(file->path(), st) == 0) created = {true, st.st_dev, st.st_ino};
    file->KeepWritesUntilCommit(created.created);
    held_.push_back(std::move(file));
    created_.push_back(created);
}

RecordFile* UnitOfWork::HeldAs(const std::string& resolved) const {
    for (const auto& file : held_)
        if (file && file->is_open() && file->path() == resolved) return file.get();
    return nullptr;
}

bool UnitOfWork::Holds(const std::string& path) const {
    if (outer_) return outer_->Holds(path);
    // A path named as the hold named it is that file; another spelling is resolved first.
    return HeldAs(path) || HeldAs(ResolvePath(path));
}

RecordFile& UnitOfWork::File(const std::string& path) {
    if (outer_) return outer_->File(path);
    if (RecordFile* file = HeldAs(path)) return *file;
    if (RecordFile* file = HeldAs(ResolvePath(path))) return *file;
    Raise(err::BadFileNumber);
}

void UnitOfWork::HoldAll(const std::vector<UnitFile>& files, std::chrono::milliseconds wait) {
    if (outer_) {
        outer_->HoldAll(files, wait);
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const size_t before = held_.size();
        BlockedBy().reset();
        try {
            // Nothing is held, noted or made in another folder that now stands at the path of
            // the data folder the program started in: each folder of the unit's files looked at
            // once, at its first hold (a long run's postings join it hold after hold); the
            // commit looks again before its journal.
            for (const UnitFile& f : files)
                if (std::string folder = FolderOf(f.path);
                    std::find(looked_.begin(), looked_.end(), folder) == looked_.end()) {
                    CheckStartedFolder(folder);
                    looked_.push_back(std::move(folder));
                }
            // The other folders the unit writes in (the ledger folder) held from here to the
            // unit's end: its files, its part journal and their removals all land in the folder
            // found now.
            HoldFoldersOf(files);
            try {
                for (const UnitFile& f : files) HoldOne(f.path, f.record_length, f.share);
            } catch (const LedgerFolderMissing&) {
                // A journal that waits for that very folder names the files held before it: its
                // error (70) says to put the folder back at its path, where this one only says
                // that it is not there.
                RollBackHotJournalsOfHolds(before);
                throw;
            }
            // A journal that a stopped program left over these files is undone before our
            // first write.
            RollBackHotJournalsOfHolds(before);
            return;
        } catch (const RuntimeError& e) {
            ReleaseFrom(before);
            if (e.number() != err::PermissionDenied || std::chrono::steady_clock::now() >= deadline) GiveUp(e, what_);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void UnitOfWork::Reserve(const std::string& path, int64_t bytes) {
    if (bytes <= 0) return;
    // A file the running unit holds keeps its writes until the commit, which makes room for
    // what it adds to each file before its first write (journal.h).
    if (Running() && KeptWritesActive() && Running()->Holds(path)) return;
    // fallocate does not look at the file size limit; a write past it would fail part-way.
    struct rlimit limit;
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        static_cast<uint64_t>(bytes) > static_cast<uint64_t>(limit.rlim_cur))
        Raise(err::DiskFull);
    const int fd = OpenPath(ResolvePath(path), O_WRONLY | O_CLOEXEC);
    if (fd < 0) Raise(err::PermissionDenied);
    // The room past the end is allocated without moving the end of the file, so the bytes of
    // the file are those the writes leave and nothing else.
    struct stat st;
    int rc = ::fstat(fd, &st);
    if (rc == 0 && S_ISREG(st.st_mode) && st.st_size < bytes) {
        if (int fault = CheckWriteFault()) {
            rc = -1;
            errno = fault;
        } else {
            rc = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, st.st_size, static_cast<off_t>(bytes - st.st_size));
        }
    }
    const int error = rc == 0 ? 0 : errno;
    ::close(fd);
    // A file system without fallocate keeps the old way: the writes meet a full disk
    // themselves (a data file that is no plain file is not reserved either).
    if (error == 0 || error == EOPNOTSUPP || error == ENOSYS) return;
    Raise(err::DiskFull);
}

void UnitOfWork::ReserveRecords(const std::string& path, int record_length, int64_t records) {
    Reserve(path, static_cast<int64_t>(record_length) * records);
}

void UnitOfWork::Release() {
    if (outer_) return;
    // The files the holds created and nothing wrote go first, while the journal's note of them
    // still stands: a kill between leaves them to the note's rollback.
    RemoveCreatedFrom(0);
    // Writes not committed are dropped: the files stay as they are on disk.
    if (Running() == this) DropKeptWrites();
    ReleaseFrom(0);
    // The folders go last: the created files' removals and the journals' clearing above reached
    // them through the unit's holds.
    folders_.clear();
    looked_.clear();
    if (Running() == this) BeginKeptWrites();
    Recovery undone;
    std::swap(undone, Undone());
    ShowRecovery(undone);
}

void UnitOfWork::RemoveCreatedFrom(size_t from) {
    for (size_t i = from; i < held_.size(); ++i) {
        // A file the hold created is removed while it is still that file and still empty (a
        // file written in its place under the same name, or written to, is left alone); the
        // error trap may have closed the hold before.
        struct stat st;
        const Created& c = created_[i];
        if (c.created && StatPath(held_[i]->path(), st) == 0 && st.st_dev == c.device && st.st_ino == c.inode &&
            st.st_size == 0)
            UnlinkPath(held_[i]->path());
    }
}

void UnitOfWork::ReleaseFrom(size_t from) {
    RemoveCreatedFrom(from);
    for (size_t i = from; i < held_.size(); ++i) {
        RecordFile& file = *held_[i];
        if (file.is_open()) file.Close();
    }
    held_.resize(from);
    created_.resize(from);
}

void UnitOfWork::HoldFoldersOf(const std::vector<UnitFile>& files) {
    for (const UnitFile& f : files) {
        const std::string folder = FolderOf(f.path);
        if (HeldFolderNamed(folder)) continue;  // the data folder, or one held already
        // A folder that cannot be opened is not held: the holds say what is wrong with it.
        const int fd = OpenFolderAt(folder);
        if (fd >= 0) folders_.push_back(std::make_unique<HeldFolder>(folder, fd));
    }
}

void UnitOfWork::Writing(std::string what) { writing_ = std::move(what); }

void UnitOfWork::Written() {
    if (!writing_.empty()) written_.push_back(std::move(writing_));
    writing_.clear();
}

std::string UnitOfWork::Account() const { return "nothing was written"; }

}  // namespace corvane
