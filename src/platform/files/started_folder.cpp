#include "platform/files/started_folder.h"

#include <sys/stat.h>
#include <sys/statfs.h>

#include <cerrno>
#include <cstring>
#include <map>

namespace corvane {
namespace {

// A folder as it was when the program started in it.
struct FolderAsStarted {
    dev_t dev = 0;
    ino_t ino = 0;
    fsid_t fsid{};
    long type = 0;
};

std::map<std::string, FolderAsStarted>& Started() {
    static std::map<std::string, FolderAsStarted> started;
    return started;
}

bool SameFileSystem(const fsid_t& a, const fsid_t& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool Unnumbered(const fsid_t& id) {
    const fsid_t none{};
    return SameFileSystem(id, none);
}

std::string Account(const std::string& folder, bool other) {
    return "the data folder " + folder + " this program was started in is not there" +
           (other ? " (the folder at that path now is another one, such as the empty mount point a share leaves)" : "") +
           ": a share no longer mounted, or a folder moved, renamed or removed";
}

// Whether what is at the folder's path now is the folder the program started in. The same device
// and inode; or the same inode in the same file system, numbered as another device: a share let
// go and mounted again.
bool StillThere(const std::string& folder, const FolderAsStarted& then, bool& other) {
    struct stat st;
    other = false;
    if (::stat(folder.c_str(), &st) != 0) return errno != ENOENT && errno != ENOTDIR;
    other = true;
    if (!S_ISDIR(st.st_mode) || st.st_ino != then.ino) return false;
    if (st.st_dev == then.dev) return true;
    struct statfs fs;
    return ::statfs(folder.c_str(), &fs) == 0 && !Unnumbered(then.fsid) && SameFileSystem(fs.f_fsid, then.fsid) &&
           static_cast<long>(fs.f_type) == then.type;
}

}  // namespace

DataFolderMissing::DataFolderMissing(const std::string& folder, bool other)
    : FolderMissing(folder, Account(folder, other), "Put the folder back at that path, or have its share mounted there again",
                    "DATA FOLDER NOT FOUND") {}

void RememberStartedFolder(const std::string& folder) {
    struct stat st;
    struct statfs fs;
    if (folder.empty() || ::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        Started().erase(folder);
        return;
    }
    FolderAsStarted as{st.st_dev, st.st_ino, {}, 0};
    if (::statfs(folder.c_str(), &fs) == 0) {
        as.fsid = fs.f_fsid;
        as.type = static_cast<long>(fs.f_type);
    }
    Started()[folder] = as;
}

void CheckStartedFolder(const std::string& path) {
    for (const auto& [folder, then] : Started()) {
        // The folder itself, named with or without its "/", or a path inside it.
        const bool inside = path.compare(0, folder.size(), folder) == 0 ||
                            (path.size() + 1 == folder.size() && folder.compare(0, path.size(), path) == 0);
        if (!inside) continue;
        bool other = false;
        if (!StillThere(folder, then, other)) throw DataFolderMissing(folder, other);
    }
}

std::pair<std::string, std::string> DataFolderMissingMessage(const DataFolderMissing& missing, const std::string& again) {
    return {missing.title(), missing.Told() + "....Nothing was read from it. " + missing.todo() + ", then " + again + " !!"};
}

}  // namespace corvane
