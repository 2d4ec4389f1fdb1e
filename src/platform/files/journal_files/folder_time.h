#pragma once
// A folder's change time as the programs sharing it see it, and the removal of a journal that
// leaves it moved.
//
// A read's look after it finds the folder's change time moved where a journal was made or removed
// since its look before (journal_recovery.h, LookedRead): a program that made its journal, committed
// and removed it while the files were read (the period close makes its journal at its commit and
// removes it as it ends) left no journal to be seen. A file server may stamp coarsely (to the second,
// or two): a journal made and removed within the tick of the change time a look saw would leave the
// time as it was. So whichever program removes a journal (its writer as it ends, or a rollback) first
// moves the folder's change time past the journal's own last change, which is no earlier than its
// making: the folder's times are set to now, and again a moment later while the server's clock is
// still in the same tick (as long as a tick lasts, never more than kFolderTimeWait); only then does
// the journal go. No look that saw the folder before the journal was made then finds it unchanged
// with the journal gone: at every moment of the removal a look finds the journal, or the folder's
// time moved.
#include <sys/types.h>
#include <time.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

inline constexpr std::chrono::seconds kFolderTimeWait{3};

// The change time of the folder (or file) open at fd, asked of the file system itself: a network
// share (NFS) answers a plain stat from the attributes it cached, for up to a minute, and would
// not show a journal another workstation made meanwhile; a forced one goes to the server. With its
// device and inode, where `dev`/`ino` are given. None where the system refuses. `path`, where
// given, is looked up from `fd` (AT_FDCWD: a path of its own), so that a look need not open the
// folder for its stat.
std::optional<struct timespec> ChangeTimeOf(int fd, dev_t* dev = nullptr, ino_t* ino = nullptr,
                                            const char* path = "");

// Moves the change time of the folder open at `dir` past that of the journal `name`, the file open
// at `fd`, and then removes the journal as unlinkat does (0, or -1 with errno).
int UnlinkJournal(int dir, const std::string& name, int fd);

// A file this program makes or removes in a folder, for as long as the object lives: the change of
// the folder's change time it makes is kept (the time before and after it), so that this program's
// own looks do not take it for another program's journal made or removed (OnlyOwnChanges). A change
// another program makes between the two stats is taken for this program's: they are a system call
// apart, and a commit takes longer than that.
class OwnFolderChange {
public:
    explicit OwnFolderChange(const std::string& folder);
    // The same for the folder open at `dir` (the descriptor stays the caller's).
    explicit OwnFolderChange(int dir);
    ~OwnFolderChange();
    OwnFolderChange(const OwnFolderChange&) = delete;
    OwnFolderChange& operator=(const OwnFolderChange&) = delete;

private:
    int dir_ = -1;
    dev_t dev_ = 0;
    ino_t ino_ = 0;
    std::optional<struct timespec> before_;
};
// Whether the folder (its device and inode) came from change time `from` to `to` by this program's
// own changes alone, one after the other (the last few dozen kept).
bool OnlyOwnChanges(dev_t dev, ino_t ino, const struct timespec& from, const struct timespec& to);

// For the tests: change times as a file server would give them (its clock coarse, or behind this
// workstation's); none: as the file system gives them.
void ChangeTimesAsServed(std::function<struct timespec(const struct timespec&)> served);

}  // namespace corvane
