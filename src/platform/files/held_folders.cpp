/*
 * Routes the program's path calls through a process-wide list of held folder descriptors: PlaceOf
 * finds the held folder that takes the longest leading part of a path, and each *Path function
 * passes that descriptor and the rest of the path to the matching *at call. HeldFolder objects
 * join the list when built with a descriptor and leave it when destroyed. The mode helpers give
 * files made here their folder's group and read and write bits.
 */
#include "platform/files/held_folders.h"

#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/files/file_calls.h"
#include "platform/files/folder_paths.h"

namespace corvane {
namespace {

// Kept in registration order, so later holds come last; HeldFolderNamed searches from the back to
// find the latest.
std::vector<const HeldFolder*>& Held() {
    static std::vector<const HeldFolder*> held;
    return held;
}

const char kNameChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

}  // namespace

std::string FolderNameOf(int fd, const std::string& folder) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char buf[PATH_MAX];
    const ssize_t n = ::readlink(link, buf, sizeof buf);
    // readlink does not end its answer with a NUL and cuts it off at the buffer's size, so a full
    // buffer counts as cut off; an answer not starting with '/' is not a path.
    if (n <= 0 || n >= static_cast<ssize_t>(sizeof buf) || buf[0] != '/') return folder;
    return WithSlash(std::string(buf, static_cast<size_t>(n)));
}

FolderPlace PlaceOf(const std::string& path) {
    const HeldFolder* best = nullptr;
    size_t best_length = 0;
    for (const HeldFolder* h : Held()) {
        // Each hold is tried under both of its names, and only a strictly longer match replaces
        // the best. With "/yard/" and "/yard/LEDGER/" held, "/yard/LEDGER/A.DAT" matches 6 and 13
        // characters and is reached as "A.DAT" in the ledger folder.
        for (const std::string* name : {&h->folder(), &h->system_name()}) {
            const size_t length = LengthInFolder(path, *name);
            if (length > best_length) {
                best = h;
                best_length = length;
            }
        }
    }
    if (!best) return {AT_FDCWD, path};
    std::string rest = path.substr(best_length);
    // The path is the held folder itself; "." names the descriptor's own folder to the *at calls.
    if (rest.empty()) rest = ".";
    return {best->fd(), std::move(rest)};
}

// system_name_ is built from folder_, which is already set because it is declared first.
HeldFolder::HeldFolder(const std::string& folder, int fd)
    : folder_(WithSlash(WithoutEmptyParts(folder))),
      system_name_(fd >= 0 ? FolderNameOf(fd, folder_) : folder_),
      fd_(fd) {
    if (fd_ >= 0) Held().push_back(this);
}

HeldFolder::~HeldFolder() {
    auto& held = Held();
    // The hold leaves the list before its descriptor is closed, so no later PlaceOf hands out the
    // closed number.
    held.erase(std::remove(held.begin(), held.end(), this), held.end());
    if (fd_ >= 0) ::close(fd_);
}

const HeldFolder* HeldFolderNamed(const std::string& folder) {
    // The folder's name as held, however spelled: the whole of it lies in the held folder.
    const auto names = [&folder](const std::string& held) {
        return !folder.empty() && LengthInFolder(folder, held) == folder.size();
    };
    // The latest hold of a name is the one its paths reach.
    for (auto it = Held().rbegin(); it != Held().rend(); ++it)
        if (names((*it)->folder()) || names((*it)->system_name())) return *it;
    return nullptr;
}

int OpenFolderAt(const std::string& folder) {
    const FolderPlace p = PlaceOf(folder);
    const int fd = ::openat(p.dir, p.name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Only a refused read gets the second try: an O_PATH descriptor needs no read right on the
    // folder, so a folder this user may only pass through can still be reached.
    if (fd >= 0 || errno != EACCES) return fd;
    return ::openat(p.dir, p.name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

int OpenPath(const std::string& path, int flags, mode_t mode) {
    const FolderPlace p = PlaceOf(path);
    if (!(flags & O_CREAT)) return ::openat(p.dir, p.name.c_str(), flags);
    // A file this call makes takes its folder's mode.
    const auto made = [&path](int fd) {
        TakeFolderModeOf(fd, FolderOf(path));
        return fd;
    };
    if (flags & O_EXCL) {
        const int fd = ::openat(p.dir, p.name.c_str(), flags, mode);
        return fd >= 0 ? made(fd) : fd;
    }
    // Made exclusively, so that the file is known to be this call's own; a file there already is
    // opened as it is. A name that is a link to nowhere is not made through.
    for (int tries = 0;; ++tries) {
        int fd = ::openat(p.dir, p.name.c_str(), flags | O_EXCL, mode);
        if (fd >= 0) return made(fd);
        if (errno != EEXIST) return -1;
        fd = ::openat(p.dir, p.name.c_str(), flags & ~O_CREAT);
        // EEXIST followed by ENOENT means the name is a link to nowhere (O_EXCL refuses any link,
        // while the plain open follows it) or the file went away between the two calls; after nine
        // rounds, -1 with ENOENT is returned.
        if (fd >= 0 || errno != ENOENT || tries >= 8) return fd;
    }
}

int StatPath(const std::string& path, struct stat& st) {
    const FolderPlace p = PlaceOf(path);
    return ::fstatat(p.dir, p.name.c_str(), &st, 0);
}

int LstatPath(const std::string& path, struct stat& st) {
    const FolderPlace p = PlaceOf(path);
    return ::fstatat(p.dir, p.name.c_str(), &st, AT_SYMLINK_NOFOLLOW);
}

int UnlinkPath(const std::string& path) {
    const FolderPlace p = PlaceOf(path);
    return ::unlinkat(p.dir, p.name.c_str(), 0);
}

int RenamePath(const std::string& from, const std::string& to) {
    const FolderPlace a = PlaceOf(from), b = PlaceOf(to);
    return ::renameat(a.dir, a.name.c_str(), b.dir, b.name.c_str());
}

int LinkPath(const std::string& from, const std::string& to) {
    const FolderPlace a = PlaceOf(from), b = PlaceOf(to);
    return ::linkat(a.dir, a.name.c_str(), b.dir, b.name.c_str(), 0);
}

int StatFolderPath(const std::string& folder, struct stat& st) {
    std::string path = WithoutEmptyParts(folder);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const auto slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (slash == std::string::npos || name.empty() || name == "." || name == "..") return ::stat(path.c_str(), &st);
    // Only the folder above goes through PlaceOf. Placing the whole path would reach a held folder
    // as "." through its own descriptor, not what its path names now. A held parent leaves a rest
    // such as "LEDGER/" before the name.
    const FolderPlace above = PlaceOf(path.substr(0, slash + 1));
    const std::string rest = above.name == "." ? name : above.name + name;
    return ::fstatat(above.dir, rest.c_str(), &st, 0);
}

int AccessPath(const std::string& path, int mode) {
    const FolderPlace p = PlaceOf(path);
    return ::faccessat(p.dir, p.name.c_str(), mode, 0);
}

bool PathExists(const std::string& path) {
    struct stat st;
    return StatPath(path, st) == 0;
}

bool NamesInFolder(const std::string& folder, std::vector<std::string>& names) {
    names.clear();
    const FolderPlace p = PlaceOf(folder.empty() ? "./" : folder);
    const Descriptor dir(::openat(p.dir, p.name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    return dir.get() >= 0 && NamesInFolderAt(dir.get(), names);
}

bool NamesInFolderAt(int dir, std::vector<std::string>& names) {
    names.clear();
    // Listed through a descriptor of its own, which the listing closes.
    const int fd = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    DIR* d = ::fdopendir(fd);
    if (!d) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return false;
    }
    while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(d);
    return true;
}

bool SyncFolderAt(const std::string& folder) {
    if (!FileChangeAllowed()) return false;
    const FolderPlace p = PlaceOf(folder);
    const Descriptor fd(::openat(p.dir, p.name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) return false;
    return ::fsync(fd.get()) == 0 || errno == EINVAL;
}

int MakeUniqueFile(const std::string& folder, const std::string& prefix, std::string& path) {
    for (int tries = 0; tries < 100; ++tries) {
        uint64_t bits = RandomBits();
        std::string name = prefix;
        // Each of the six characters is the bits' remainder by 62, the count of letters and digits
        // in kNameChars without its closing NUL; the bits are then divided by 62.
        for (int i = 0; i < 6; ++i, bits /= sizeof kNameChars - 1) name += kNameChars[bits % (sizeof kNameChars - 1)];
        path = folder + name;
        const FolderPlace p = PlaceOf(path);
        const int fd = ::openat(p.dir, p.name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // Only a name that is already taken leads to another try; after 100 such names the call
        // fails with EEXIST.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool TakeModeLike(int fd, const struct stat& like, mode_t bits) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return false;
    const mode_t mode = like.st_mode & bits;
    if ((st.st_mode & 07777) != mode && ::fchmod(fd, mode) != 0) return false;
    // A failed change of group still returns true; only a failed stat or chmod gives false.
    if (st.st_gid != like.st_gid && ::fchown(fd, static_cast<uid_t>(-1), like.st_gid) != 0) {
        // Not a group of this user: the file keeps the user's own.
    }
    return true;
}

mode_t UserUmask() {
    // The system's status file says it without changing it; where it does not (an older system),
    // it is asked by setting it and setting it back.
    if (FILE* f = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, f)) found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(f);
        if (found) return static_cast<mode_t>(mask) & 0777;
    }
    // The umask can be read only by setting it, so it is set to 077 and put back.
    const mode_t mask = ::umask(077);
    ::umask(mask);
    return mask;
}

// Only the others' bits are narrowed: bits 0666 with umask 022 clear 002 and give 0664, while
// umask 077 gives 0660.
mode_t MadeFileBits(mode_t bits) { return bits & ~(UserUmask() & S_IRWXO); }

void TakeFolderMode(int fd, int dir, mode_t bits) {
    struct stat folder, st;
    // Nothing is taken for no folder, for a folder with the sticky bit, or for a file that is not
    // regular.
    if (dir < 0 || ::fstat(dir, &folder) != 0 || !S_ISDIR(folder.st_mode) || (folder.st_mode & S_ISVTX)) return;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return;
    TakeModeLike(fd, folder, MadeFileBits(bits));
}

void TakeFolderModeOf(int fd, const std::string& folder, mode_t bits) {
    const FolderPlace p = PlaceOf(folder);
    const Descriptor dir(::openat(p.dir, p.name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    TakeFolderMode(fd, dir.get(), bits);
}

std::string SystemFolderName(const std::string& folder) {
    if (const HeldFolder* held = HeldFolderNamed(folder)) return held->system_name();
    char buf[PATH_MAX];
    if (::realpath(folder.c_str(), buf)) return WithSlash(buf);
    return WithSlash(folder);
}

}  // namespace corvane
