/*
 * Decides from a file name whether it is a journal or a journal still under its ".NEW" name, lists
 * such names in a folder in sorted order, opens a folder entry without following a link (read-only
 * where writing is refused), names what an unopenable entry is from its errno, and checks that a
 * name still points at an open file.
 */
#include "platform/files/journal_files/journal_file.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "platform/files/held_folders.h"

namespace corvane {

bool IsJournalName(const std::string& name) {
    // At least 13 characters: the 8 of the case-insensitive prefix, one or more digits or dashes,
    // and the 4 of the suffix, so "corvane-1.jnl" passes.
    if (name.size() < 13 || ::strncasecmp(name.c_str(), "CORVANE-", 8) != 0) return false;
    if (::strcasecmp(name.c_str() + name.size() - 4, ".JNL") != 0) return false;
    for (size_t i = 8; i < name.size() - 4; ++i)
        if (!((name[i] >= '0' && name[i] <= '9') || name[i] == '-')) return false;
    return true;
}

bool IsUnnamedJournalName(const std::string& name) {
    // Strips the 4-character ".NEW" and checks the rest, so "CORVANE-7.JNL.NEW" passes because
    // "CORVANE-7.JNL" does.
    return name.size() > 4 && ::strcasecmp(name.c_str() + name.size() - 4, ".NEW") == 0 &&
           IsJournalName(name.substr(0, name.size() - 4));
}

namespace {

std::vector<std::string> NamesIn(const std::string& folder, bool (*is)(const std::string&)) {
    std::vector<std::string> all, names;
    NamesInFolder(folder, all);
    for (std::string& name : all)
        if (is(name)) names.push_back(std::move(name));
    // Plain string order, not numeric: "CORVANE-10.JNL" comes before "CORVANE-9.JNL".
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

std::vector<std::string> JournalNames(const std::string& folder) { return NamesIn(folder, IsJournalName); }
std::vector<std::string> UnnamedJournalNames(const std::string& folder) {
    return NamesIn(folder, IsUnnamedJournalName);
}

int OpenInFolder(int dir, const std::string& name, bool& writable) {
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    writable = true;
    int fd = ::openat(dir, name.c_str(), O_RDWR | kFlags);
    // Only refusals of writing retry read-only; any other failure returns -1 with the first open's
    // errno.
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        writable = false;
        fd = ::openat(dir, name.c_str(), O_RDONLY | kFlags);
    }
    return fd;
}

std::string NoJournal(int error) {
    if (error == ELOOP) return "a link, not a plain file";
    if (error == EISDIR) return "a folder, not a plain file";
    if (error == ENXIO || error == ENODEV) return "not a plain file";
    return "";
}

bool StillNamed(int dir, const std::string& name, int fd) {
    struct stat named, open;
    // A link count of zero means the open file was already removed; device and inode must match so
    // that a new file made under the same name is not taken for it.
    return ::fstat(fd, &open) == 0 && open.st_nlink > 0 &&
           ::fstatat(dir, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == open.st_dev &&
           named.st_ino == open.st_ino;
}

}  // namespace corvane
