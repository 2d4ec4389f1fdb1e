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
// The path without its empty and "." parts: each run of separators one "/", each "./" gone
// ("/yard//LEDGER/./" is "/yard/LEDGER/"); ".." parts stay, as the system resolves them. A path
// that was only such parts is "/" or "./".
std::string WithoutEmptyParts(const std::string& path);
// How much of `path` the folder (its path, ending in "/") takes where the path is that folder
// (with or without its "/") or lies in it, their parts compared without their empty and "." parts
// (WithoutEmptyParts): the rest of the path from there is the file's name in the folder, with no
// separator or "./" before it. 0 where the path does not lie in the folder.
size_t LengthInFolder(const std::string& path, const std::string& folder);

}  // namespace corvane
