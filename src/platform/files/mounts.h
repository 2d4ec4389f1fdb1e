#pragma once
// The mounts a program's folders are reached through: a share let go (unmounted lazily) goes from
// the tree of mounts while the files and folders open on it stay, so a folder held on it is still
// written while its path names the mount point left behind.
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>
#include <optional>

namespace corvane {

// The mount a file is reached through (statx's mount number), with what statx says of the file in
// `st`: 0 where the system does not number mounts, nothing where the file cannot be looked at.
// `dir`, `path` and `flags` as statx takes them (a descriptor alone: "" and AT_EMPTY_PATH).
std::optional<uint64_t> MountOf(int dir, const char* path, int flags, struct statx& st);

// Whether the mount numbered `id` is still in this program's tree of mounts; true where the tree
// cannot be read.
bool MountInTree(uint64_t id);

}  // namespace corvane
