#include "platform/files/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <thread>

#include "platform/files/file_errors.h"
#include "platform/files/journal.h"
#include "platform/files/pending_writes.h"
#include "platform/files/share_locks.h"
#include "platform/files/record_file.h"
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

// The writes the running unit of work keeps of the file at resolved, when it holds the file
// (with writing: starting to keep them); nullptr otherwise.
PendingFile* KeptWrites(const std::string& resolved, bool writing) {
    if (!KeptWritesActive()) return nullptr;
    struct stat st;
    if (::stat(resolved.c_str(), &st) != 0) return nullptr;
    return PendingWritesOf(FindSharedFile(st.st_dev, st.st_ino), writing);
}

}  // namespace

int64_t TextFileLength(const std::string& path) {
    std::string resolved = ResolvePath(path);
    if (const PendingFile* pending = KeptWrites(resolved, false)) return pending->Length();
    struct stat st;
    return ::stat(resolved.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

std::string ReadTextFile(const std::string& path) {
    std::string resolved = ResolvePath(path);
    if (const PendingFile* pending = KeptWrites(resolved, false)) {
        std::string text(static_cast<size_t>(pending->Length()), '\0');
        if (pending->Read(text.data(), text.size(), 0) < 0) RaiseIoError(errno);
        return text;
    }
    int fd = ::open(resolved.c_str(), O_RDONLY | O_CLOEXEC);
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
    // in one step: a reader sees the old file or the new one, never half of it.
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
    std::string temp = folder + ".corvane-" + std::to_string(::getpid()) + "-XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) RaiseOpenError(errno, resolved);
    struct stat st;
    mode_t mode = 0666;
    if (::stat(resolved.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    bool ok = WriteAll(fd, text) && ::fchmod(fd, mode) == 0;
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
    if (ok && ::rename(temp.c_str(), resolved.c_str()) == 0) return;
    if (ok) e = errno;
    ::unlink(temp.c_str());
    if (e == ENOSPC || e == EDQUOT) RaiseIoError(e);
    RaiseOpenError(e, resolved);
}

void AppendTextFile(const std::string& path, std::string_view text) {
    // Through the share modes, every other program locked out for the moment of the append: a
    // program that has the file open refuses it (error 70) with nothing written. Another
    // program's unit of work holds the file only for the moment of its own writes, so the open
    // is tried again for about 3 s, as a unit's holds are. A file the running unit of work holds
    // takes the text into the unit's kept writes.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    std::optional<RecordFile> file;
    while (!file) {
        try {
            file.emplace(ResolvePath(path), 1, Access::Write, Share::LockReadWrite);
        } catch (const RuntimeError& error) {
            if (error.number() != err::PermissionDenied || std::chrono::steady_clock::now() >= give_up) throw;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    file->Append(text);
}

void DeleteTextFile(const std::string& path) {
    std::string resolved = ResolvePath(path);
    if (int fault = CheckWriteFault()) RaiseIoError(fault);
    if (::unlink(resolved.c_str()) != 0) RaiseOpenError(errno, resolved);
}

}  // namespace corvane
