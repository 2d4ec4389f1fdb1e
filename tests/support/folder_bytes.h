#pragma once
// Every file of a folder and its sub-folders, by path, with its bytes: taken before and after a
// run that must leave a data folder as it was.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace corvane::testing {

inline std::map<std::string, std::string> FolderBytes(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

}  // namespace corvane::testing
