/*
 * Finds the mount a file is reached through by statx's mount number, then looks for that number as
 * the first field of a line in /proc/self/mountinfo.
 */
#include "platform/files/mounts.h"

#include <cstdio>

namespace corvane {

std::optional<uint64_t> MountOf(int dir, const char* path, int flags, struct statx& st) {
    if (::statx(dir, path, flags, STATX_BASIC_STATS | STATX_MNT_ID, &st) != 0) return std::nullopt;
    if (!(st.stx_mask & STATX_MNT_ID)) return 0;
    return st.stx_mnt_id;
}

bool MountInTree(uint64_t id) {
    FILE* f = std::fopen("/proc/self/mountinfo", "re");
    // A mount table that cannot be read counts as the mount still being there.
    if (!f) return true;
    bool found = false;
    unsigned long long mount = 0;
    char line[4096];
    while (!found && std::fgets(line, sizeof line, f))
        found = std::sscanf(line, "%llu", &mount) == 1 && mount == id;
    std::fclose(f);
    return found;
}

}  // namespace corvane
