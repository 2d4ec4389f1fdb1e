#include "platform/files/folder_paths.h"

#include <algorithm>

namespace corvane {
namespace {

// Whether the part of `path` at `at` is "." (a part begins the path or follows a separator).
bool DotPart(const std::string& path, size_t at) {
    return at < path.size() && path[at] == '.' && (at + 1 == path.size() || path[at + 1] == '/') &&
           (at == 0 || path[at - 1] == '/');
}

// From `at`, past every separator and "." part: where the next part of the path begins.
size_t PastEmptyParts(const std::string& path, size_t at) {
    while (at < path.size() && (path[at] == '/' || DotPart(path, at))) ++at;
    return at;
}

// Where the part beginning at `at` ends: at its separator, or at the end of the path.
size_t PartEnd(const std::string& path, size_t at) { return std::min(path.find('/', at), path.size()); }

}  // namespace

std::string WithSlash(std::string folder) {
    if (folder.empty()) return "./";
    if (folder.back() != '/') folder += '/';
    return folder;
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

std::string WithoutEmptyParts(const std::string& path) {
    if (path.empty()) return path;
    std::string kept = path[0] == '/' ? "/" : "";
    for (size_t at = PastEmptyParts(path, 0); at < path.size(); at = PastEmptyParts(path, at)) {
        const size_t end = PartEnd(path, at);
        kept.append(path, at, end - at);
        if (end < path.size()) kept += '/';
        at = end;
    }
    return kept.empty() ? "./" : kept;
}

size_t LengthInFolder(const std::string& path, const std::string& folder) {
    if (folder.empty() || path.empty()) return 0;
    // Where the two part as they are spelled. A path is nearly always spelled as the folder's name
    // as it stands, then a name in it; or, parting within a name, lies elsewhere. Only a separator
    // or a "." part where they part asks for the parts to be compared one by one.
    if (folder.back() == '/' && path.size() > folder.size() && path[folder.size()] != '/' &&
        path[folder.size()] != '.' && path.compare(0, folder.size(), folder) == 0)
        return folder.size();
    // The folder itself, as it stands, with or without its "/".
    if (path == folder || (path.size() + 1 == folder.size() && folder.compare(0, path.size(), path) == 0))
        return path.size();
    const size_t common = std::min(path.size(), folder.size());
    const auto end = path.begin() + static_cast<std::ptrdiff_t>(common);
    const size_t at = static_cast<size_t>(std::mismatch(path.begin(), end, folder.begin()).first - path.begin());
    const auto empty_part_at = [](const std::string& s, size_t i) {
        return i < s.size() && (s[i] == '/' || (s[i] == '.' && (i == 0 || s[i - 1] == '/')));
    };
    if (at < common && !empty_part_at(path, at) && !empty_part_at(folder, at)) return 0;
    if ((path[0] == '/') != (folder[0] == '/')) return 0;
    size_t p = PastEmptyParts(path, 0), f = PastEmptyParts(folder, 0);
    while (f < folder.size()) {
        const size_t f_end = PartEnd(folder, f), p_end = PartEnd(path, p);
        if (f_end - f != p_end - p || path.compare(p, p_end - p, folder, f, f_end - f) != 0) return 0;
        p = PastEmptyParts(path, p_end);
        f = PastEmptyParts(folder, f_end);
    }
    return p;
}

std::string NameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace corvane
