#pragma once
// The demo yard a benchmark reads: written once a size by the benchmark itself (makeyard's
// yard of the seed), or the folder that CORVANE_BENCH_YARD names (written by `makeyard FOLDER
// --size large`), so that a run under strace counts only the work measured.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "support/demo_yard.h"
#include "support/temp_folder.h"

namespace corvane {

inline const std::string& DemoYardFolder(YardSize size, uint32_t seed) {
    static std::map<YardSize, std::string> folders;
    static std::map<YardSize, TempFolder> dirs;
    auto it = folders.find(size);
    if (it != folders.end()) return it->second;
    if (const char* given = std::getenv("CORVANE_BENCH_YARD"); given && *given) {
        std::string path = given;
        return folders[size] = path.back() == '/' ? path : path + "/";
    }
    const std::string& folder = dirs[size].path();
    WriteDemoYard(folder, seed, size);
    return folders[size] = folder;
}

}  // namespace corvane
