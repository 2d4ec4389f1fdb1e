#pragma once
// A program's data folder is the folder it was started in, for the whole run: where the folder at
// that path is another one by now (the folder renamed, moved or removed; the empty mount point a
// share let go leaves; another folder put at the path), nothing is read from it or made there,
// and the clerk is told that the data folder is not there. Every open of a file of the data folder
// asks first (a record file, a text work file, a unit's hold, a commit's journal, a read's look):
// a stat of the folder, compared with what it was at the start.
#include <string>

#include "platform/files/folder_missing.h"

namespace corvane {

// The data folder the program was started in is not at its path any more (`other`: a folder is
// there, but another one). Run-time error 76, its description naming the folder; the clerk is
// told "DATA FOLDER NOT FOUND".
class DataFolderMissing : public FolderMissing {
public:
    DataFolderMissing(const std::string& folder, bool other);
};

// Remembers `folder` (ending in "/") as the data folder a program starts in, as it is now: its
// device and inode, and the file system's identity (so that a share mounted again at its path,
// which this workstation may number as another device, is known for the same folder). A folder
// that is not there is not remembered: its opens fail as they would.
void RememberStartedFolder(const std::string& folder);

// Raises DataFolderMissing where `path` (a file's, or a folder's ending in "/") lies in a folder
// remembered as a data folder, and what is at that folder's path now is not that folder. A folder
// this user may not look into is left to the open, which says what is wrong with it.
void CheckStartedFolder(const std::string& path);

// What the clerk is told where a screen's read finds its data folder not there: a title and a
// text, ending with what to do (`again`: "try again", "start the program again").
std::pair<std::string, std::string> DataFolderMissingMessage(const DataFolderMissing& missing, const std::string& again);

}  // namespace corvane
