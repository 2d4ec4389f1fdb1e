#include "platform/files/journal.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <strings.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/files/file_calls.h"
#include "platform/files/file_errors.h"
#include "platform/files/record_file.h"
#include "platform/files/share_locks.h"
#include "platform/files/shared_file.h"
#include "platform/files/text_file.h"
#include "platform/files/write_faults.h"
#include "platform/runtime/end_program.h"
#include "platform/runtime/msgbox.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace {

constexpr char kMagic[8] = {'C', 'V', 'J', 'R', 'N', 'L', '0', '2'};
constexpr char kEndMagic[8] = {'C', 'V', 'J', 'E', 'N', 'D', '0', '2'};
// The marks of a journal that earlier versions of these programs wrote: the same but for its
// checksum, taken a byte at a time (JournalSum takes 32). A start rolls them back as well.
constexpr char kOldMagic[8] = {'C', 'V', 'J', 'R', 'N', 'L', '0', '1'};
constexpr char kOldEndMagic[8] = {'C', 'V', 'J', 'E', 'N', 'D', '0', '1'};
// A journal: kMagic, its whole length (8 bytes), the unit, the files, then the checksum of
// everything before it and kEndMagic. Bytes past its length (an earlier, longer journal) are
// not part of it.
constexpr size_t kHeader = 8 + 8;
constexpr size_t kTrailer = 8 + 8;
// A journal file up to this size keeps its blocks between units (its header cleared); a longer
// one is cut to nothing, so that a long unit's journal does not stay on disk while the program
// runs.
constexpr int64_t kKeptJournalBytes = 1 << 20;

struct KeptState {
    bool active = false;
    bool abandoned = false;  // a kept file with writes was closed: the unit cannot commit
    std::string what;
    std::vector<SharedFile*> files;  // in the order the unit held them
    std::string folder;              // where the unit's journal goes: its first file's folder
    std::vector<std::string> created;  // files its holds created, noted in the journal first
    bool noted = false;                // the journal holds the note of created files
};

KeptState& Kept() {
    static KeptState state;
    return state;
}

// This program's journal files, one a folder, each locked for as long as the program runs.
struct OwnJournal {
    std::string folder;
    std::string path;
    int fd = -1;
    bool folder_synced = false;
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

bool LockWhole(int fd) {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

std::string FolderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

std::string WithSlash(std::string folder) {
    if (folder.empty()) return "./";
    if (folder.back() != '/') folder += '/';
    return folder;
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
    // The journal is made and locked under a name no other program looks at, and only then
    // takes its journal name (a link, which never replaces an existing journal): another
    // program's look for hot journals never finds it unlocked, as it could between a creation
    // under the journal name and its lock, and take it for the journal of a program gone.
    for (int n = 0;; ++n) {
        j.path = folder + "CORVANE-" + std::to_string(::getpid()) + (n ? "-" + std::to_string(n) : "") + ".JNL";
        const std::string unnamed = j.path + ".NEW";
        if (!FileChangeAllowed()) RaiseIoError(errno);
        ::unlink(unnamed.c_str());  // left by a program gone that had this process number
        j.fd = ::open(unnamed.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (j.fd < 0) RaiseOpenError(errno, unnamed);
        if (!LockWhole(j.fd)) {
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
        if (e != EEXIST || n > 1000) RaiseOpenError(e, j.path);
    }
    OwnJournals().push_back(j);
    return OwnJournals().back();
}

// Clears the journal: it holds no unit after it. Its header is overwritten with NULs and its
// blocks stay for the next unit: a sync of a file whose length and blocks are as they were
// writes no file system metadata, so the commit point costs one small write and its sync. A
// journal past kKeptJournalBytes is cut to nothing instead. The caller syncs it when it must.
bool ClearJournal(OwnJournal& journal) {
    static const char kNothing[kHeader] = {};
    const bool cut = journal.size > kKeptJournalBytes;
    if (!(cut ? CutTo(journal.fd, 0) : WriteFully(journal.fd, kNothing, kHeader, 0))) return false;
    if (cut) journal.size = 0;
    journal.live = false;
    return true;
}

// Gives a journal up after its rollback failed: its lock goes with the descriptor, so it is
// hot, and the next unit or start of any program rolls it back.
void AbandonJournal(OwnJournal& journal) {
    ::close(journal.fd);
    auto& all = OwnJournals();
    for (auto it = all.begin(); it != all.end(); ++it)
        if (&*it == &journal) {
            all.erase(it);
            return;
        }
}

constexpr uint64_t kFnvBasis = 1469598103934665603ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

// The checksum of a journal of the old mark.
uint64_t OldChecksum(const char* data, size_t n) {
    uint64_t h = kFnvBasis;
    for (size_t i = 0; i < n; ++i) {
        h ^= static_cast<unsigned char>(data[i]);
        h *= kFnvPrime;
    }
    return h;
}

// The checksum of a journal, taken over its pieces in order: four lanes over 32-byte blocks,
// then the bytes left over one at a time, then the length. A close's journal holds megabytes
// of old bytes: a byte at a time would cost milliseconds.
class JournalSum {
public:
    void Add(const char* data, size_t n) {
        total_ += n;
        if (held_ > 0) {
            const size_t take = std::min(n, sizeof block_ - held_);
            std::memcpy(block_ + held_, data, take);
            held_ += take;
            data += take;
            n -= take;
            if (held_ < sizeof block_) return;
            Mix(block_);
            held_ = 0;
        }
        for (; n >= sizeof block_; data += sizeof block_, n -= sizeof block_) Mix(data);
        std::memcpy(block_, data, n);
        held_ = n;
    }
    uint64_t Value() const {
        uint64_t h = lanes_[0] ^ std::rotl(lanes_[1], 17) ^ std::rotl(lanes_[2], 31) ^ std::rotl(lanes_[3], 47);
        for (size_t i = 0; i < held_; ++i) {
            h ^= static_cast<unsigned char>(block_[i]);
            h *= kFnvPrime;
        }
        h ^= total_;
        return h * kFnvPrime;
    }

private:
    void Mix(const char* block) {
        for (int k = 0; k < 4; ++k) {
            uint64_t word;
            std::memcpy(&word, block + 8 * k, 8);
            lanes_[k] = (lanes_[k] ^ word) * 0x9E3779B97F4A7C15ull;
        }
    }

    uint64_t lanes_[4] = {kFnvBasis, kFnvBasis ^ 1, kFnvBasis ^ 2, kFnvBasis ^ 3};
    char block_[32] = {};
    size_t held_ = 0;
    uint64_t total_ = 0;
};

uint64_t Checksum(const char* data, size_t n) {
    JournalSum sum;
    sum.Add(data, n);
    return sum.Value();
}

void PutU32(std::string& out, uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }
void PutU64(std::string& out, uint64_t v) { out.append(reinterpret_cast<const char*>(&v), 8); }

// One file of a journal as read back.
struct JournalEntry {
    std::string path;
    uint64_t dev = 0;
    uint64_t ino = 0;
    int64_t old_length = -1;  // -1: the unit created the file
    std::vector<PendingFile::Range> ranges;
};

struct JournalContents {
    std::string what;
    std::vector<JournalEntry> files;
};

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    bool Take(size_t n, std::string_view& out) {
        if (bytes_.size() - at_ < n) return false;
        out = bytes_.substr(at_, n);
        at_ += n;
        return true;
    }
    template <class T>
    bool Number(T& v) {
        std::string_view raw;
        if (!Take(sizeof v, raw)) return false;
        std::memcpy(&v, raw.data(), sizeof v);
        return true;
    }
    bool Text(std::string& out) {
        uint32_t n = 0;
        std::string_view raw;
        if (!Number(n) || !Take(n, raw)) return false;
        out.assign(raw);
        return true;
    }
    bool AtEnd() const { return at_ == bytes_.size(); }

private:
    std::string_view bytes_;
    size_t at_ = 0;
};

// The journal's contents, when it is whole (its checksum holds).
// The old bytes it names point into `bytes`.
bool ParseJournal(const std::string& bytes, JournalContents& out) {
    if (bytes.size() < kHeader + kTrailer) return false;
    const bool old = std::memcmp(bytes.data(), kOldMagic, sizeof kOldMagic) == 0;
    if (!old && std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return false;
    uint64_t length = 0, sum = 0;
    std::memcpy(&length, bytes.data() + 8, 8);
    if (length < kHeader + kTrailer || length > bytes.size()) return false;
    const size_t body = static_cast<size_t>(length) - kTrailer;
    std::memcpy(&sum, bytes.data() + body, 8);
    if (std::memcmp(bytes.data() + body + 8, old ? kOldEndMagic : kEndMagic, 8) != 0) return false;
    if (sum != (old ? OldChecksum(bytes.data(), body) : Checksum(bytes.data(), body))) return false;
    Reader r(std::string_view(bytes).substr(kHeader, body - kHeader));
    uint32_t count = 0;
    if (!r.Text(out.what) || !r.Number(count)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        JournalEntry e;
        uint32_t ranges = 0;
        if (!r.Text(e.path) || !r.Number(e.dev) || !r.Number(e.ino) || !r.Number(e.old_length) ||
            !r.Number(ranges))
            return false;
        for (uint32_t k = 0; k < ranges; ++k) {
            PendingFile::Range range;
            std::string_view raw;
            uint64_t n = 0;
            if (!r.Number(range.offset) || !r.Number(n) || !r.Take(n, raw) || range.offset < 0) return false;
            range.data = raw.data();
            range.size = raw.size();
            e.ranges.push_back(std::move(range));
        }
        out.files.push_back(std::move(e));
    }
    return r.AtEnd();
}

std::string AbsolutePath(const std::string& path) {
    char buf[PATH_MAX];
    if (::realpath(path.c_str(), buf)) return buf;
    return path;
}

// Puts the old bytes and length back in one file; false with errno at the first failure.
bool Restore(int fd, const JournalEntry& e) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return false;
    // The pages this program kept of the file are read again after it.
    if (SharedFile* shared = FindSharedFile(st.st_dev, st.st_ino); shared && shared->cache) shared->cache->Forget();
    for (const PendingFile::Range& r : e.ranges)
        if (!WriteFully(fd, r.data, r.size, r.offset)) return false;
    const int64_t length = e.old_length < 0 ? 0 : e.old_length;
    if (st.st_size != length && !CutTo(fd, length)) return false;
    return SyncData(fd);
}

// A journal ready to be written: every field but the old bytes in one piece of memory, and
// the whole journal in order as pieces of that and of the old bytes where they are kept, so
// that megabytes of old bytes are neither copied nor held twice.
struct JournalImage {
    std::string fields;
    std::vector<iovec> pieces;
    size_t size = 0;
};

void BuildJournal(const std::string& what, const std::vector<JournalEntry>& entries, JournalImage& out) {
    size_t fields = kHeader + 4 + what.size() + 4 + kTrailer;
    size_t old_bytes = 0;
    for (const JournalEntry& e : entries) {
        fields += 4 + e.path.size() + 8 + 8 + 8 + 4 + (8 + 8) * e.ranges.size();
        for (const PendingFile::Range& r : e.ranges) old_bytes += r.size;
    }
    out.size = fields + old_bytes;
    out.pieces.clear();
    out.fields.clear();
    // Reserved whole: the pieces point into it as it grows.
    out.fields.reserve(fields);
    std::string& f = out.fields;
    size_t from = 0;  // the fields not yet in a piece start here
    const auto piece = [&] {
        if (f.size() > from) out.pieces.push_back({f.data() + from, f.size() - from});
        from = f.size();
    };
    f.append(kMagic, sizeof kMagic);
    PutU64(f, out.size);
    PutU32(f, static_cast<uint32_t>(what.size()));
    f += what;
    PutU32(f, static_cast<uint32_t>(entries.size()));
    for (const JournalEntry& e : entries) {
        PutU32(f, static_cast<uint32_t>(e.path.size()));
        f += e.path;
        PutU64(f, e.dev);
        PutU64(f, e.ino);
        PutU64(f, static_cast<uint64_t>(e.old_length));
        PutU32(f, static_cast<uint32_t>(e.ranges.size()));
        for (const PendingFile::Range& r : e.ranges) {
            PutU64(f, static_cast<uint64_t>(r.offset));
            PutU64(f, r.size);
            if (r.size == 0) continue;
            piece();
            out.pieces.push_back({const_cast<char*>(r.data), r.size});
        }
    }
    piece();
    JournalSum sum;
    for (const iovec& p : out.pieces) sum.Add(static_cast<const char*>(p.iov_base), p.iov_len);
    PutU64(f, sum.Value());
    f.append(kEndMagic, sizeof kEndMagic);
    piece();
}

// Writes a unit's journal (or a note of created files) over the journal's earlier contents.
bool WriteJournal(OwnJournal& journal, const JournalImage& image) {
    journal.live = true;
    journal.size = std::max(journal.size, static_cast<int64_t>(image.size));
    return WriteFully(journal.fd, image.pieces, 0);
}

// The created files' entries: no device or inode yet (a file the note names is removed by a
// rollback only while it is empty).
std::vector<JournalEntry> CreatedEntries(const std::vector<std::string>& created) {
    std::vector<JournalEntry> entries;
    for (const std::string& path : created) {
        JournalEntry e;
        e.path = path;
        entries.push_back(std::move(e));
    }
    return entries;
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

SharedFile* Unkept(SharedFile* f) {
    f->pending.reset();
    f->kept = false;
    f->created = false;
    return f;
}

}  // namespace

void BeginKeptWrites() {
    DropKeptWrites();
    Kept().active = true;
}

bool KeptWritesActive() { return Kept().active; }

void DescribeKeptWrites(std::string what) { Kept().what = std::move(what); }

void NoteCreatedFile(const std::string& path) {
    KeptState& k = Kept();
    if (!k.active) return;
    auto slash = path.find_last_of('/');
    const std::string folder = WithSlash(AbsolutePath(FolderOf(path)));
    const std::string absolute = folder + (slash == std::string::npos ? path : path.substr(slash + 1));
    if (k.folder.empty()) k.folder = folder;
    k.created.push_back(absolute);
    OwnJournal& journal = JournalIn(k.folder);
    JournalImage image;
    BuildJournal(k.what, CreatedEntries(k.created), image);
    if (!WriteJournal(journal, image)) {
        k.created.pop_back();
        RaiseIoError(errno);
    }
    k.noted = true;
}

void KeepWritesOf(SharedFile* file, bool created) {
    KeptState& k = Kept();
    if (!k.active || !file || file->kept) return;
    if (k.folder.empty()) {
        char link[64];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", file->fd);
        char buf[PATH_MAX];
        ssize_t n = ::readlink(link, buf, sizeof buf - 1);
        if (n > 0) k.folder = FolderOf(std::string(buf, static_cast<size_t>(n)));
    }
    file->kept = true;
    file->created = created;
    k.files.push_back(file);
}

PendingFile* PendingWritesOf(SharedFile* file, bool writing) {
    if (!file || !file->kept) return nullptr;
    if (!file->pending && writing) {
        char link[64];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", file->fd);
        char buf[PATH_MAX];
        ssize_t n = ::readlink(link, buf, sizeof buf - 1);
        std::string path = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
        CachedPagesOf(file);
        file->pending = std::make_unique<PendingFile>(file->fd, path, file->dev, file->ino, file->created, file->cache);
    }
    return file->pending.get();
}

namespace {

// The program ends inside a unit: nothing of it reached the files, and the files its holds
// created (still empty) go, as the unit's release would have removed them.
void DropKeptWritesAtEnd() {
    KeptState& k = Kept();
    for (const std::string& path : k.created) {
        struct stat st;
        if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0) ::unlink(path.c_str());
    }
    DropKeptWrites();
}

}  // namespace

void ForgetKeptFile(SharedFile* file) {
    KeptState& k = Kept();
    if (file->pending && file->pending->Changed()) k.abandoned = true;
    for (auto it = k.files.begin(); it != k.files.end(); ++it)
        if (*it == file) {
            k.files.erase(it);
            break;
        }
    Unkept(file);
}

void ForgetInheritedJournal() {
    // The parent's files and journal are the parent's; a unit the child began before its first
    // file call (this runs at that call) goes on keeping the child's writes.
    KeptState& k = Kept();
    const bool active = k.active;
    std::string what = k.what;
    k = KeptState();
    k.active = active;
    k.what = std::move(what);
    for (OwnJournal& j : OwnJournals()) ::close(j.fd);  // the parent's lock stays with the parent
    OwnJournals().clear();
}

void DropKeptWrites() {
    KeptState& k = Kept();
    for (SharedFile* f : k.files) Unkept(f);
    // The note of created files goes: the unit wrote nothing, and its holds remove them.
    if (k.noted)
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
    if (k.abandoned) {
        DropKeptWrites();
        Raise(err::BadFileNumber);
    }
    std::vector<SharedFile*> changed;
    for (SharedFile* f : k.files)
        if (f->pending && f->pending->Changed()) changed.push_back(f);
    if (changed.empty()) {
        DropKeptWrites();
        return;
    }

    // (0) Room for what the files grow by.
    if (const int error = ReserveGrowth(changed)) {
        DropKeptWrites();
        RaiseIoError(error);
    }

    // (1) The journal, whole, synced before the first data write.
    std::vector<JournalEntry> entries;
    PendingFile::KeptBytes old_bytes;  // what the entries' old bytes point into
    for (SharedFile* f : changed) {
        PendingFile& p = *f->pending;
        JournalEntry e;
        e.path = p.path();
        e.dev = p.dev();
        e.ino = p.ino();
        e.old_length = p.created() && p.disk_length() == 0 ? -1 : p.disk_length();
        if (!p.BeforeImages(e.ranges, old_bytes)) {
            const int error = errno;
            DropKeptWrites();
            RaiseIoError(error);
        }
        entries.push_back(std::move(e));
    }
    // Created files the unit did not write stay in the note, to go again with a rollback.
    std::vector<JournalEntry> noted = CreatedEntries(k.created);
    for (JournalEntry& e : noted) {
        bool written = false;
        for (const JournalEntry& w : entries) written = written || w.path == e.path;
        if (!written) entries.push_back(std::move(e));
    }
    JournalImage image;
    BuildJournal(k.what, entries, image);

    const std::string folder = k.folder.empty() ? WithSlash(FolderOf(changed.front()->pending->path())) : k.folder;
    OwnJournal* journal = nullptr;
    try {
        journal = &JournalIn(folder);
    } catch (...) {
        DropKeptWrites();
        throw;
    }
    const bool written = WriteJournal(*journal, image) && SyncData(journal->fd) &&
                         (journal->folder_synced || SyncFolder(folder));
    if (!written) {
        const int error = errno;
        // No data write began: the journal only has to go.
        if (!ClearJournal(*journal)) AbandonJournal(*journal);
        k.noted = false;
        DropKeptWrites();
        RaiseIoError(error);
    }
    journal->folder_synced = true;

    // (2) The data, then (3) the journal cleared: the commit point.
    size_t done = 0;
    bool ok = true;
    for (; done < changed.size() && ok; ++done) ok = changed[done]->pending->WriteOut();
    // Every file's writes under way before the first sync waits: the syncs then overlap.
    if (ok)
        for (SharedFile* f : changed) StartWriteback(f->fd);
    for (size_t i = 0; i < changed.size() && ok; ++i) ok = SyncData(changed[i]->fd);
    // The clearing is synced before the unit says it is done: a journal that came back after a
    // power loss would undo work the clerk was told was saved.
    if (ok) ok = ClearJournal(*journal) && SyncData(journal->fd);
    if (ok) k.noted = false;
    if (!ok) {
        const int error = errno;
        // Every file written so far (and the one that failed) back as it was, while held.
        bool restored = true;
        for (size_t i = 0; i < done && restored; ++i) restored = Restore(changed[i]->fd, entries[i]);
        if (!restored || !ClearJournal(*journal)) AbandonJournal(*journal);
        k.noted = false;
        DropKeptWrites();
        RaiseIoError(error);
    }
    DropKeptWrites();
}

bool IsJournalName(const std::string& name) {
    if (name.size() < 13 || ::strncasecmp(name.c_str(), "CORVANE-", 8) != 0) return false;
    if (::strcasecmp(name.c_str() + name.size() - 4, ".JNL") != 0) return false;
    for (size_t i = 8; i < name.size() - 4; ++i)
        if (!((name[i] >= '0' && name[i] <= '9') || name[i] == '-')) return false;
    return true;
}

std::vector<std::string> RollBackHotJournals(const std::string& folder_in) {
    const std::string folder = WithSlash(folder_in);
    std::vector<std::string> undone;
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d))
            if (IsJournalName(e->d_name)) names.push_back(e->d_name);
        ::closedir(d);
    }
    for (const std::string& name : names) {
        const std::string path = folder + name;
        bool own = false;
        for (const OwnJournal& j : OwnJournals()) own = own || j.path == path;
        if (own) continue;
        const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) continue;
        struct Closer {
            int fd;
            ~Closer() { ::close(fd); }
        } closer{fd};
        if (!LockWhole(fd)) continue;  // its program is still running
        std::string bytes;
        char buf[65536];
        for (;;) {
            ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            bytes.append(buf, static_cast<size_t>(n));
        }
        JournalContents contents;
        if (!ParseJournal(bytes, contents)) {
            // Never complete (or empty): no data write began.
            if (!FileChangeAllowed() || (::unlink(path.c_str()) != 0 && errno != ENOENT)) RaiseOpenError(errno, path);
            continue;
        }
        // Every file it names held before the first write; one that another program holds
        // keeps the journal for later.
        std::vector<std::unique_ptr<RecordFile>> holds;
        std::vector<bool> ours;
        bool blocked = false;
        for (const JournalEntry& e : contents.files) {
            struct stat st;
            if (e.dev == 0 && e.ino == 0) {
                // Noted before its hold created it: removed below while it is still empty.
                const bool empty = ::stat(e.path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0;
                holds.push_back(nullptr);
                ours.push_back(empty && FindSharedFile(st.st_dev, st.st_ino) == nullptr);
                continue;
            }
            if (::stat(e.path.c_str(), &st) != 0 || st.st_dev != e.dev || st.st_ino != e.ino) {
                holds.push_back(nullptr);  // gone or replaced since: nothing of ours to undo
                ours.push_back(false);
                continue;
            }
            ours.push_back(FindSharedFile(st.st_dev, st.st_ino) != nullptr);
            try {
                holds.push_back(std::make_unique<RecordFile>(e.path, 1, Access::ReadWrite, Share::LockReadWrite));
            } catch (const RuntimeError& error) {
                if (error.number() != err::PermissionDenied) throw;
                blocked = true;
                break;
            }
        }
        if (blocked) continue;
        for (size_t i = 0; i < contents.files.size(); ++i) {
            const JournalEntry& e = contents.files[i];
            if (e.dev == 0 && e.ino == 0 && ours[i]) {
                if (!FileChangeAllowed()) RaiseIoError(errno);
                ::unlink(e.path.c_str());
            }
            if (!holds[i]) continue;
            const int data = ::open(e.path.c_str(), O_RDWR | O_CLOEXEC);
            if (data < 0) RaiseOpenError(errno, e.path);
            const bool ok = Restore(data, e);
            const int error = errno;
            ::close(data);
            if (!ok) RaiseIoError(error);
            // A file the unit created goes again, unless this program holds it already.
            if (e.old_length < 0 && !ours[i]) {
                if (!FileChangeAllowed()) RaiseIoError(errno);
                ::unlink(e.path.c_str());
            }
        }
        if (!FileChangeAllowed() || ::unlink(path.c_str()) != 0) RaiseOpenError(errno, path);
        SyncFolder(folder);
        // A journal that only noted the files its unit created was left before any data write:
        // nothing the clerk saved or typed was undone.
        bool data = false;
        for (const JournalEntry& e : contents.files) data = data || e.dev != 0 || e.ino != 0;
        if (data) undone.push_back(contents.what.empty() ? "a save" : contents.what);
    }
    return undone;
}

std::string UndoneWorkMessage(const std::vector<std::string>& undone) {
    if (undone.empty()) return "";
    std::string list;
    for (size_t i = 0; i < undone.size(); ++i) {
        if (i) list += i + 1 == undone.size() ? " and " : ", ";
        list += undone[i];
    }
    return "Err....A program stopped while writing " + list +
           ": what it had begun to write was undone, and nothing of it is on file....Enter it again !!";
}

void ShowUndoneWork(const std::vector<std::string>& undone) {
    if (!undone.empty()) MsgBox(UndoneWorkMessage(undone), mb::Exclamation, "WORK UNDONE");
}

namespace {

std::vector<StartFolders>& StartFolderProviders() {
    static std::vector<StartFolders> providers;
    return providers;
}

}  // namespace

void AddStartFolders(StartFolders provider) { StartFolderProviders().push_back(std::move(provider)); }

std::vector<std::string> FoldersWrittenBy(const std::string& data_folder) {
    std::vector<std::string> folders{WithSlash(data_folder)};
    std::vector<std::string> real{AbsolutePath(folders.front())};
    for (const StartFolders& provider : StartFolderProviders()) {
        std::vector<std::string> more;
        try {
            more = provider(folders.front());
        } catch (const RuntimeError&) {
            continue;  // settings that name no such folder: nothing there to undo
        }
        for (const std::string& folder : more) {
            const std::string absolute = AbsolutePath(folder);
            bool seen = false;
            for (const std::string& r : real) seen = seen || r == absolute;
            if (seen) continue;
            real.push_back(absolute);
            folders.push_back(WithSlash(folder));
        }
    }
    return folders;
}

void RollBackAtStart(const std::string& data_folder) {
    std::vector<std::string> undone;
    for (const std::string& folder : FoldersWrittenBy(data_folder)) {
        RemoveAbandonedTempFiles(folder);
        for (std::string& what : RollBackHotJournals(folder)) undone.push_back(std::move(what));
    }
    ShowUndoneWork(undone);
}

}  // namespace corvane
