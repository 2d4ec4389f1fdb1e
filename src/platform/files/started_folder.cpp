#include "platform/files/started_folder.h"

#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/files/file_calls.h"
#include "platform/files/folder_paths.h"
#include "platform/files/mounts.h"
#include "platform/files/yard_folder.h"

namespace corvane {
namespace {

using At = DataFolderMissing::At;

// The data folders held (a program holds one; the tests may hold several in turn).
class HeldDataFolder;
std::vector<const HeldDataFolder*>& DataFolders() {
    static std::vector<const HeldDataFolder*> held;
    return held;
}

class HeldDataFolder : public HeldFolder {
public:
    HeldDataFolder(const std::string& folder, int fd) : HeldFolder(folder, fd) {
        if (fd < 0) return;
        DataFolders().push_back(this);
        // What the folder held is never changes: asked once.
        known = ::fstat(fd, &st) == 0;
        file_system_known = known && ::fstatfs(fd, &fs) == 0;
        struct statx sx;
        mount = MountOf(fd, "", AT_EMPTY_PATH, sx);
    }
    ~HeldDataFolder() override {
        auto& held = DataFolders();
        held.erase(std::remove(held.begin(), held.end(), this), held.end());
    }
    bool known = false, file_system_known = false;
    struct stat st {};
    struct statfs fs {};
    std::optional<uint64_t> mount;  // the mount it is reached through (mounts.h)
};

bool SameFileSystem(const fsid_t& a, const fsid_t& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool Numbered(const fsid_t& id) {
    const fsid_t none{};
    return !SameFileSystem(id, none);
}

std::string Account(const std::string& folder, At at) {
    const std::string named = "the data folder " + folder + " this program was started in is ";
    const std::string moved = named + "not at that path any more: ";
    switch (at) {
        case At::ShareLetGo: return moved + "its share was let go (the folder there now is the mount point it leaves)";
        case At::AnotherDisk:
            return moved + "the folder there now is on another disk or share (the empty mount point a share let go "
                           "leaves, or another share mounted there)";
        case At::NoYard:
            return moved + "the folder there now is another one, which holds no yard (an empty folder or a mount "
                           "point put in its place)";
        case At::AnotherYard:
            return moved + "the folder there now holds another yard (a copy or another yard put in its place, or "
                           "another share mounted there)";
        case At::Nothing: break;
    }
    return named + "not there: a share no longer mounted, or a folder moved, renamed or removed";
}

std::string Todo(At at) {
    switch (at) {
        case At::ShareLetGo:
        case At::AnotherDisk: return "Have its share mounted there again";
        case At::AnotherYard: return "Close the program and start it again from its yard's folder";
        case At::NoYard:
        case At::Nothing: break;
    }
    return "Put the folder back at that path, or have its share mounted there again";
}

// Whether the folder at `path` holds a yard (yard_folder.h); a folder that cannot be opened holds
// none that a start could use.
bool YardAt(const std::string& path) {
    const Descriptor dir(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return dir.get() >= 0 && HoldsYard(path, dir.get());
}

// What stands at the folder's path, which is not the folder held: a folder that holds a yard, the
// mount point of the share the folder was held on, let go, or another folder.
At OtherThere(const HeldDataFolder& held, bool same_file_system) {
    if (YardAt(held.folder())) return At::AnotherYard;
    if (held.mount && *held.mount != 0 && !MountInTree(*held.mount)) return At::ShareLetGo;
    return same_file_system ? At::NoYard : At::AnotherDisk;
}

// What the folder's path names now, against the folder held: nothing where it is that folder (the
// same device and inode, and the same file system where both say which, whatever the device
// numbers; a share let go and mounted again may come back as another device). A path this user
// may not look into is left to the opens.
std::optional<At> NotThere(const HeldDataFolder& held) {
    struct stat now;
    if (::stat(held.folder().c_str(), &now) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return At::Nothing;
        return std::nullopt;
    }
    if (!held.known) return std::nullopt;
    const struct stat& then = held.st;
    struct statfs fs_now;
    const bool both_say = held.file_system_known && Numbered(held.fs.f_fsid) &&
                          ::statfs(held.folder().c_str(), &fs_now) == 0 && Numbered(fs_now.f_fsid);
    const bool same_file_system = both_say ? SameFileSystem(fs_now.f_fsid, held.fs.f_fsid) &&
                                                 fs_now.f_type == held.fs.f_type
                                           : now.st_dev == then.st_dev;
    if (!same_file_system) return OtherThere(held, false);
    if (!S_ISDIR(now.st_mode) || now.st_ino != then.st_ino) return OtherThere(held, true);
    return std::nullopt;
}

}  // namespace

DataFolderMissing::DataFolderMissing(const std::string& folder, At at)
    : FolderMissing(folder, Account(folder, at), Todo(at), "DATA FOLDER NOT FOUND", at != At::AnotherYard) {}

std::unique_ptr<HeldFolder> HoldDataFolder(const std::string& folder, int fd) {
    const std::string named = WithSlash(folder);
    if (fd < 0 && !folder.empty()) fd = OpenFolderAt(named);
    return std::make_unique<HeldDataFolder>(named, fd);
}

void CheckStartedFolder(const std::string& path) {
    for (const HeldDataFolder* held : DataFolders()) {
        // The folder itself, named with or without its "/", or a path inside it, by either of its
        // names.
        if (!LengthInFolder(path, held->folder()) && !LengthInFolder(path, held->system_name())) continue;
        if (const std::optional<At> at = NotThere(*held)) throw DataFolderMissing(held->folder(), *at);
    }
}

std::optional<DataFolderMissing> StartedFolderGone(const std::string& path) {
    try {
        CheckStartedFolder(path);
    } catch (const DataFolderMissing& missing) {
        return missing;
    }
    return std::nullopt;
}

std::pair<std::string, std::string> DataFolderMissingMessage(const DataFolderMissing& missing, const std::string& again) {
    return {missing.title(), missing.Told() + "....Nothing was read from it. " + missing.WhatToDo(again) + " !!"};
}

std::pair<std::string, std::string> DataFolderMissingAfterSave(const DataFolderMissing& missing,
                                                               const std::string& saved, const std::string& again) {
    return {missing.title(), "Err...." + saved + ", but " + missing.account() +
                                 "....Nothing was read from it after the save. " + missing.WhatToDo(again) + " !!"};
}

}  // namespace corvane
