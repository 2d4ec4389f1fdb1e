#pragma once
// The folders a program holds open: its data folder for the whole run, from its start, and the
// ledger folder for as long as a unit of work that writes there runs (unit_of_work.h). Every file
// of a held folder is opened, made, linked, renamed, synced and removed relative to the folder's
// descriptor (the *at calls), so that whatever the folder's path names meanwhile (the folder
// renamed or removed, another one put at its path, a share let go) receives no write, journal or
// removal of this program: its work lands whole in the folder it holds. A held folder is never
// freed while the program runs, so its inode number is never given to another folder meanwhile.
//
// Above this layer files are named by their paths, as everywhere: a path that lies in a held folder
// (the folder's path, then the rest, their parts compared without empty and "." parts, so that
// "/yard//LEDGER/" lies in "/yard/") is reached through that folder's descriptor, the longest held
// folder that holds it first; any other path as it is. Holds are taken and let go by the thread
// that runs the program's work.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace corvane {

// Where the system calls reach a path: a held folder's descriptor and the rest of the path in it
// ("." for the folder itself), which never begins with a separator (an absolute name beside a
// descriptor would be taken from the machine's root, not from the folder held), or AT_FDCWD and
// the path as given.
struct FolderPlace {
    int dir = AT_FDCWD;
    std::string name;
};
FolderPlace PlaceOf(const std::string& path);

// One folder held open, for as long as the object lives: registered under the name it was held by
// (without its empty and "." parts, ending in "/") and under the name the system gives the folder,
// so that a path built on either is reached through it.
class HeldFolder {
public:
    // Takes over `fd` (a descriptor of the folder, opened for reading); -1 is held as nothing.
    HeldFolder(const std::string& folder, int fd);
    virtual ~HeldFolder();
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;
    int fd() const { return fd_; }
    const std::string& folder() const { return folder_; }
    // The folder as the system named it when it was held, ending in "/".
    const std::string& system_name() const { return system_name_; }

private:
    std::string folder_;
    std::string system_name_;
    int fd_;
};

// The folder held under exactly this name (with or without its "/"), or nullptr.
const HeldFolder* HeldFolderNamed(const std::string& folder);

// A descriptor of the folder at `folder` (O_RDONLY | O_DIRECTORY, or O_PATH where this user may
// only pass through it), or -1 with errno: reached as PlaceOf says, so that a folder inside a held
// one is opened there.
int OpenFolderAt(const std::string& folder);

// The system calls on a path, reached as PlaceOf says; each returns as the system call does.
// OpenPath with O_CREAT: a file the call makes takes its folder's group and read and write bits
// (TakeFolderMode), and a name that is a link to nowhere is never made through.
int OpenPath(const std::string& path, int flags, mode_t mode = 0666);
int StatPath(const std::string& path, struct stat& st);
int LstatPath(const std::string& path, struct stat& st);
int UnlinkPath(const std::string& path);
int RenamePath(const std::string& from, const std::string& to);
int LinkPath(const std::string& from, const std::string& to);
bool PathExists(const std::string& path);
int AccessPath(const std::string& path, int mode);
// What a folder's path names now: its last name looked up in the folder above it (reached as
// PlaceOf says), so that a held folder is never taken for what its own path names.
int StatFolderPath(const std::string& folder, struct stat& st);
// The names in the folder (without "." and ".."), in the order the system lists them; false with
// errno when it cannot be listed.
bool NamesInFolder(const std::string& folder, std::vector<std::string>& names);
// The same for the folder open at `dir` (the descriptor stays the caller's).
bool NamesInFolderAt(int dir, std::vector<std::string>& names);
// fsync of the folder; a folder that has nothing to sync counts as synced.
bool SyncFolderAt(const std::string& folder);

// Makes a file of its own in `folder` (ending in "/"): `prefix` and six letters or digits no other
// file there has, made exclusively and never through a link, mode 0600 until its maker sets it.
// Its descriptor (O_RDWR | O_CLOEXEC) and path, or -1 with errno.
int MakeUniqueFile(const std::string& folder, const std::string& prefix, std::string& path);

// The file at fd takes the group of `like` (a file's or a folder's stat) and its mode bits of
// `bits`: false with errno where its mode cannot be set; a group this user is not in is left.
bool TakeModeLike(int fd, const struct stat& like, mode_t bits);
// This user's umask as the system holds it now.
mode_t UserUmask();
// Of `bits`, those a file this program makes may take of another's mode: the owner's and the
// group's whatever the umask (a yard set up for a group stays open to every member), the others'
// no wider than this user's umask leaves them.
mode_t MadeFileBits(mode_t bits);
// A file made in a folder takes the folder's group and its read and write bits (`bits`: which of
// them, 0666 for a data file): the owner's and the group's whatever this user's umask, the others'
// no wider than it leaves them (MadeFileBits). A folder with the sticky bit (a shared temporary
// folder) gives nothing: the file keeps what the umask left it. The file at fd is in the folder
// open at `dir`; a group this user is not in is left as it is.
void TakeFolderMode(int fd, int dir, mode_t bits = 0666);
// The same where the folder is named by a path.
void TakeFolderModeOf(int fd, const std::string& folder, mode_t bits = 0666);

// The folder as the system names it (ending in "/"): a held folder's name when it was held, or the
// path resolved; the path as given where it cannot be.
std::string SystemFolderName(const std::string& folder);
// The folder open at fd as the system names it now (ending in "/"); `named` where it cannot say.
std::string FolderNameOf(int fd, const std::string& named);

}  // namespace corvane
