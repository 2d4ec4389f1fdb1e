#pragma once
// A file's bytes as the tests read them back, and every file of a folder and its sub-folders, by
// path, with its bytes: taken before and after a run that must leave a data folder as it was.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace corvane::testing {

// The file's bytes; empty when it cannot be read.
inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::map<std::string, std::string> FolderBytes(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        files[entry.path().string()] = ReadBytes(entry.path().string());
    }
    return files;
}

}  // namespace corvane::testing
