/*
 * Sets XDG_RUNTIME_DIR when it is unset or empty. It uses /run/user/UID if that folder is private,
 * or else TMPDIR (or /tmp) plus /runtime-UID, which is created with mode 0700 when missing.
 */
#include "platform/qtforms/runtime_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace corvane {
namespace {

// A folder (not a link) of this user that no one else may enter.
bool Private(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return false;
    // lstat means a symlink never counts, and the permission bits must be exactly 0700.
    return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 0777) == 0700;
}

}  // namespace

void PrepareRuntimeFolder() {
    const char* set = std::getenv("XDG_RUNTIME_DIR");
    if (set && *set) return;
    const std::string uid = std::to_string(geteuid());
    std::string folder = "/run/user/" + uid;
    if (!Private(folder)) {
        const char* tmp = std::getenv("TMPDIR");
        folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/runtime-" + uid;
        // EEXIST is allowed so that an existing folder is judged by Private instead of being given
        // up on.
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return;
        if (!Private(folder)) return;
    }
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
}

}  // namespace corvane
