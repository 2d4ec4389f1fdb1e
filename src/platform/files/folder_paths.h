#pragma once
// Folders as the file layer writes them: a folder's path ends in "/", so that a file's path is
// its folder's path and its name.
#include <string>

namespace corvane {

// The folder given, ending in "/" ("./" for none).
std::string WithSlash(std::string folder);
// The folder of a file's path, ending in "/" ("./" for a plain name).
std::string FolderOf(const std::string& path);
// The file's name in its folder.
std::string NameOf(const std::string& path);
// How much of `path` the folder (its path, ending in "/") takes where the path is that folder
// (with or without its "/") or lies in it; 0 where it does not.
size_t LengthInFolder(const std::string& path, const std::string& folder);

}  // namespace corvane
