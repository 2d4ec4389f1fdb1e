#include "platform/files/text_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "platform/files/file_calls.h"
#include "platform/files/file_errors.h"
#include "platform/files/journal.h"
#include "platform/files/open_watch.h"
#include "platform/files/pending_writes.h"
#include "platform/files/share_locks.h"
#include "platform/files/record_file.h"
#include "platform/files/held_folders.h"
#include "platform/files/write_faults.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace {

// Writes all of text to fd; false (with errno set) when the system refuses part of it.
bool WriteAll(int fd, std::string_view text) {
    if (int fault = CheckWriteFault()) {
        errno = fault;
        return false;
    }
    while (!text.empty()) {
        ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(n);
    }
    return true;
}

// The temporary file a replacement is written to before it takes the file's name:
// ".corvane-<process number>-" and six letters or digits (mkstemp's), in the file's folder.
constexpr char kTempPrefix[] = ".corvane-";
constexpr size_t kTempSuffix = 6;

// The process number a temporary file's name carries; 0 when the name is not one.
pid_t TempFileWriter(const std::string& name) {
    const size_t prefix = sizeof kTempPrefix - 1;
    if (name.size() < prefix + 2 + kTempSuffix || name.compare(0, prefix, kTempPrefix) != 0) return 0;
    const size_t dash = name.size() - kTempSuffix - 1;
    if (name[dash] != '-') return 0;
    for (size_t i = dash + 1; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return 0;
    pid_t pid = 0;
    for (size_t i = prefix; i < dash; ++i) {
        if (name[i] < '0' || name[i] > '9' || pid > 99999999) return 0;
        pid = pid * 10 + (name[i] - '0');
    }
    return pid;
}

// The writer's lock on a temporary file: one byte beyond the share bytes and their gate, so that
// the file, once it has its name, is never refused to another program's open for it. Taken
// through fd's open file description, it holds while any descriptor of that description is
// open, and goes with the process.
constexpr off_t kTempWriterByte = kShareLockBase + 8;

// The writes the running unit of work keeps of the file at resolved, when it holds the file
// (with writing: starting to keep them); nullptr otherwise.
PendingFile* KeptWrites(const std::string& resolved, bool writing) {
    if (!KeptWritesActive()) return nullptr;
    // A file an open of this program serves by that name is known without a look at the disk.
    if (SharedFile* served = RecordFile::ServingFile(resolved)) return PendingWritesOf(served, writing);
    struct stat st;
    if (StatPath(resolved, st) != 0) return nullptr;
    return PendingWritesOf(FindSharedFile(st.st_dev, st.st_ino), writing);
}

}  // namespace

int64_t TextFileLength(const std::string& path) {
    std::string resolved = ResolvePath(path);
    if (const PendingFile* pending = KeptWrites(resolved, false)) return pending->Length();
    struct stat st;
    return StatPath(resolved, st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

std::string ReadTextFile(const std::string& path) {
    std::string resolved = ResolvePath(path);
    OpenWatch::Opening(resolved);
    if (const PendingFile* pending = KeptWrites(resolved, false)) {
        std::string text(static_cast<size_t>(pending->Length()), '\0');
        if (pending->Read(text.data(), text.size(), 0) < 0) RaiseIoError(errno);
        return text;
    }
    int fd = OpenPath(resolved, O_RDONLY | O_CLOEXEC);
    if (fd < 0) RaiseOpenError(errno, resolved);
    std::string text;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            int e = errno;
            ::close(fd);
            RaiseIoError(e);
        }
        if (n == 0) break;
        text.append(buf, n);
    }
    ::close(fd);
    return text;
}

std::vector<std::string> ReadTextLines(const std::string& path) {
    std::string text = ReadTextFile(path);
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
    return lines;
}

void WriteTextFile(const std::string& path, std::string_view text) {
    // The new text goes to a file of its own in the same folder, which then takes the name
    // in one step: a reader sees the old file or the new one, never half of it. Both are reached
    // through the folder the program holds (held_folders.h).
    std::string resolved = ResolvePath(path);
    // A file the running unit of work holds is replaced in its kept writes, all or nothing
    // with the unit.
    if (PendingFile* pending = KeptWrites(resolved, true)) {
        pending->Truncate(0);
        if (!pending->Write(text.data(), text.size(), 0)) RaiseIoError(errno);
        return;
    }
    auto slash = resolved.find_last_of('/');
    std::string folder = slash == std::string::npos ? "" : resolved.substr(0, slash + 1);
    std::string temp;
    int fd = CreateTempFile(folder, temp);
    if (fd < 0) RaiseOpenError(errno, resolved);
    // Locked until it has its name, through a second descriptor that outlives the close below:
    // a program that starts meanwhile leaves it alone (RemoveAbandonedTempFiles).
    const int lock_fd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    struct LockKept {
        int fd;
        ~LockKept() {
            if (fd >= 0) ::close(fd);
        }
    } lock_kept{lock_fd};
    // It keeps the mode and group of the file it replaces; a new file takes its folder's
    // (TakeFolderMode), or, in a folder that gives none, what the umask leaves.
    struct stat st;
    bool ok = true;
    if (StatPath(resolved, st) == 0) {
        ok = TakeModeLike(fd, st, 07777);
    } else {
        ok = ::fchmod(fd, 0666 & ~UserUmask()) == 0;
        TakeFolderModeOf(fd, folder.empty() ? "./" : folder);
    }
    ok = ok && WriteAll(fd, text);
    int e = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        e = errno;
    }
    if (ok) {
        if (int fault = CheckWriteFault()) {
            ok = false;
            errno = fault;
        }
    }
    if (ok && RenamePath(temp, resolved) == 0) return;
    if (ok) e = errno;
    UnlinkPath(temp);
    if (e == ENOSPC || e == EDQUOT) RaiseIoError(e);
    RaiseOpenError(e, resolved);
}

int CreateTempFile(const std::string& folder, std::string& path) {
    const int fd = MakeUniqueFile(folder, kTempPrefix + std::to_string(::getpid()) + "-", path);
    if (fd >= 0) LockByte(fd, kTempWriterByte);
    return fd;
}

void RemoveAbandonedTempFiles(const std::string& folder_in) {
    const std::string folder = folder_in.empty() || folder_in.back() == '/' ? folder_in : folder_in + "/";
    std::vector<std::string> names;
    if (!NamesInFolder(folder.empty() ? "./" : folder, names)) return;
    for (const std::string& name : names) {
        if (TempFileWriter(name) == 0) continue;
        // Its writer is gone when no process of its number runs here and nothing holds its lock
        // (a writer on another workstation of a shared folder keeps the lock while it writes).
        const pid_t writer = TempFileWriter(name);
        if (writer == ::getpid() || ::kill(writer, 0) == 0 || errno == EPERM) continue;
        const std::string path = folder + name;
        const int fd = OpenPath(path, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && LockByte(fd, kTempWriterByte) && CheckWriteFault() == 0) {
            UnlinkPath(path);
        }
        ::close(fd);
    }
}

void AppendTextFile(const std::string& path, std::string_view text) {
    // Through the share modes, every other program locked out for the moment of the append: a
    // program that has the file open refuses it (error 70) with nothing written, once the
    // open's wait for another program's save is over. A file the running unit of work holds
    // takes the text into the unit's kept writes.
    RecordFile file(ResolvePath(path), 1, Access::Write, Share::LockReadWrite);
    file.Append(text);
}

void DeleteTextFile(const std::string& path) {
    std::string resolved = ResolvePath(path);
    if (int fault = CheckWriteFault()) RaiseIoError(fault);
    if (UnlinkPath(resolved) != 0) RaiseOpenError(errno, resolved);
}

bool EmptyTextFile(const std::string& path) {
    const Descriptor fd(OpenPath(ResolvePath(path), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
    return fd.get() >= 0 && CutTo(fd.get(), 0);
}

}  // namespace corvane
