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

}  // namespace corvane
