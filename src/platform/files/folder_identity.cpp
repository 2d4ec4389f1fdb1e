#include "platform/files/folder_identity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files/file_calls.h"
#include "platform/files/file_errors.h"
#include "platform/files/held_folders.h"
#include "platform/files/text_file.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace {

constexpr char kMark[8] = {'C', 'V', 'F', 'O', 'L', 'D', 'I', 'D'};
constexpr size_t kFileSize = sizeof kMark + sizeof(FolderIdentity);

}  // namespace

FolderIdentityRead ReadFolderIdentity(int dir) {
    FolderIdentityRead out;
    Descriptor fd(::openat(dir, kFolderIdentityName, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) {
        if (errno == ENOENT) return out;
        out.kind = FolderIdentityRead::Kind::Unreadable;
        out.error = errno == ELOOP || errno == EISDIR || errno == ENXIO || errno == ENODEV ? 0 : errno;
        return out;
    }
    out.kind = FolderIdentityRead::Kind::Unreadable;
    struct stat st;
    if (::fstat(fd.get(), &st) != 0) {
        out.error = errno;
        return out;
    }
    char bytes[kFileSize + 1];
    if (!S_ISREG(st.st_mode) || st.st_size != static_cast<off_t>(kFileSize)) return out;
    const ssize_t got = ReadFully(fd.get(), bytes, sizeof bytes, 0);
    if (got < 0) {
        out.error = errno;
        return out;
    }
    if (got != static_cast<ssize_t>(kFileSize) || std::memcmp(bytes, kMark, sizeof kMark) != 0) return out;
    std::memcpy(out.identity.data(), bytes + sizeof kMark, sizeof out.identity);
    out.kind = FolderIdentityRead::Kind::Has;
    return out;
}

namespace {

// The run-time error of a failed system call on the identity file, naming it; a full disk or a
// file size limit is the disk's error, as for any other file.
[[noreturn]] void RaiseIdentityError(int error, const std::string& path, const std::string& what) {
    if (error == ENOSPC || error == EDQUOT || error == EFBIG) RaiseIoError(error);
    int number = 57;
    try {
        RaiseOpenError(error, path);
    } catch (const RuntimeError& e) {
        number = e.number();
    }
    throw FolderIdentityError(number, path, what + " (" + std::strerror(error) + ")");
}

// Removes what lies in the identity file's name and is none (read as such a moment before).
void RemoveDamaged(int dir, const std::string& path) {
    struct stat st;
    if (::fstatat(dir, kFolderIdentityName, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) return;
        RaiseIdentityError(errno, path, "cannot be looked at");
    }
    // Looked at again: one another program made right meanwhile stays.
    if (ReadFolderIdentity(dir).kind == FolderIdentityRead::Kind::Has) return;
    if (!FileChangeAllowed() ||
        (::unlinkat(dir, kFolderIdentityName, S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0) != 0 && errno != ENOENT))
        RaiseIdentityError(errno, path, "is not one these programs keep and cannot be removed");
}

}  // namespace

FolderIdentityError::FolderIdentityError(int number, const std::string& path, const std::string& why, std::string todo)
    : RuntimeError(number, StandardErrorDescription(number) + " (" + path + ", the folder's identity file, " + why + ")"),
      path_(path),
      why_(why),
      todo_(std::move(todo)) {}

FolderIdentity FolderIdentityOf(const std::string& folder, bool make) {
    const std::string path = folder + kFolderIdentityName;
    Descriptor dir(OpenFolderAt(folder));
    if (dir.get() < 0) {
        if (!make) return {};
        RaiseOpenError(errno, folder);
    }
    FolderIdentityRead read = ReadFolderIdentity(dir.get());
    if (read.kind == FolderIdentityRead::Kind::Has) return read.identity;
    if (!make) return {};
    if (read.kind == FolderIdentityRead::Kind::Unreadable) {
        // One this user may not read, or a file that is none, is put right; a failing disk is not
        // written over.
        if (read.error != 0 && read.error != EACCES && read.error != EPERM)
            RaiseIdentityError(read.error, path, "cannot be read");
        RemoveDamaged(dir.get(), path);
    }

    FolderIdentity identity{};
    while (identity == FolderIdentity{}) identity = {RandomBits(), RandomBits()};
    char bytes[kFileSize];
    std::memcpy(bytes, kMark, sizeof kMark);
    std::memcpy(bytes + sizeof kMark, identity.data(), sizeof identity);
    std::string temp;
    Descriptor fd(CreateTempFile(folder, temp));
    if (fd.get() < 0) RaiseIdentityError(errno, path, "cannot be made");
    // Read-only, to every user the folder lets read it, in the folder's group.
    bool ok = WriteFully(fd.get(), bytes, sizeof bytes, 0) && ::fchmod(fd.get(), 0444) == 0;
    if (ok) TakeFolderMode(fd.get(), dir.get(), 0444);
    ok = ok && SyncData(fd.get()) && FileChangeAllowed();
    int error = errno;
    // A link never takes the place of an identity another program made meanwhile.
    bool taken = false;
    if (ok && LinkPath(temp, path) != 0) {
        error = errno;
        taken = error == EEXIST;
        ok = false;
    }
    UnlinkPath(temp);
    if (taken) {
        read = ReadFolderIdentity(dir.get());
        if (read.kind != FolderIdentityRead::Kind::Has)
            RaiseIdentityError(EEXIST, path, "was made by another program meanwhile and cannot be read");
        // Synced here too: the other program may not have synced the folder yet, and a journal
        // of this program is about to name it.
        identity = read.identity;
        ok = true;
    }
    if (!ok) RaiseIdentityError(error, path, "cannot be made");
    if (!FileChangeAllowed() || (::fsync(dir.get()) != 0 && errno != EINVAL))
        RaiseIdentityError(errno, path, "cannot be made lasting");
    return identity;
}

}  // namespace corvane
