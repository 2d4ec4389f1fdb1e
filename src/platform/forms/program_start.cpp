#include "platform/forms/program_start.h"

#include <dirent.h>

#include <string>
#include <vector>

#include "platform/files/journal_recovery.h"
#include "platform/forms/application.h"
#include "platform/forms/program.h"

namespace corvane {
namespace {

// Every file of the data folder, by path: what the first forms may read.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> files;
    DIR* d = ::opendir(folder.c_str());
    if (!d) return files;
    while (const dirent* e = ::readdir(d)) {
        if (e->d_type != DT_REG && e->d_type != DT_UNKNOWN) continue;
        files.push_back(folder + e->d_name);
    }
    ::closedir(d);
    return files;
}

// Starts made at the most while programs keep stopping under the loads: the last stands.
constexpr int kMostStarts = 5;

}  // namespace

void StartProgram(Program& program, Application& app) {
    const std::string folder = app.DataFolder();
    for (int starts = 1;; ++starts) {
        RollBackAtStart(folder);
        int loads = 0;
        const auto load = [&] {
            if (loads++ > 0) app.UnloadForAnotherStart();
            program.Start();
        };
        ReadLook look = LookedRead(FilesIn(folder), folder, load);
        // Work that waits since the start's rollback (told by it): the forms load over it, and
        // the rest of the folder is looked at after them all the same.
        if (look.waits() && loads == 0) look = LookedRead({}, folder, load);
        if (!look.waits() || starts == kMostStarts) return;
        app.UnloadForAnotherStart();
    }
}

}  // namespace corvane
