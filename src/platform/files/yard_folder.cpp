#include "platform/files/yard_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <strings.h>

namespace corvane {
namespace {

// The yard's settings files, in any letter case, as every open of them resolves their names.
bool IsSettingsName(const char* name) {
    return ::strcasecmp(name, "SYSTEM.DAT") == 0 || ::strcasecmp(name, "DATEMAST.DAT") == 0;
}

}  // namespace

bool HoldsYard(const std::string& folder, int dir, std::string* why) {
    // Listed through a descriptor of its own, which the listing closes.
    const int listing = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) return true;
    DIR* d = ::fdopendir(listing);
    if (!d) {
        ::close(listing);
        return true;
    }
    bool found = false;
    for (dirent* e = ::readdir(d); e && !found; e = ::readdir(d)) found = IsSettingsName(e->d_name);
    ::closedir(d);
    if (!found && why) {
        *why = "The folder this program was started from, " + folder +
               ", is not a yard's data folder: neither of a yard's settings files, SYSTEM.DAT and DATEMAST.DAT, is "
               "there (the program's file was copied out of its yard, or put in a folder of programs and started by "
               "its name)....Nothing was read or written. Start the program from its yard's folder, by the path of "
               "its file there !!";
    }
    return found;
}

}  // namespace corvane
