/*
 * Deletes a closed period's daily work files from the data folder. It first builds the set of
 * uppercase names for every day of the period, then lists the folder and removes each regular file
 * whose uppercase name is in that set or has the TEMP-plus-four-digits form. The count returned
 * includes only unlinks that succeeded.
 */
#include "periodclose_core/close/work_files.h"

#include <sys/stat.h>

#include <set>
#include <string>
#include <vector>

#include "common/text/lenient_dates.h"
#include "common/text/text_helpers.h"
#include "platform/files/folder_paths.h"
#include "platform/files/held_folders.h"
#include "platform/files/write_faults.h"

namespace corvane {
namespace {

// Example: "TEMP0123.DAT" matches, while "TEMP12.DAT" or "TEMPAB12.DAT" do not.
bool TempWorkFile(const std::string& upper) {
    if (upper.size() != 12 || upper.compare(0, 4, "TEMP") != 0 || upper.compare(8, 4, ".DAT") != 0) return false;
    for (int i = 4; i < 8; ++i)
        if (!std::isdigit(static_cast<unsigned char>(upper[i]))) return false;
    return true;
}

}  // namespace

int DeleteDailyWorkFiles(const std::string& folder, int16_t first_day, int16_t last_day, bool six_kinds) {
    // TEMP is first, so when six_kinds is false only it is built.
    static const char* const kKinds[] = {"TEMP", "TFED", "TFEE", "TPTD", "FPTD", "FPTS", "FEED"};
    std::set<std::string> names;
    for (int d = first_day; d <= last_day; ++d) {
        const std::string date = DayToDateI(static_cast<int16_t>(d));
        // Example: day "06/16/24" gives the prefix "0616", hence "0616TEMP.DAT".
        const std::string mmdd = date.substr(0, 2) + date.substr(3, 2);
        for (int k = 0; k < (six_kinds ? 7 : 1); ++k) names.insert(mmdd + kKinds[k] + ".DAT");
    }
    int deleted = 0;
    const std::string named = WithSlash(folder);
    std::vector<std::string> in_folder;
    NamesInFolder(named, in_folder);
    for (const std::string& name : in_folder) {
        const std::string upper = UCase(name);
        if (names.count(upper) == 0 && !TempWorkFile(upper)) continue;
        struct stat st;
        // lstat is used, so links and folders with a matching name are never unlinked.
        if (LstatPath(named + name, st) != 0 || !S_ISREG(st.st_mode)) continue;
        // A deletion that fails leaves the file, as one that the system refused would.
        if (CheckWriteFault() != 0) continue;
        if (UnlinkPath(named + name) == 0) ++deleted;
    }
    return deleted;
}

}  // namespace corvane
