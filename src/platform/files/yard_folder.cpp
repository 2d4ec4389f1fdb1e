/*
 * Lists the open folder and looks for either settings file name, compared without regard to case,
 * and builds the clerk's message when neither is there.
 */
#include "platform/files/yard_folder.h"

#include <strings.h>

#include <algorithm>
#include <vector>

#include "platform/files/held_folders.h"

namespace corvane {
namespace {

// The yard's settings files, in any letter case, as every open of them resolves their names.
bool IsSettingsName(const char* name) {
    return ::strcasecmp(name, "SYSTEM.DAT") == 0 || ::strcasecmp(name, "DATEMAST.DAT") == 0;
}

}  // namespace

bool HoldsYard(const std::string& folder, int dir, std::string* why) {
    std::vector<std::string> names;
    // A folder that cannot be listed counts as a yard, so a listing failure never blocks the
    // program here.
    if (!NamesInFolderAt(dir, names)) return true;
    const bool found =
        std::any_of(names.begin(), names.end(), [](const std::string& n) { return IsSettingsName(n.c_str()); });
    // The message is built only when no settings file was found and the caller passed a place for
    // it.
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
