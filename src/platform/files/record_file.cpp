#include "platform/files/record_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <set>

#include "platform/runtime/end_program.h"
#include "platform/runtime/guarded.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace {

std::set<RecordFile*>& Registry() {
    static std::set<RecordFile*> files;
    return files;
}

[[noreturn]] void RaiseErrno(int e) {
    switch (e) {
        case ENOENT: Raise(err::FileNotFound);
        case ENOTDIR: Raise(err::PathNotFound);
        case EACCES:
        case EPERM:
        case EROFS: Raise(err::PermissionDenied);
        case ENOSPC:
        case EDQUOT: Raise(err::DiskFull);
        case EMFILE:
        case ENFILE: Raise(67);
        default: Raise(57);
    }
}

}  // namespace

std::string ResolvePath(const std::string& path) {
    auto slash = path.find_last_of('/');
    std::string dir = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) return path;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return path;
    std::string found;
    while (dirent* e = ::readdir(d)) {
        if (::strcasecmp(e->d_name, name.c_str()) == 0) {
            found = e->d_name;
            break;
        }
    }
    ::closedir(d);
    if (found.empty()) return path;
    return slash == std::string::npos ? found : path.substr(0, slash + 1) + found;
}

std::string DataFile(const std::string& folder, const std::string& name) {
    return ResolvePath(folder + name);
}

RecordFile::RecordFile(const std::string& path, int record_length, Access access, Share share)
    : path_(ResolvePath(path)), record_length_(record_length), access_(access), share_(share) {
    if (record_length <= 0) Raise(59);
    int flags = O_RDWR | O_CLOEXEC;
    if (access != Access::Read) flags |= O_CREAT;
    fd_ = ::open(path_.c_str(), flags, 0666);
    if (fd_ < 0 && errno == EACCES && access == Access::Read) {
        fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (fd_ < 0) RaiseErrno(errno);
    static bool hooked = [] {
        AddEndProgramHook([] { CloseAllFiles(); });
        SetCloseAllFilesHandler([] { CloseAllFiles(); });
        return true;
    }();
    (void)hooked;
    Registry().insert(this);
}

RecordFile::~RecordFile() { Close(); }

void RecordFile::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
        Registry().erase(this);
    }
}

std::string RecordFile::Get(int64_t record) const {
    if (fd_ < 0) Raise(err::BadFileNumber);
    if (access_ == Access::Write) Raise(err::BadFileMode);
    if (record <= 0) Raise(err::BadRecordNumber);
    std::string buf(record_length_, '\0');
    off_t off = static_cast<off_t>(record - 1) * record_length_;
    size_t done = 0;
    while (done < buf.size()) {
        ssize_t n = ::pread(fd_, buf.data() + done, buf.size() - done, off + done);
        if (n < 0) {
            if (errno == EINTR) continue;
            RaiseErrno(errno);
        }
        if (n == 0) break;
        done += n;
    }
    return buf;
}

void RecordFile::Put(int64_t record, std::string_view bytes) {
    if (fd_ < 0) Raise(err::BadFileNumber);
    if (access_ == Access::Read) Raise(err::BadFileMode);
    if (record <= 0) Raise(err::BadRecordNumber);
    std::string buf(bytes.substr(0, record_length_));
    buf.resize(record_length_, ' ');
    off_t off = static_cast<off_t>(record - 1) * record_length_;
    size_t done = 0;
    while (done < buf.size()) {
        ssize_t n = ::pwrite(fd_, buf.data() + done, buf.size() - done, off + done);
        if (n < 0) {
            if (errno == EINTR) continue;
            RaiseErrno(errno);
        }
        done += n;
    }
}

int64_t RecordFile::RecordCount() const {
    if (fd_ < 0) Raise(err::BadFileNumber);
    struct stat st;
    if (::fstat(fd_, &st) != 0) RaiseErrno(errno);
    int64_t whole = st.st_size / record_length_;
    int64_t rest2 = 2 * (st.st_size % record_length_);
    if (rest2 > record_length_ || (rest2 == record_length_ && (whole % 2) == 1)) ++whole;
    return whole;
}

void CloseAllFiles() {
    auto files = Registry();
    for (RecordFile* f : files) f->Close();
}

int OpenFileCount() { return static_cast<int>(Registry().size()); }

}  // namespace corvane
