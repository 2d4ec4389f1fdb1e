#include "platform/files/record_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <optional>
#include <iterator>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/files/file_calls.h"
#include "platform/files/file_errors.h"
#include "platform/files/journal.h"
#include "platform/files/open_watch.h"
#include "platform/files/page_cache.h"
#include "platform/files/pending_writes.h"
#include "platform/files/share_locks.h"
#include "platform/files/held_folders.h"
#include "platform/files/mounts.h"
#include "platform/files/taken_together.h"
#include "platform/runtime/end_program.h"
#include "platform/runtime/guarded.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {

void ForgetInheritedFiles();

namespace {

std::set<RecordFile*>& Registry() {
    static std::set<RecordFile*> files;
    return files;
}

// The opens that serve later opens of their file (ServeOpens), by the names they answer to.
std::unordered_map<std::string, RecordFile*>& Servers() {
    static std::unordered_map<std::string, RecordFile*> servers;
    return servers;
}

RecordFile* ServerOf(const std::string& path) {
    auto& servers = Servers();
    if (servers.empty()) return nullptr;
    auto it = servers.find(path);
    return it == servers.end() ? nullptr : it->second;
}

// A child made by fork() inherits the parent's registry and descriptors; it is a program of
// its own, so it starts with no files open and leaves the parent's locks alone. The fork
// handler only raises a flag; the next file operation of the child does the forgetting.
volatile bool g_forked = false;

void EnsureOwnProcess() {
    static bool watching = [] {
        ::pthread_atfork(nullptr, nullptr, [] { g_forked = true; });
        return true;
    }();
    (void)watching;
    if (g_forked) {
        g_forked = false;
        ForgetInheritedFiles();
    }
}

// Records never reach the reserved share bytes.
int64_t MaxRecord(int record_length) { return kShareLockBase / record_length; }

void InstallCloseAllFiles() {
    static bool installed = [] {
        AddEndProgramHook([] { CloseEveryFile(); });
        SetCloseAllFilesHandler([] { CloseEveryFile(); });
        return true;
    }();
    (void)installed;
}

}  // namespace

void ForgetInheritedFiles() {
    for (RecordFile* f : Registry()) {
        f->fd_ = -1;
        f->shared_ = nullptr;
    }
    Registry().clear();
    Servers().clear();
    ForgetTakenTogether();
    ForgetInheritedSharedFiles();
    ForgetInheritedJournal();
}

namespace {

// ResolvePath, keeping the stat of the file found (found is false when there is none).
std::string Resolve(const std::string& path, struct stat& st, bool& found) {
    found = StatPath(path, st) == 0;
    if (found) return path;
    auto slash = path.find_last_of('/');
    std::string dir = slash == std::string::npos ? "./" : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::vector<std::string> names;
    if (!NamesInFolder(dir, names)) return path;
    // Of several names that differ only in case, the first in byte order, so that every
    // program picks the same one.
    std::string match;
    for (const std::string& n : names)
        if (::strcasecmp(n.c_str(), name.c_str()) == 0 && (match.empty() || match > n)) match = n;
    if (match.empty()) return path;
    std::string resolved = slash == std::string::npos ? match : path.substr(0, slash + 1) + match;
    found = StatPath(resolved, st) == 0;
    return resolved;
}

}  // namespace

std::string ResolvePath(const std::string& path) {
    if (const RecordFile* server = ServerOf(path)) return server->path();
    struct stat st;
    bool found;
    return Resolve(path, st, found);
}

std::string DataFile(const std::string& folder, const std::string& name) {
    return ResolvePath(folder + name);
}

RecordFile::RecordFile(const std::string& path, int record_length, Access access, Share share,
                       std::chrono::milliseconds wait)
    : record_length_(record_length), access_(access), share_(share) {
    if (record_length <= 0) Raise(59);
    EnsureOwnProcess();
    // Inside files kept together (taken_together.h), an open that would wait while others are
    // kept lets go of them instead.
    const TogetherOpen together = PlanTogetherOpen(wait);
    try {
        if (RecordFile* server = ServerOf(path); server && server->is_open()) {
            path_ = server->path_;
            OpenWatch::Opening(path_);
            shared_ = AcquireSharedAgain(server->shared_, access, share, together.wait);
        } else {
            // A file of the data folder is reached through the folder the program holds, never one
            // of another folder that now stands at its path (held_folders.h).
            struct stat st;
            bool found;
            path_ = Resolve(path, st, found);
            OpenWatch::Opening(path_);
            shared_ = AcquireShared(path_, found ? &st : nullptr, access, share, together.wait);
        }
    } catch (const HeldByAnotherProgram&) {
        if (together.let_go) LetGoAndTakeAgain();
        throw;
    }
    fd_ = SharedFileDescriptor(shared_);
    InstallCloseAllFiles();
    Registry().insert(this);
    OpenedTogether(this);
}

RecordFile::~RecordFile() { Close(); }

void RecordFile::Close() {
    EnsureOwnProcess();
    if (fd_ < 0) return;
    Registry().erase(this);
    ClosedTogether(this);
    if (serving_) {
        serving_ = false;
        auto& servers = Servers();
        for (auto it = servers.begin(); it != servers.end();) it = it->second == this ? servers.erase(it) : std::next(it);
    }
    SharedFile* shared = shared_;
    fd_ = -1;
    shared_ = nullptr;
    ReleaseShared(shared, access_, share_);
}

void RecordFile::ServeOpens(const std::string& as_named) {
    EnsureOwnProcess();
    if (fd_ < 0) Raise(err::BadFileNumber);
    serving_ = true;
    Servers()[as_named] = this;
    Servers()[path_] = this;
}

bool RecordFile::Served(const std::string& path) {
    const RecordFile* server = ServerOf(path);
    return server && server->is_open();
}

SharedFile* RecordFile::ServingFile(const std::string& path) {
    const RecordFile* server = ServerOf(path);
    return server && server->is_open() ? server->shared_ : nullptr;
}

std::string RecordFile::Get(int64_t record) const {
    if (fd_ < 0) Raise(err::BadFileNumber);
    if (access_ == Access::Write) Raise(err::BadFileMode);
    if (record <= 0 || record > MaxRecord(record_length_)) Raise(err::BadRecordNumber);
    std::string buf(record_length_, '\0');
    off_t off = static_cast<off_t>(record - 1) * record_length_;
    // Past the end the rest stays NUL.
    if (ReadAt(buf.data(), buf.size(), off) < 0) RaiseIoError(errno);
    return buf;
}

ssize_t RecordFile::ReadAt(char* out, size_t n, int64_t offset) const {
    if (const PendingFile* pending = PendingWritesOf(shared_, false)) return pending->Read(out, n, offset);
    if (PageCache* cache = CachedPagesOf(shared_)) return cache->Read(out, n, offset);
    return ReadFully(fd_, out, n, offset);
}

void RecordFile::WriteAt(const char* data, size_t n, int64_t offset) {
    // A file the running unit of work holds keeps the write until the unit commits.
    if (PendingFile* pending = PendingWritesOf(shared_, true)) {
        if (!pending->Write(data, n, offset)) RaiseIoError(errno);
        return;
    }
    if (!WriteFully(fd_, data, n, offset)) RaiseIoError(errno);
    if (PageCache* cache = CachedPagesOf(shared_)) cache->Wrote(data, n, offset);
}

void RecordFile::Put(int64_t record, std::string_view bytes) {
    if (fd_ < 0) Raise(err::BadFileNumber);
    if (access_ == Access::Read) Raise(err::BadFileMode);
    if (record <= 0 || record > MaxRecord(record_length_)) Raise(err::BadRecordNumber);
    std::string buf(bytes.substr(0, record_length_));
    buf.resize(record_length_, ' ');
    WriteAt(buf.data(), buf.size(), static_cast<int64_t>(record - 1) * record_length_);
}

void RecordFile::Truncate(int64_t records) {
    if (fd_ < 0) Raise(err::BadFileNumber);
    if (access_ == Access::Read) Raise(err::BadFileMode);
    if (records < 0) Raise(err::BadRecordNumber);
    if (PendingFile* pending = PendingWritesOf(shared_, true)) {
        pending->Truncate(static_cast<int64_t>(records) * record_length_);
        return;
    }
    const int64_t length = static_cast<int64_t>(records) * record_length_;
    if (!CutTo(fd_, length)) RaiseIoError(errno);
    if (PageCache* cache = CachedPagesOf(shared_)) cache->Cut(length);
}

int64_t RecordFile::ByteLength() const {
    if (fd_ < 0) Raise(err::BadFileNumber);
    if (const PendingFile* pending = PendingWritesOf(shared_, false)) return pending->Length();
    if (PageCache* cache = CachedPagesOf(shared_)) {
        const int64_t length = cache->Length();
        if (length < 0) RaiseIoError(errno);
        return length;
    }
    struct stat st;
    if (::fstat(fd_, &st) != 0) RaiseIoError(errno);
    return st.st_size;
}

int64_t RecordFile::RecordCount() const {
    const int64_t length = ByteLength();
    int64_t whole = length / record_length_;
    int64_t rest2 = 2 * (length % record_length_);
    if (rest2 > record_length_ || (rest2 == record_length_ && (whole % 2) == 1)) ++whole;
    return whole;
}

bool RecordFile::TryLockByte(int64_t offset) {
    if (fd_ < 0) Raise(err::BadFileNumber);
    if (access_ == Access::Read) Raise(err::BadFileMode);
    return corvane::TryLockByte(shared_, static_cast<off_t>(offset));
}

void RecordFile::UnlockByte(int64_t offset) {
    if (fd_ < 0) return;
    corvane::UnlockByte(shared_, static_cast<off_t>(offset));
}

bool RecordFile::WritesKeptUntilCommit() const { return fd_ >= 0 && corvane::WritesKeptUntilCommit(shared_); }

void RecordFile::KeepWritesUntilCommit(bool created) {
    if (fd_ < 0) Raise(err::BadFileNumber);
    KeepWritesOf(shared_, created, path_);
}

void RecordFile::Append(std::string_view bytes) {
    if (fd_ < 0) Raise(err::BadFileNumber);
    if (access_ == Access::Read) Raise(err::BadFileMode);
    WriteAt(bytes.data(), bytes.size(), ByteLength());
}

std::string RecordFile::ReadAll() const {
    if (fd_ < 0) Raise(err::BadFileNumber);
    if (access_ == Access::Write) Raise(err::BadFileMode);
    std::string bytes(static_cast<size_t>(ByteLength()), '\0');
    const ssize_t got = ReadAt(bytes.data(), bytes.size(), 0);
    if (got < 0) RaiseIoError(errno);
    bytes.resize(static_cast<size_t>(got));
    return bytes;
}

void CloseAllFiles() {
    EnsureOwnProcess();
    auto files = Registry();
    for (RecordFile* f : files)
        if (!f->kept_) f->Close();
}

void CloseEveryFile() {
    EnsureOwnProcess();
    auto files = Registry();
    for (RecordFile* f : files) f->Close();
}

int OpenFileCount() {
    EnsureOwnProcess();
    return static_cast<int>(Registry().size());
}

std::string ExecutableDataFolder(std::string* why, int* fd_out) {
    if (fd_out) *fd_out = -1;
    const auto refuse = [why](const std::string& text) {
        if (why) *why = text;
        return std::string();
    };
    const std::string let_go =
        "The folder this program was started from is not mounted any more: its share was let go as the program "
        "started....Nothing was read or written. Have the share mounted again, then start the program from its "
        "folder !!";
    // The system names the program's file by the path it was started from, followed by
    // " (deleted)" where that file was since replaced or removed: the folder is the path up to
    // the last "/", which the note after the file's name never reaches.
    char buf[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf);
    if (n <= 0 || n >= static_cast<ssize_t>(sizeof buf) || buf[0] != '/')
        return refuse("The system does not say which folder this program was started from, the folder that holds "
                      "its data....Nothing was read or written. Start it again by the full path of its file in that "
                      "folder !!");
    const std::string exe(buf, static_cast<size_t>(n));
    const std::string folder = exe.substr(0, exe.find_last_of('/') + 1);
    const std::string name = exe.substr(folder.size());
    // The program's file, and the mount it was started through. A share let go (unmounted) as the
    // program started leaves the system naming the file by its path inside that share, which
    // names a folder of this workstation's own tree, maybe another yard: never taken for its own.
    struct statx program {};
    const std::optional<uint64_t> program_mount = MountOf(AT_FDCWD, "/proc/self/exe", 0, program);
    const bool let_go_mount = program_mount && *program_mount != 0 && !MountInTree(*program_mount);
    // The folder is opened once, here, and held for the whole run: whatever its path names later
    // (another folder, an empty mount point), the program works in the folder checked now.
    int opened = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (opened < 0 && errno == EACCES) opened = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    Descriptor dir(opened);
    if (dir.get() < 0) {
        if (let_go_mount) return refuse(let_go);
        return refuse("The folder this program was started from, " + folder +
                      ", is not there any more: it was moved, renamed or removed, or its share let go, as the program "
                      "started....Nothing was read or written. Put the folder back at that path, or have its share "
                      "mounted there again, then start the program from it !!");
    }
    // The program's file lies in that folder: its name there is the program's file. Where that
    // file was replaced since the program started (renamed over, or removed), the name cannot say:
    // the folder must then be reached through the mount the program was started through. (Where
    // the system says nothing of the program's file, the folder is taken as found.)
    const std::string deleted = " (deleted)";
    const auto replaced = [&deleted](const std::string& named) {
        return named.size() > deleted.size() &&
               named.compare(named.size() - deleted.size(), deleted.size(), deleted) == 0;
    };
    struct stat named {};
    const bool is_program = !replaced(name) && ::fstatat(dir.get(), name.c_str(), &named, 0) == 0 &&
                            named.st_ino == program.stx_ino && major(named.st_dev) == program.stx_dev_major &&
                            minor(named.st_dev) == program.stx_dev_minor;
    if (program_mount && !is_program) {
        // Renamed over since the system was asked: the system now says so.
        const ssize_t again = ::readlink("/proc/self/exe", buf, sizeof buf);
        if (again <= 0 || !replaced(std::string(buf, static_cast<size_t>(again)))) return refuse(let_go);
        struct statx held {};
        const std::optional<uint64_t> held_mount = MountOf(dir.get(), "", AT_EMPTY_PATH, held);
        if (let_go_mount || !held_mount || held.stx_dev_major != program.stx_dev_major ||
            held.stx_dev_minor != program.stx_dev_minor || *held_mount != *program_mount)
            return refuse(let_go);
    }
    if (fd_out) *fd_out = dir.release();
    return folder;
}

}  // namespace corvane
