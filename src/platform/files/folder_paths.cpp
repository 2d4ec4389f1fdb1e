#include "platform/files/folder_paths.h"

namespace corvane {

std::string WithSlash(std::string folder) {
    if (folder.empty()) return "./";
    if (folder.back() != '/') folder += '/';
    return folder;
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

size_t LengthInFolder(const std::string& path, const std::string& folder) {
    if (folder.empty()) return 0;
    if (path.compare(0, folder.size(), folder) == 0) return folder.size();
    if (path.size() + 1 == folder.size() && folder.compare(0, path.size(), path) == 0) return path.size();
    return 0;
}

std::string NameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace corvane
