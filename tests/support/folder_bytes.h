#pragma once
// A file's bytes as the tests read them back, and every file of a folder and its sub-folders, by
// path, with its bytes: taken before and after a run that must leave a data folder as it was.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace corvane::testing {

// The file's bytes; empty when it cannot be read. Read in one piece where the size is known
// (the fault harness reads every file of a yard several times a point).
inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size < 0) {
        in.clear();
        in.seekg(0);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    in.read(bytes.data(), size);
    bytes.resize(static_cast<size_t>(in.gcount()));
    // What was appended since the size was taken.
    bytes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return bytes;
}

// A rollback journal (CORVANE-<number>.JNL) holds a unit of work while it begins with a
// journal's mark (CVJRNL and two digits); cleared (its header NULs, or cut to nothing) it holds
// nothing.
inline bool JournalHoldsAUnit(const std::string& path) {
    char mark[8] = {};
    std::ifstream in(path, std::ios::binary);
    return in.read(mark, sizeof mark) && std::string(mark, 6) == "CVJRNL";
}

// A cleared journal file is the rollback journal that a program keeps between its units of
// work while it runs: it holds nothing and is not part of the yard. A journal that holds a
// unit is.
inline bool IsIdleJournal(const std::filesystem::directory_entry& entry) {
    const std::string name = entry.path().filename().string();
    return name.rfind("CORVANE-", 0) == 0 && name.size() > 12 && name.substr(name.size() - 4) == ".JNL" &&
           !JournalHoldsAUnit(entry.path().string());
}

// A folder's identity file (CORVANE.FID: random bytes that a unit writing in two folders makes
// once) is the folder's and not the yard's data either: each copy of a yard makes its own.
inline bool IsNoYardData(const std::filesystem::directory_entry& entry) {
    return IsIdleJournal(entry) || entry.path().filename() == "CORVANE.FID";
}

inline std::map<std::string, std::string> FolderBytes(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || IsNoYardData(entry)) continue;
        files[entry.path().string()] = ReadBytes(entry.path().string());
    }
    return files;
}

}  // namespace corvane::testing
