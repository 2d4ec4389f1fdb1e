#include "platform/files/journal.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <strings.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/files/file_calls.h"
#include "platform/files/file_errors.h"
#include "platform/files/journal_layout.h"
#include "platform/files/ledger_folder.h"
#include "platform/files/share_locks.h"
#include "platform/files/shared_file.h"
#include "platform/runtime/end_program.h"
#include "platform/runtime/process_signals.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace {

// A journal file up to this size keeps its blocks between units (its header cleared); a longer
// one is cut to nothing, so that a long unit's journal does not stay on disk while the program
// runs.
constexpr int64_t kKeptJournalBytes = 1 << 20;
constexpr size_t kClearedHeader = 16;

struct KeptState {
    bool active = false;
    uint64_t unit = 0;               // the unit's number in this program
    std::string what;
    std::string folder;              // where the unit's journal goes: its first file's folder
    std::vector<JournalEntry> created;  // files its holds created, noted in the journal first
    std::vector<std::string> created_paths;  // the same by their paths
    int64_t note_end = 0;            // where the next record of the unit goes in its journal
};

KeptState& Kept() {
    static KeptState state;
    return state;
}

uint64_t& UnitCounter() {
    static uint64_t counter = 0;
    return counter;
}

// This program's journal files, one a folder, each locked for as long as the program runs.
struct OwnJournal {
    std::string folder;
    std::string path;
    int fd = -1;
    dev_t dev = 0;
    ino_t ino = 0;
    bool folder_synced = false;
    bool mode_taken = false;  // it has taken the mode and group of the data it guards
    bool live = false;  // it may hold a unit (or a note of created files): it is not cleared
    int64_t size = 0;   // the file's length, as this program wrote it
};

std::vector<OwnJournal>& OwnJournals() {
    static std::vector<OwnJournal> journals;
    return journals;
}

bool SyncFolder(const std::string& folder) {
    if (!FileChangeAllowed()) return false;
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    int e = errno;
    ::close(fd);
    errno = e;
    return ok;
}

bool LockWriterByte(int fd) {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kJournalWriterByte;
    fl.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

std::string FolderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string WithSlash(std::string folder) {
    if (folder.empty()) return "./";
    if (folder.back() != '/') folder += '/';
    return folder;
}

std::string AbsolutePath(const std::string& path) {
    char buf[PATH_MAX];
    if (::realpath(path.c_str(), buf)) return buf;
    return path;
}

// The folder as the system names it, ending in "/": worked out once a folder for the run of the
// program (a unit holds a dozen files of two folders, and a long run posts thousands of units).
const std::string& AbsoluteFolder(const std::string& folder) {
    static std::unordered_map<std::string, std::string> known;
    auto it = known.find(folder);
    if (it == known.end()) it = known.emplace(folder, WithSlash(AbsolutePath(folder))).first;
    return it->second;
}

bool SameFolder(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// Which of the folders a journal in `journal_folder` can name holds `folder`: the journal's own,
// or the ledger folder its settings name. Anything else is error 75: a rollback would not find
// the file.
JournalFolder FolderFor(const std::string& folder, const std::string& journal_folder) {
    if (folder == journal_folder || SameFolder(folder, journal_folder)) return JournalFolder::Own;
    std::string ledger;
    try {
        ledger = LedgerFolder(WithSlash(journal_folder));
    } catch (const RuntimeError&) {
    }
    if (!ledger.empty() && SameFolder(folder, ledger)) return JournalFolder::Ledger;
    throw RuntimeError(75, StandardErrorDescription(75) + " (" + folder +
                               " is neither the folder of the work's first file nor its ledger folder)");
}

void DropKeptWritesAtEnd();

void RemoveOwnJournals() {
    DropKeptWritesAtEnd();
    for (OwnJournal& j : OwnJournals()) {
        // A journal still holding a unit (its rollback failed) stays for the next start.
        if (!j.live) ::unlink(j.path.c_str());
        ::close(j.fd);
    }
    OwnJournals().clear();
}

void InstallJournalRemoval() {
    static bool installed = [] {
        AddEndProgramHook([] { RemoveOwnJournals(); });
        std::atexit([] { RemoveOwnJournals(); });
        return true;
    }();
    (void)installed;
}

// The journal takes the mode and group of the data it guards (`like`: a data file's, or its
// folder's), so that every clerk who may write the data may also roll it back.
void TakeModeOf(const OwnJournal& journal, const struct stat& like) {
    struct stat st;
    if (::fstat(journal.fd, &st) != 0) return;
    const mode_t mode = like.st_mode & 0666;
    if ((st.st_mode & 07777) != mode) ::fchmod(journal.fd, mode);
    if (st.st_gid != like.st_gid && ::fchown(journal.fd, static_cast<uid_t>(-1), like.st_gid) != 0) {
        // Not a group of this user: the journal keeps the user's own.
    }
}

OwnJournal& JournalIn(const std::string& folder) {
    for (OwnJournal& j : OwnJournals())
        if (j.folder == folder) return j;
    InstallJournalRemoval();
    // A program keeps one journal: one of another folder that holds no unit goes.
    auto& all = OwnJournals();
    for (auto it = all.begin(); it != all.end();) {
        if (!it->live) {
            ::unlink(it->path.c_str());
            ::close(it->fd);
            it = all.erase(it);
        } else {
            ++it;
        }
    }
    OwnJournal j;
    j.folder = folder;
    // The journal is made and its writer byte locked under a name no other program takes for a
    // journal, and only then takes its journal name (a link, which never replaces an existing
    // journal): another program's look for hot journals never finds it unlocked, as it could
    // between a creation under the journal name and its lock, and take it for the journal of a
    // program gone.
    for (int n = 0;;) {
        j.path = folder + "CORVANE-" + std::to_string(::getpid()) + (n ? "-" + std::to_string(n) : "") + ".JNL";
        const std::string unnamed = j.path + ".NEW";
        if (!FileChangeAllowed()) RaiseIoError(errno);
        ::unlink(unnamed.c_str());  // left by a program gone that had this process number
        j.fd = ::open(unnamed.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (j.fd < 0) RaiseOpenError(errno, unnamed);
        if (!LockWriterByte(j.fd)) {
            int e = errno;
            ::close(j.fd);
            ::unlink(unnamed.c_str());
            RaiseIoError(e);
        }
        if (::link(unnamed.c_str(), j.path.c_str()) == 0) {
            ::unlink(unnamed.c_str());
            break;
        }
        const int e = errno;
        ::close(j.fd);
        ::unlink(unnamed.c_str());
        // ENOENT: a start took the unnamed file, found a moment before its lock, for one its
        // writer left: made again under the same name.
        if (e == EEXIST) ++n;
        else if (e != ENOENT) RaiseOpenError(e, j.path);
        if (n > 1000) RaiseOpenError(e, j.path);
    }
    struct stat st;
    if (::fstat(j.fd, &st) == 0) {
        j.dev = st.st_dev;
        j.ino = st.st_ino;
    }
    if (struct stat dir; ::stat(folder.c_str(), &dir) == 0) TakeModeOf(j, dir);
    OwnJournals().push_back(j);
    return OwnJournals().back();
}

// Clears the journal: it holds no unit after it. Its header is overwritten with NULs and its
// blocks stay for the next unit: a sync of a file whose length and blocks are as they were
// writes no file system metadata, so the commit point costs one small write and its sync. A
// journal past kKeptJournalBytes is cut to nothing instead. The caller syncs it when it must.
bool ClearJournal(OwnJournal& journal) {
    static const char kNothing[kClearedHeader] = {};
    const bool cut = journal.size > kKeptJournalBytes;
    if (!(cut ? CutTo(journal.fd, 0) : WriteFully(journal.fd, kNothing, kClearedHeader, 0))) return false;
    if (cut) journal.size = 0;
    journal.live = false;
    return true;
}

// Gives a journal up after its rollback failed: its writer byte goes with the descriptor, so it
// is hot, and the next unit or start of any program rolls it back.
void AbandonJournal(OwnJournal& journal) {
    ::close(journal.fd);
    auto& all = OwnJournals();
    for (auto it = all.begin(); it != all.end(); ++it)
        if (&*it == &journal) {
            all.erase(it);
            return;
        }
}

// Writes the next record of the running unit at its end in the journal, where nothing of the
// unit lies yet, so that the record before it stands until this one is whole.
bool WriteRecord(OwnJournal& journal, const JournalImage& image) {
    KeptState& k = Kept();
    if (static_cast<uint64_t>(k.note_end) + image.size > kMaxJournalBytes) {
        errno = EFBIG;
        return false;
    }
    journal.live = true;
    journal.size = std::max(journal.size, k.note_end + static_cast<int64_t>(image.size));
    return WriteFully(journal.fd, image.pieces, k.note_end);
}

// Room on disk for what the commit adds to each changed file, made before the journal is
// written, so that a full disk or a length past the program's file size limit stops the
// commit with nothing written; 0, or the errno of the first file that has no room.
int ReserveGrowth(const std::vector<SharedFile*>& changed) {
    struct rlimit limit;
    const bool limited = ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
    for (SharedFile* f : changed) {
        const PendingFile& p = *f->pending;
        if (p.Length() <= p.disk_length()) continue;
        // fallocate does not look at the file size limit; a write past it would fail part-way.
        if (limited && static_cast<uint64_t>(p.Length()) > static_cast<uint64_t>(limit.rlim_cur)) return EFBIG;
        struct stat st;
        if (::fstat(f->fd, &st) != 0) return errno;
        if (!S_ISREG(st.st_mode)) continue;  // a device in a data file's place is not reserved
        if (!FileChangeAllowed()) return errno;
        // The room past the end is allocated without moving the end of the file.
        if (::fallocate(f->fd, FALLOC_FL_KEEP_SIZE, p.disk_length(), p.Length() - p.disk_length()) != 0 &&
            errno != EOPNOTSUPP && errno != ENOSYS)
            return errno;  // a file system without fallocate: the writes meet a full disk themselves
    }
    return 0;
}

// What the journal keeps of one changed file; its old bytes point into `keep` and the kept pages.
JournalEntry EntryOf(PendingFile& p, std::vector<PendingFile::Range>& old, PendingFile::KeptBytes& keep,
                     const std::string& journal_folder) {
    JournalEntry e;
    e.folder = FolderFor(FolderOf(p.path()), journal_folder);
    e.name = NameOf(p.path());
    e.old_length = p.created() && p.disk_length() == 0 ? -1 : p.disk_length();
    e.new_length = p.Length();
    e.shortest = p.shortest();
    old.clear();
    if (!p.BeforeImages(old, keep)) RaiseIoError(errno);
    for (const PendingFile::Range& r : old) e.old.push_back({r.offset, r.data, r.size});
    WrittenRuns runs(e.old_length);
    p.ForEachWritten([&](int64_t offset, const char* bytes, size_t n) { runs.Add(offset, bytes, n); });
    e.written = runs.Take();
    return e;
}

}  // namespace

void BeginKeptWrites() {
    DropKeptWrites();
    Kept().active = true;
    Kept().unit = ++UnitCounter();
}

bool KeptWritesActive() { return Kept().active; }

void DescribeKeptWrites(std::string what) { Kept().what = std::move(what); }

void NoteCreatedFile(const std::string& path) {
    KeptState& k = Kept();
    if (!k.active) return;
    const std::string& folder = AbsoluteFolder(FolderOf(path));
    if (k.folder.empty()) k.folder = folder;
    JournalEntry e;
    e.folder = FolderFor(folder, k.folder);
    e.name = NameOf(path);
    if (!IsPlainFileName(e.name)) Raise(err::BadFileName);
    k.created.push_back(std::move(e));
    k.created_paths.push_back(folder + NameOf(path));
    OwnJournal& journal = JournalIn(k.folder);
    JournalImage image;
    BuildJournalRecord(k.unit, k.what, k.created, image);
    if (!WriteRecord(journal, image)) {
        k.created.pop_back();
        k.created_paths.pop_back();
        RaiseIoError(errno);
    }
    k.note_end += static_cast<int64_t>(image.size);
}

void KeepWritesOf(SharedFile* file, bool created, const std::string& path) {
    KeptState& k = Kept();
    if (!k.active || !file || file->kept) return;
    // The file is named by the name the unit holds it by, in its folder as the system names it:
    // a name in the folder that is a link to a file elsewhere is still that name.
    const std::string& folder = AbsoluteFolder(FolderOf(path));
    if (k.folder.empty()) k.folder = folder;
    MarkKept(file, created, folder + NameOf(path));
}

PendingFile* PendingWritesOf(SharedFile* file, bool writing) {
    if (!file || !file->kept) return nullptr;
    if (!file->pending && writing) {
        CachedPagesOf(file);
        file->pending = std::make_unique<PendingFile>(file->fd, file->kept_path, file->dev, file->ino, file->created,
                                                      file->cache);
    }
    return file->pending.get();
}

namespace {

// The program ends inside a unit: nothing of it reached the files, and the files its holds
// created (still empty) go, as the unit's release would have removed them.
void DropKeptWritesAtEnd() {
    KeptState& k = Kept();
    for (const std::string& path : k.created_paths) {
        struct stat st;
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0) ::unlink(path.c_str());
    }
    DropKeptWrites();
}

}  // namespace

void ForgetInheritedJournal() {
    // The parent's files and journal are the parent's; a unit the child began before its first
    // file call (this runs at that call) goes on keeping the child's writes.
    KeptState& k = Kept();
    const bool active = k.active;
    const uint64_t unit = k.unit;
    std::string what = k.what;
    k = KeptState();
    k.active = active;
    k.unit = unit;
    k.what = std::move(what);
    for (OwnJournal& j : OwnJournals()) ::close(j.fd);  // the parent's lock stays with the parent
    OwnJournals().clear();
}

void DropKeptWrites() {
    KeptState& k = Kept();
    ResetKeptFiles();
    // The note of created files goes: the unit wrote nothing, and its holds remove them.
    if (k.note_end > 0)
        for (OwnJournal& j : OwnJournals())
            if (j.folder == k.folder && !ClearJournal(j)) {
                AbandonJournal(j);
                break;
            }
    k = KeptState();
}

void CommitKeptWrites() {
    KeptState& k = Kept();
    if (!k.active) return;
    if (KeptWritesLost()) {
        DropKeptWrites();
        Raise(err::BadFileNumber);
    }
    std::vector<SharedFile*> changed;
    for (SharedFile* f : KeptFiles())
        if (f->pending && f->pending->Changed()) changed.push_back(f);
    if (changed.empty()) {
        DropKeptWrites();
        return;
    }
    const EndSignalsHeld signals_held;

    // (0) Room for what the files grow by.
    if (const int error = ReserveGrowth(changed)) {
        DropKeptWrites();
        RaiseIoError(error);
    }

    // (1) The journal, whole, synced before the first data write.
    // Set by the first file the unit kept.
    const std::string folder = k.folder;
    std::vector<JournalEntry> entries;
    PendingFile::KeptBytes old_bytes;  // what the entries' old bytes point into
    std::vector<std::string> created_folders;
    try {
        std::vector<PendingFile::Range> old;
        for (SharedFile* f : changed) {
            entries.push_back(EntryOf(*f->pending, old, old_bytes, folder));
            const std::string file_folder = FolderOf(f->pending->path());
            if (f->pending->created() &&
                std::find(created_folders.begin(), created_folders.end(), file_folder) == created_folders.end())
                created_folders.push_back(file_folder);
        }
    } catch (...) {
        DropKeptWrites();
        throw;
    }
    // Created files the unit did not write stay in the note, to go again with a rollback.
    for (const JournalEntry& e : k.created) {
        bool written = false;
        for (const JournalEntry& w : entries) written = written || (w.folder == e.folder && w.name == e.name);
        if (!written) entries.push_back(e);
    }
    JournalImage image;
    BuildJournalRecord(k.unit, k.what, entries, image);

    OwnJournal* journal = nullptr;
    try {
        journal = &JournalIn(folder);
    } catch (...) {
        DropKeptWrites();
        throw;
    }
    if (struct stat like; !journal->mode_taken && ::fstat(changed.front()->fd, &like) == 0) {
        TakeModeOf(*journal, like);
        journal->mode_taken = true;
    }
    const bool written = WriteRecord(*journal, image) && SyncData(journal->fd) &&
                         (journal->folder_synced || SyncFolder(folder));
    if (!written) {
        const int error = errno;
        // No data write began: the journal only has to go.
        if (!ClearJournal(*journal)) AbandonJournal(*journal);
        k.note_end = 0;
        DropKeptWrites();
        RaiseIoError(error);
    }
    journal->folder_synced = true;

    // (2) The data, the folders of the files it created, then (3) the journal cleared: the
    // commit point.
    size_t done = 0;
    bool ok = true;
    for (; done < changed.size() && ok; ++done) ok = changed[done]->pending->WriteOut();
    // Every file's writes under way before the first sync waits: the syncs then overlap.
    if (ok)
        for (SharedFile* f : changed) StartWriteback(f->fd);
    for (size_t i = 0; i < changed.size() && ok; ++i) ok = SyncData(changed[i]->fd);
    // A file the unit created is on disk only with its folder's entry for it: a power loss
    // after the commit point must not lose it.
    for (size_t i = 0; i < created_folders.size() && ok; ++i) ok = SyncFolder(created_folders[i]);
    // The clearing is synced before the unit says it is done: a journal that came back after a
    // power loss would undo work the clerk was told was saved.
    if (ok) ok = ClearJournal(*journal) && SyncData(journal->fd);
    if (ok) k.note_end = 0;
    if (!ok) {
        const int error = errno;
        // Every file written so far (and the one that failed) back as it was, while held.
        bool restored = true;
        for (size_t i = 0; i < done && restored; ++i) restored = PutBackOldBytes(changed[i]->fd, entries[i]);
        if (!restored || !ClearJournal(*journal)) AbandonJournal(*journal);
        k.note_end = 0;
        DropKeptWrites();
        RaiseIoError(error);
    }
    DropKeptWrites();
}

bool PutBackOldBytes(int fd, const JournalEntry& e) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return false;
    // The pages this program kept of the file are read again after it.
    if (SharedFile* shared = FindSharedFile(st.st_dev, st.st_ino); shared && shared->cache) shared->cache->Forget();
    for (const JournalEntry::Bytes& r : e.old)
        if (!WriteFully(fd, r.data, r.size, r.offset)) return false;
    const int64_t length = e.old_length < 0 ? 0 : e.old_length;
    if (st.st_size != length && !CutTo(fd, length)) return false;
    return SyncData(fd);
}

bool IsJournalName(const std::string& name) {
    if (name.size() < 13 || ::strncasecmp(name.c_str(), "CORVANE-", 8) != 0) return false;
    if (::strcasecmp(name.c_str() + name.size() - 4, ".JNL") != 0) return false;
    for (size_t i = 8; i < name.size() - 4; ++i)
        if (!((name[i] >= '0' && name[i] <= '9') || name[i] == '-')) return false;
    return true;
}

bool IsUnnamedJournalName(const std::string& name) {
    return name.size() > 4 && ::strcasecmp(name.c_str() + name.size() - 4, ".NEW") == 0 &&
           IsJournalName(name.substr(0, name.size() - 4));
}

bool IsOwnJournal(const struct stat& st) {
    for (const OwnJournal& j : OwnJournals())
        if (j.dev == st.st_dev && j.ino == st.st_ino) return true;
    return false;
}

}  // namespace corvane
