#pragma once
// A program's data folder is the folder it was started in, held open for the whole run
// (held_folders.h): every file of it is reached through that descriptor, so no write, journal or
// removal ever lands in another folder, whatever its path names meanwhile. Each press of the clerk
// that reads or saves still looks at the path (a save's holds and its commit, a screen's read, a
// report's run): where what the path names now is not the folder held (renamed, moved or removed;
// the empty mount point a share let go leaves; another folder put there), nothing is read or
// written, and the clerk is told that the data folder is not there.
#include <memory>
#include <optional>
#include <string>

#include "platform/files/folder_missing.h"
#include "platform/files/held_folders.h"

namespace corvane {

// The data folder the program was started in is not at its path any more. Run-time error 76, its
// description naming the folder; the clerk is told "DATA FOLDER NOT FOUND", what is at the path,
// and what will work. Where the folder can come back to its path, the same press works once it is
// back: nothing there (put the folder back or have its share mounted), the mount point a share let
// go leaves (the mount the program held is no longer in the tree), a folder of another disk or
// share that holds no yard, an empty folder or another folder that holds no yard put in its place.
// Where a folder that holds a yard stands at the path (a copy, another yard, another share), the
// program is to be started again from its yard's folder: this one holds the folder it started in.
class DataFolderMissing : public FolderMissing {
public:
    enum class At { Nothing, ShareLetGo, AnotherDisk, NoYard, AnotherYard };
    DataFolderMissing(const std::string& folder, At at);
};

// Holds `folder` (ending in "/") as the data folder of a program's run: `fd` is a descriptor of it
// taken over (the one the program's start checked against its own file), or -1 to open it from its
// path now. A folder that cannot be opened is not held: its opens fail as they would. The data
// folder is held as long as the object returned lives.
std::unique_ptr<HeldFolder> HoldDataFolder(const std::string& folder, int fd = -1);

// Raises DataFolderMissing where `path` (a file's, or a folder's ending in "/") lies in a held data
// folder and what that folder's path names now is not the folder held: another device or inode, or
// another file system where both say which (whatever the device number). A share mounted again at
// its path, which this workstation may number as another device, is the same folder where its
// inode and file system are. A folder this user may not look into is left to the opens.
void CheckStartedFolder(const std::string& path);

// The DataFolderMissing CheckStartedFolder(path) raises, or nothing: for a failure already met (a
// file that could not be made or read), so that the clerk is told of the folder gone in place of
// what the failure says of a file.
std::optional<DataFolderMissing> StartedFolderGone(const std::string& path);

// What the clerk is told where a screen's read finds its data folder not there: a title and a
// text, ending with what to do (`again`: "try again", "start the program again").
std::pair<std::string, std::string> DataFolderMissingMessage(const DataFolderMissing& missing, const std::string& again);
// The same where the read comes just after a save that went through (the ticket screen's next
// number): the save stands (`saved`: "Ticket 5001 was saved"), whatever became of the folder's path
// meanwhile (its work went to the folder held), and nothing was read after it; `again` is the press
// once the folder is back ("enter the next ticket").
std::pair<std::string, std::string> DataFolderMissingAfterSave(const DataFolderMissing& missing,
                                                               const std::string& saved, const std::string& again);

}  // namespace corvane
