#include "platform/files/journal.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/files/again_words.h"
#include "platform/files/file_calls.h"
#include "platform/files/file_errors.h"
#include "platform/files/folder_identity.h"
#include "platform/files/folder_paths.h"
#include "platform/files/journal_files/folder_identity_rules.h"
#include "platform/files/journal_files/folder_time.h"
#include "platform/files/journal_files/journal_file.h"
#include "platform/files/journal_files/journal_locks.h"
#include "platform/files/journal_files/journal_stamp.h"
#include "platform/files/journal_files/old_bytes.h"
#include "platform/files/journal_files/own_journals.h"
#include "platform/files/journal_layout.h"
#include "platform/files/held_folders.h"
#include "platform/files/ledger_folder.h"
#include "platform/files/started_folder.h"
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

// How long the writer tries again to lock the writer byte of its new journal while a start
// elsewhere holds it for the moment of its look at it.
constexpr auto kWriterLockWait = std::chrono::seconds(2);

// The running unit's records in one of the folders it writes: its own (the folder of its first
// file, whose journal decides for the unit) or its ledger folder (a part).
struct UnitRecords {
    std::string folder;                 // the folder as the system names it, ending in "/"
    std::vector<JournalEntry> created;  // files its holds created there, noted in the journal first
    std::vector<std::string> created_paths;  // the same by their paths
    int64_t note_end = 0;               // where the next record of the unit goes in its journal
    // The first record's head (its mark and length) as it was written at offset 0: a commit point
    // that failed is taken back by writing it again.
    std::array<char, kClearedHeader> head{};
};

struct KeptState {
    bool active = false;
    std::map<std::string, FolderIdentity> identities;  // of its folders, once it writes in two
    uint64_t unit = 0;               // the unit's number in this program
    std::array<uint64_t, 2> identity{};  // the unit's identity, the same in each of its journals
    std::string what;
    std::string folder;              // where the unit's journal goes: its first file's folder
    std::list<UnitRecords> records;  // one a folder it writes a record in, its own first
};

KeptState& Kept() {
    static KeptState state;
    return state;
}

uint64_t& UnitCounter() {
    static uint64_t counter = 0;
    return counter;
}

// The folder's sync, through its descriptor: a folder that has nothing to sync counts as synced.
bool SyncFolder(int dir) {
    if (!FileChangeAllowed()) return false;
    return ::fsync(dir) == 0 || errno == EINVAL;
}

// A name in the folder open at dir is removed only while it is the file this program holds.
void UnlinkIfOwn(int dir, const std::string& name, int fd) {
    if (StillNamed(dir, name, fd)) ::unlinkat(dir, name.c_str(), 0);
}

// The journal's descriptors closed: the journal's (its writer byte goes with it) and its folder's.
void CloseOwnJournal(OwnJournal& j) {
    ::close(j.fd);
    if (j.dir >= 0) ::close(j.dir);
    j.fd = j.dir = -1;
}

// A journal of this program removed from the folder it was made in, only while its name is still
// the file it holds, leaving its folder's change time moved for other programs' looks
// (folder_time.h).
void RemoveOwnJournal(const OwnJournal& j) {
    if (j.dir < 0 || !StillNamed(j.dir, j.name, j.fd)) return;
    const OwnFolderChange removed(j.dir);
    UnlinkJournal(j.dir, j.name, j.fd);
}

// The folder as the system names it, ending in "/": worked out once a folder for the run of the
// program (a unit holds a dozen files of two folders, and a long run posts thousands of units).
const std::string& AbsoluteFolder(const std::string& folder) {
    static std::unordered_map<std::string, std::string> known;
    auto it = known.find(folder);
    if (it == known.end()) it = known.emplace(folder, SystemFolderName(folder)).first;
    return it->second;
}

bool SameFolder(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    return StatPath(a, sa) == 0 && StatPath(b, sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The folder whose journal covers a file of `folder` in a unit whose journal lies in
// `unit_folder`: that folder itself, or the ledger folder its settings name (journalled in a
// part of its own there). A ledger folder that is not there (an empty mount point too) is
// LedgerFolderMissing (error 76), nothing noted or written; anything else is error 75: a rollback
// would not find the file.
std::string JournalFolderFor(const std::string& folder, const std::string& unit_folder) {
    if (folder == unit_folder || SameFolder(folder, unit_folder)) return unit_folder;
    std::string ledger;
    try {
        ledger = LedgerFolder(unit_folder);
    } catch (const RuntimeError&) {
    }
    if (!ledger.empty() && SameFolder(folder, ledger)) {
        CheckLedgerFolderAt(ledger);
        return AbsoluteFolder(ledger);
    }
    if (struct stat st; StatPath(folder, st) != 0) CheckLedgerFolderThere(unit_folder);
    throw RuntimeError(75, StandardErrorDescription(75) + " (" + folder +
                               " is neither the folder of the work's first file nor its ledger folder)");
}

// The program ends inside a unit: nothing of it reached the files, and the files its holds
// created (still empty) go, as the unit's release would have removed them, before the notes
// of them are cleared.
void DropKeptWritesAtEnd() {
    for (const UnitRecords& r : Kept().records)
        for (const std::string& path : r.created_paths) {
            struct stat st;
            if (LstatPath(path, st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0) UnlinkPath(path);
        }
    DropKeptWrites();
}

void RemoveOwnJournals() {
    DropKeptWritesAtEnd();
    for (OwnJournal& j : OwnJournals()) {
        // A journal still holding a unit (its rollback failed) stays for the next start.
        if (!j.live) RemoveOwnJournal(j);
        CloseOwnJournal(j);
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
// folder's), so that every clerk who may write the data may also roll it back; its others' bits no
// wider than this user's umask leaves them, as any file the program makes (MadeFileBits).
void TakeModeOf(const OwnJournal& journal, const struct stat& like) {
    TakeModeLike(journal.fd, like, MadeFileBits(0666));
}

// Whether the journal lies in the folder that `folder` reaches now (the folder a running unit or
// the program holds): a journal made in a folder that has since gone from that path is not it.
bool InFolderNow(const OwnJournal& journal, const std::string& folder) {
    struct stat made, now;
    return journal.folder == folder && ::fstat(journal.dir, &made) == 0 && StatPath(folder, now) == 0 &&
           made.st_dev == now.st_dev && made.st_ino == now.st_ino;
}

// Whether the running unit writes in the folder of this journal.
bool UsedByTheUnit(const OwnJournal& journal) {
    for (const UnitRecords& r : Kept().records)
        if (r.folder == journal.folder) return true;
    return journal.folder == Kept().folder;
}

OwnJournal& JournalIn(const std::string& folder) {
    for (OwnJournal& j : OwnJournals())
        if (InFolderNow(j, folder)) return j;
    InstallJournalRemoval();
    // The program keeps the journals of the folders its unit writes: one of another folder that
    // holds no unit goes.
    auto& all = OwnJournals();
    for (auto it = all.begin(); it != all.end();) {
        if (!it->live && (!UsedByTheUnit(*it) || it->folder == folder)) {
            RemoveOwnJournal(*it);
            CloseOwnJournal(*it);
            it = all.erase(it);
        } else {
            ++it;
        }
    }
    OwnJournal j;
    j.folder = folder;
    // Made in the folder that the path reaches now, through the folder the program (or its
    // running unit) holds, and named and removed there whatever the path names later.
    Descriptor dir_kept(OpenFolderAt(folder));
    if (dir_kept.get() < 0) RaiseOpenError(errno, folder);
    j.dir = dir_kept.get();
    // The folder's change is this program's own, for its looks (folder_time.h).
    const OwnFolderChange made(j.dir);
    // The journal is made and its writer byte locked under a name no other program takes for a
    // journal, and only then takes its journal name (a link, which never replaces an existing
    // journal): another program's look for hot journals never finds it unlocked, as it could
    // between a creation under the journal name and its lock, and take it for the journal of a
    // program gone. The name holds this process's number and random digits, so that programs of
    // the same number on two workstations sharing the folder never take one name.
    for (int tries = 0;; ++tries) {
        j.name = "CORVANE-" + std::to_string(::getpid()) + "-" + std::to_string(RandomBits() % 10000000000000000ull) +
                 ".JNL";
        j.path = folder + j.name;
        const std::string unnamed = j.name + ".NEW";
        if (!FileChangeAllowed()) RaiseIoError(errno);
        j.fd = ::openat(j.dir, unnamed.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (j.fd < 0) {
            if (errno == EEXIST && tries < 100) continue;
            RaiseOpenError(errno, folder + unnamed);
        }
        // Its stamp and the word that it keeps file marks with its writer byte, before it is named:
        // other programs' reads never find it named and unstamped, and take it for an earlier
        // version's.
        const JournalStamp stamped{JournalStamp::Writer::Stamped, 0, false};
        if (!LockByteWithin(j.fd, kJournalWriterByte, kWriterLockWait) || !SetJournalStamp(j.fd, {}, stamped) ||
            !KeepFileMarks(j.fd)) {
            int e = errno;
            UnlinkIfOwn(j.dir, unnamed, j.fd);
            ::close(j.fd);
            RaiseIoError(e);
        }
        j.stamp = stamped;
        // Its mode and group before it takes its name, so that no start ever finds it named and
        // unreadable to a clerk who may read the data.
        if (struct stat dir; ::fstat(j.dir, &dir) == 0) TakeModeOf(j, dir);
        if (::linkat(j.dir, unnamed.c_str(), j.dir, j.name.c_str(), 0) == 0) {
            UnlinkIfOwn(j.dir, unnamed, j.fd);
            break;
        }
        const int e = errno;
        UnlinkIfOwn(j.dir, unnamed, j.fd);
        ::close(j.fd);
        // EEXIST: the name was taken meanwhile; ENOENT: a start took the unnamed file, found a
        // moment before its lock, for one its writer left. Made again under another name.
        if ((e != EEXIST && e != ENOENT) || tries >= 100) RaiseOpenError(e, j.path);
    }
    struct stat st;
    if (::fstat(j.fd, &st) == 0) {
        j.dev = st.st_dev;
        j.ino = st.st_ino;
    }
    j.dir = dir_kept.release();
    OwnJournals().push_back(j);
    return OwnJournals().back();
}

constexpr char kClearedHead[kClearedHeader] = {};

// Every journal of the running commit stamped as committing (journal_stamp.h), from before its
// first record is written to the commit's end, whichever way it ends, so that another program's
// read that overlaps it is made again once it is whole; before the stamp, the file marks of the
// files the commit writes in the journal's folder (`names`: their plain names, a folder's each),
// so that a read of other files is not. A journal given up meanwhile (closed) lost its stamp and
// marks with its locks.
class CommitStamped {
public:
    // Raises the I/O error where a stamp or mark cannot be set: nothing is written then.
    CommitStamped(const std::list<UnitRecords>& records, const std::map<std::string, std::vector<std::string>>& names) {
        for (const UnitRecords& r : records) {
            OwnJournal& j = JournalIn(r.folder);
            JournalStamp to = j.stamp;
            to.commits = (to.commits + 1) % kStampedCommits;
            to.committing = true;
            if (const auto of = names.find(r.folder); of != names.end())
                for (const std::string& name : of->second) {
                    const uint32_t slot = FileMarkSlot(name);
                    const auto held = j.marks.find(slot);
                    if (held != j.marks.end() && held->second == to.commits) continue;
                    if (!SetFileMark(j.fd, slot, held == j.marks.end() ? std::nullopt : std::optional(held->second),
                                     to.commits)) {
                        const int error = errno;
                        End();
                        RaiseIoError(error);
                    }
                    j.marks[slot] = to.commits;
                }
            if (!SetJournalStamp(j.fd, j.stamp, to)) {
                const int error = errno;
                End();
                RaiseIoError(error);
            }
            j.stamp = to;
        }
    }
    ~CommitStamped() { End(); }
    CommitStamped(const CommitStamped&) = delete;
    CommitStamped& operator=(const CommitStamped&) = delete;

private:
    static void End() {
        for (OwnJournal& j : OwnJournals()) {
            if (!j.stamp.committing) continue;
            JournalStamp to = j.stamp;
            to.committing = false;
            if (SetJournalStamp(j.fd, j.stamp, to)) j.stamp = to;
        }
    }
};


// Clears the journal: it holds no unit after it. Its header is overwritten with NULs and its
// blocks stay for the next unit: a sync of a file whose length and blocks are as they were
// writes no file system metadata, so a clearing costs one small write and its sync. A journal
// past kKeptJournalBytes is cut to nothing instead, but for the commit point of a unit of one
// folder, which is its header's clearing whatever its length (CutIfLong). The caller syncs it
// when it must.
bool ClearJournal(OwnJournal& journal) {
    const bool cut = journal.size > kKeptJournalBytes;
    if (!(cut ? CutTo(journal.fd, 0) : WriteFully(journal.fd, kClearedHead, kClearedHeader, 0))) return false;
    if (cut) journal.size = 0;
    journal.live = false;
    return true;
}

// A long journal cleared by the commit point (its header, synced) is cut to nothing once that
// holds; a journal that cannot be cut stays cleared.
void CutIfLong(OwnJournal& journal) {
    journal.live = false;
    if (journal.size > kKeptJournalBytes && CutTo(journal.fd, 0)) journal.size = 0;
}

// Gives a journal up after its rollback failed: its writer byte goes with the descriptor, so it
// is hot, and the next unit or start of any program rolls it back.
void AbandonJournal(OwnJournal& journal) {
    CloseOwnJournal(journal);
    auto& all = OwnJournals();
    for (auto it = all.begin(); it != all.end(); ++it)
        if (&*it == &journal) {
            all.erase(it);
            return;
        }
}

// The unit's records in the journal of a folder (made when it has none yet); the unit's own
// folder comes first, as its journal decides for the unit.
UnitRecords& RecordsIn(const std::string& folder) {
    KeptState& k = Kept();
    if (k.records.empty()) k.records.push_back({k.folder, {}, {}, 0});
    for (UnitRecords& r : k.records)
        if (r.folder == folder) return r;
    k.records.push_back({folder, {}, {}, 0});
    return k.records.back();
}

// Whether the unit has a record, or is about to write its first one, in the journal of `r`.
bool HasRecord(const UnitRecords& r) { return r.note_end > 0 || !r.created.empty(); }

// Writes the next record of the running unit at its end in the journal, where nothing of the
// unit lies yet, so that the record before it stands until this one is whole, and syncs it (with
// the journal's folder, the first time).
bool WriteRecord(OwnJournal& journal, UnitRecords& records, const JournalImage& image) {
    if (static_cast<uint64_t>(records.note_end) + image.size > kMaxJournalBytes) {
        errno = EFBIG;
        return false;
    }
    journal.live = true;
    journal.size = std::max(journal.size, records.note_end + static_cast<int64_t>(image.size));
    // A record that could not be written whole is cut away again (it was never whole, so no
    // start would have used it): a journal that then holds nothing of the unit is no live one.
    const auto failed = [&] {
        const int error = errno;
        if (CutTo(journal.fd, records.note_end)) {
            journal.size = records.note_end;
            journal.live = records.note_end > 0;
        }
        errno = error;
        return false;
    };
    if (!WriteFully(journal.fd, image.pieces, records.note_end)) return failed();
    if (!SyncData(journal.fd) || !(journal.folder_synced || SyncFolder(journal.dir))) return failed();
    journal.folder_synced = true;
    if (records.note_end == 0) {
        size_t kept = 0;
        for (const iovec& piece : image.pieces) {
            const size_t n = std::min(piece.iov_len, records.head.size() - kept);
            std::memcpy(records.head.data() + kept, piece.iov_base, n);
            kept += n;
            if (kept == records.head.size()) break;
        }
    }
    records.note_end += static_cast<int64_t>(image.size);
    return true;
}

// Whether two folders (as the system names them, ending in "/") lie on one file system under a
// folder of it: a copy of that folder's tree holds both, and their journals name each other
// relatively, so that the copy's name the copy's own.
bool OneTree(const std::string& a, const std::string& b) {
    size_t common = 0;
    for (size_t i = 0; i < a.size() && i < b.size() && a[i] == b[i]; ++i)
        if (a[i] == '/') common = i + 1;
    struct stat sa, sb, sc;
    return common > 0 && StatPath(a, sa) == 0 && StatPath(b, sb) == 0 && StatPath(a.substr(0, common), sc) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_dev == sc.st_dev;
}

// A unit that writes in two folders links their journals, each naming the other's folder with
// its identity: the identities of its folders are read before a record of the unit is written,
// and made, where a folder has none yet, before the commit's records of a unit that writes data
// in both (`make`). The notes of the files a unit's holds created (which only ever remove empty
// files again) do without: a unit refused before its commit makes nothing.
// A folder that lost its identity file is given a new one only where no journal in another folder
// may still name the one it had (JournalNamingOldIdentity): until the work of that journal is
// undone, such a unit is refused with nothing written, since a link that gives no identity would
// take any folder at its path for the one it names.
void NeedIdentities(bool make) {
    KeptState& k = Kept();
    if (k.records.size() < 2) return;
    for (const UnitRecords& r : k.records) {
        FolderIdentity& identity = k.identities[r.folder];
        if (identity != FolderIdentity{}) continue;
        identity = FolderIdentityOf(r.folder, false);
        if (identity != FolderIdentity{} || !make) continue;
        if (const std::string waiting = JournalNamingOldIdentity(r.folder); !waiting.empty())
            throw FolderIdentityError(err::PermissionDenied, r.folder + kFolderIdentityName,
                                      "is missing, and is not made again while the work of a stopped program waits in "
                                      "that folder (" + waiting + "), whose journals may name the identity it had",
                                      "Start a program on that folder again once that work is undone, then save again");
        identity = FolderIdentityOf(r.folder, true);
    }
}

// The link from a journal in `from` to the running unit's journal in `to`, named `name`.
JournalLink LinkTo(const std::string& from, const std::string& to, const std::string& name, bool written = false) {
    const KeptState& k = Kept();
    JournalLink link;
    link.folder = JournalLinkFolder(from, to, OneTree(from, to));
    link.absolute = to;
    if (const auto known = k.identities.find(to); known != k.identities.end()) link.folder_identity = known->second;
    link.name = name;
    link.written = written;
    return link;
}

// The head of a record of the running unit in the journal of `records`' folder: the unit's own
// names the parts that hold records (`written`: those whose commit record is whole already), a
// part names the unit's own journal.
JournalContents RecordHead(const UnitRecords& records, const std::vector<std::string>& written) {
    const KeptState& k = Kept();
    JournalContents c;
    c.unit = k.unit;
    c.identity = k.identity;
    c.what = k.what;
    if (records.folder == k.folder) {
        c.role = JournalContents::Role::Unit;
        for (const UnitRecords& part : k.records) {
            if (part.folder == k.folder || !HasRecord(part)) continue;
            const bool part_written = std::find(written.begin(), written.end(), part.folder) != written.end();
            c.parts.push_back(LinkTo(k.folder, part.folder, JournalIn(part.folder).name, part_written));
        }
    } else {
        c.role = JournalContents::Role::Part;
        c.unit_journal = LinkTo(records.folder, k.folder, JournalIn(k.folder).name);
    }
    return c;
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
JournalEntry EntryOf(PendingFile& p, std::vector<PendingFile::Range>& old, PendingFile::KeptBytes& keep) {
    JournalEntry e;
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

// Clears the unit's records in every journal it wrote, its own first (a part whose unit's journal
// no longer holds the unit is not hot); one that cannot be cleared is given up to the next
// start's rollback.
void ClearUnitJournals() {
    for (UnitRecords& r : Kept().records) {
        if (r.note_end == 0) continue;
        OwnJournal& journal = JournalIn(r.folder);
        if (!ClearJournal(journal)) AbandonJournal(journal);
        r.note_end = 0;
    }
}

// Gives up every journal in which the unit has a record, as it is on disk, to the next start's
// rollback (or its finish, where the unit's journal holds its committed mark). Each is kept in
// mind as given up: it keeps this program's units off its files until then (IsGivenUpJournal).
void AbandonUnitJournals() {
    for (UnitRecords& r : Kept().records)
        if (r.note_end != 0) {
            OwnJournal& journal = JournalIn(r.folder);
            RememberGivenUp(journal);
            AbandonJournal(journal);
            r.note_end = 0;
        }
}

// The error of a commit whose commit point failed and could not be taken back: every file of the
// unit was written and synced, so its work may be on file, as the next start decides from what
// its journal's head holds on disk.
CommitInDoubt CommitInDoubtError() {
    const KeptState& k = Kept();
    const std::string what = k.what.empty() ? "the work" : k.what;
    return CommitInDoubt(what + " may be on file: every file of it was written, and only its journal's last mark "
                                "could not be made sure of. The next start of a program on the data folder " +
                         k.folder + " finishes it or undoes it whole, and says so when it undoes it: look " + what +
                         " up after that start before " + AgainWordsFor(what).doing + " it again");
}

// The error of a commit that failed before its commit point and could not put its files back:
// what it wrote stays on them until the next start undoes the unit whole, as its journals say.
CommitNotPutBack CommitNotPutBackError() {
    const KeptState& k = Kept();
    const std::string what = k.what.empty() ? "the work" : k.what;
    const AgainWords again = AgainWordsFor(what);
    return CommitNotPutBack(what + " " + again.not_done +
                            ", but what was written of it could not be put back: it stays on the files until the "
                            "next start of a program on the data folder " + k.folder +
                            " undoes it, and says so, and no work is saved over those files until then. " +
                            again.verb + " it again after that start");
}

// After the commit point of a unit with a part: each part cleared and synced, then the unit's
// journal cleared. A part that cannot be cleared is given up with the unit's journal, which
// keeps its committed mark: the next start clears the part on that word, then removes both.
void FinishParts(OwnJournal& own) {
    bool finished = true;
    for (UnitRecords& r : Kept().records) {
        if (r.folder == Kept().folder || r.note_end == 0) continue;
        OwnJournal& part = JournalIn(r.folder);
        if (!ClearJournal(part) || !SyncData(part.fd)) {
            AbandonJournal(part);
            finished = false;
        }
        r.note_end = 0;
    }
    if (!finished || !ClearJournal(own)) AbandonJournal(own);
}

}  // namespace

void BeginKeptWrites() {
    DropKeptWrites();
    Kept().active = true;
    Kept().unit = ++UnitCounter();
    Kept().identity = {RandomBits(), RandomBits()};
}

bool KeptWritesActive() { return Kept().active; }

void DescribeKeptWrites(std::string what) { Kept().what = std::move(what); }

void NoteCreatedFile(const std::string& path) {
    KeptState& k = Kept();
    if (!k.active) return;
    const std::string& folder = AbsoluteFolder(FolderOf(path));
    if (k.folder.empty()) k.folder = folder;
    JournalEntry e;
    e.name = NameOf(path);
    if (!IsPlainFileName(e.name)) Raise(err::BadFileName);
    const std::string journal_folder = JournalFolderFor(folder, k.folder);
    // The unit's own journal names the part before the part holds anything: a part is hot only
    // while the unit's journal names it.
    UnitRecords& own = RecordsIn(k.folder);
    UnitRecords& records = RecordsIn(journal_folder);
    NeedIdentities(false);
    const bool first_in_part = &records != &own && !HasRecord(records);
    records.created.push_back(std::move(e));
    records.created_paths.push_back(folder + NameOf(path));
    const auto write = [&](UnitRecords& r) {
        JournalContents c = RecordHead(r, {});
        c.files = r.created;
        JournalImage image;
        BuildJournalRecord(c, image);
        return WriteRecord(JournalIn(r.folder), r, image);
    };
    // Synced before the hold creates the file: a kill after it leaves a note to remove it by.
    const bool ok = (!first_in_part || write(own)) && write(records);
    if (!ok) {
        records.created.pop_back();
        records.created_paths.pop_back();
        RaiseIoError(errno);
    }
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
    k.identity = {RandomBits(), RandomBits()};
    k.what = std::move(what);
    for (OwnJournal& j : OwnJournals()) CloseOwnJournal(j);  // the parent's lock stays with the parent
    OwnJournals().clear();
    ForgetGivenUpJournals();
}

void DropKeptWrites() {
    ResetKeptFiles();
    // The notes of created files go: the unit wrote nothing, and its holds removed them.
    ClearUnitJournals();
    Kept() = KeptState();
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
    // No journal is made, and nothing written, in another folder that now stands at the path of
    // the data folder the program started in.
    try {
        CheckStartedFolder(k.folder);
    } catch (const RuntimeError&) {
        DropKeptWrites();
        throw;
    }
    const EndSignalsHeld signals_held;

    // (0) Room for what the files grow by.
    if (const int error = ReserveGrowth(changed)) {
        DropKeptWrites();
        RaiseIoError(error);
    }

    // (1) The journals, whole, synced before the first data write: each part's (the files of
    // the ledger folder), then the unit's own, which names the parts and decides for them all.
    std::vector<JournalEntry> entries;  // one a changed file, in its order
    std::vector<std::string> entry_folders;  // the journal folder of each
    PendingFile::KeptBytes old_bytes;  // what the entries' old bytes point into
    std::vector<std::string> created_folders;
    try {
        RecordsIn(k.folder);
        std::vector<PendingFile::Range> old;
        std::unordered_map<std::string, std::string> journal_folder_of;  // worked out once a folder
        for (SharedFile* f : changed) {
            const std::string file_folder = FolderOf(f->pending->path());
            entries.push_back(EntryOf(*f->pending, old, old_bytes));
            auto known = journal_folder_of.find(file_folder);
            if (known == journal_folder_of.end())
                known = journal_folder_of.emplace(file_folder, JournalFolderFor(file_folder, k.folder)).first;
            entry_folders.push_back(known->second);
            RecordsIn(entry_folders.back());
            if (f->pending->created() &&
                std::find(created_folders.begin(), created_folders.end(), file_folder) == created_folders.end())
                created_folders.push_back(file_folder);
        }
        for (const UnitRecords& r : k.records) JournalIn(r.folder);
        NeedIdentities(std::any_of(entry_folders.begin(), entry_folders.end(),
                                   [&](const std::string& f) { return f != k.folder; }));
    } catch (...) {
        DropKeptWrites();
        throw;
    }
    // The files the commit writes (and those its holds created), by the folder of their journal.
    std::map<std::string, std::vector<std::string>> written_names;
    for (size_t i = 0; i < entries.size(); ++i) written_names[entry_folders[i]].push_back(entries[i].name);
    for (const UnitRecords& r : k.records)
        for (const JournalEntry& e : r.created) written_names[r.folder].push_back(e.name);
    std::optional<CommitStamped> stamped;
    try {
        stamped.emplace(k.records, written_names);
    } catch (...) {
        DropKeptWrites();
        throw;
    }
    // The record of each folder: its changed files, and the created files the unit did not
    // write, which stay in the note to go again with a rollback.
    const auto record_of = [&](const UnitRecords& r, const std::vector<std::string>& written) {
        JournalContents c = RecordHead(r, written);
        for (size_t i = 0; i < entries.size(); ++i)
            if (entry_folders[i] == r.folder) c.files.push_back(entries[i]);
        for (const JournalEntry& e : r.created) {
            bool in = false;
            for (const JournalEntry& w : c.files) in = in || w.name == e.name;
            if (!in) c.files.push_back(e);
        }
        return c;
    };
    std::vector<std::string> parts_written;
    int error = 0;
    // The unit's own is the first, written last.
    for (auto it = k.records.rbegin(); it != k.records.rend() && error == 0; ++it) {
        UnitRecords& r = *it;
        const JournalContents c = record_of(r, parts_written);
        if (&r != &k.records.front() && c.files.empty()) continue;
        JournalImage image;
        BuildJournalRecord(c, image);
        OwnJournal& journal = JournalIn(r.folder);
        if (struct stat like; !journal.mode_taken) {
            for (size_t i = 0; i < changed.size(); ++i)
                if (entry_folders[i] == r.folder && ::fstat(changed[i]->fd, &like) == 0) {
                    TakeModeOf(journal, like);
                    journal.mode_taken = true;
                    break;
                }
        }
        if (!WriteRecord(journal, r, image)) error = errno;
        else if (c.WritesData()) parts_written.push_back(r.folder);
    }
    if (error != 0) {
        // No data write began: the journals only have to go (DropKeptWrites clears them).
        DropKeptWrites();
        RaiseIoError(error);
    }

    // (2) The data, the folders of the files it created, then (3) the commit point: the unit's
    // journal cleared, or, where the unit has a part in another folder, marked committed; the
    // part is then cleared and synced before the unit's journal is cleared or let go, so that a
    // part whose unit's journal is gone never belongs to a unit that committed.
    size_t done = 0;
    bool ok = true;
    for (; done < changed.size() && ok; ++done) ok = changed[done]->pending->WriteOut();
    // Every file's writes under way before the first sync waits: the syncs then overlap.
    if (ok)
        for (SharedFile* f : changed) StartWriteback(f->fd);
    for (size_t i = 0; i < changed.size() && ok; ++i) ok = SyncData(changed[i]->fd);
    // A file the unit created is on disk only with its folder's entry for it: a power loss
    // after the commit point must not lose it.
    for (size_t i = 0; i < created_folders.size() && ok; ++i) ok = SyncFolderAt(created_folders[i]);
    // The commit point is synced before the unit says it is done: a journal that came back after
    // a power loss would undo work the clerk was told was saved.
    OwnJournal& own = JournalIn(k.folder);
    const bool has_parts = std::any_of(std::next(k.records.begin()), k.records.end(),
                                       [](const UnitRecords& r) { return r.note_end != 0; });
    // The commit point is one write in the journal's first sector, also for a long journal, which
    // is cut only once it holds: a failed one is taken back by writing the head again.
    const bool point_issued = ok;
    if (ok)
        ok = has_parts ? WriteFully(own.fd, kJournalCommittedMark, sizeof kJournalCommittedMark, 0) && SyncData(own.fd)
                       : WriteFully(own.fd, kClearedHead, kClearedHeader, 0) && SyncData(own.fd);
    if (!ok) {
        const int failure = errno;
        // A commit point that may be on disk says "committed" or "nothing here": no file is put
        // back under it. Its head is written back first, synced; where that fails too (the share
        // gone), nothing is put back and the journals are given up as they are, every file of
        // the unit written: the next start finishes the unit or undoes it whole, as the head on
        // disk says.
        if (point_issued && !(WriteFully(own.fd, k.records.front().head.data(), kClearedHeader, 0) && SyncData(own.fd))) {
            const CommitInDoubt in_doubt = CommitInDoubtError();
            AbandonUnitJournals();
            DropKeptWrites();
            throw in_doubt;
        }
        // Every file written so far (and the one that failed) back as it was, while held.
        bool restored = true;
        for (size_t i = 0; i < done && restored; ++i) restored = PutBackOldBytes(changed[i]->fd, entries[i]);
        // Not all put back (the share gone meanwhile): the journals are given up to the next
        // start's rollback, whole, and the clerk is told that the work is on the files until then.
        if (!restored) {
            const CommitNotPutBack not_put_back = CommitNotPutBackError();
            AbandonUnitJournals();
            DropKeptWrites();
            throw not_put_back;
        }
        DropKeptWrites();
        RaiseIoError(failure);
    }
    if (has_parts) FinishParts(own);
    else CutIfLong(own);
    k.records.front().note_end = 0;
    DropKeptWrites();
}

CommitLeftToNextStart::CommitLeftToNextStart(std::string told)
    : RuntimeError(57, StandardErrorDescription(57) + " (" + told + ")"), told_(std::move(told)) {}

}  // namespace corvane
