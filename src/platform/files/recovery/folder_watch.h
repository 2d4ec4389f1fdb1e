#pragma once
// What the last look over a folder for the journals of programs gone saw, so that the next look
// over a folder where nothing changed costs a stat of the folder and a lock test of each journal
// whose writer was alive then (LookBeforeReading): a new journal changes the folder's change
// time; a journal whose writer died since (a program kept its cleared journal between units, and
// was killed in the middle of its next commit) leaves the folder as it was, and is told by its
// writer byte, which no program holds any more.
//
// A look is trusted only where it can tell every change after it:
// - the folder is the same folder (device and inode) with the same change time, to the
//   nanosecond;
// - that time lay at least kFolderChangeMargin before the look: a change in the same tick of the
//   folder's time stamp as the look leaves the time as it was (the racily clean index of git), so
//   a folder changed just before its look is listed again at the next one;
// - every journal then in it had a live writer, was this program's own, or stayed (it waits or
//   was refused: a journal of a program gone that the look could not deal with).
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/journal_recovery.h"

namespace corvane::recovery {

inline constexpr std::chrono::nanoseconds kFolderChangeMargin = std::chrono::seconds(3);

// Whether the folder may hold a hot journal that its last remembered look did not deal with: it
// was never looked at, the look was not trusted, the folder changed since, or a journal's writer
// has let go of its byte; or whether a journal that stayed at that look (it waits, or was
// refused) is one that `matters`.
bool FolderMayHaveChanged(const std::string& folder, const std::function<bool(const JournalOutcome&)>& matters);

// Remembers the folder as it is now, after a look over it that dealt with every hot journal it
// could; `stays` are the journals of the folder that the look left as they are. Lists the
// folder and opens each journal in it whose writer is alive, to test that writer's byte at the
// next look.
void RememberFolder(const std::string& folder, const std::vector<JournalOutcome>& stays);

// What the folder's last remembered look saw: the folder and the journals with a live writer in
// it. Every journal alive at one stamp alive still at a later one, and nothing undone by the
// later look, no journal over the folder's files went hot between them but one made, killed and
// rolled back by another program again in between. A journal made meanwhile whose writer still
// lives changes nothing read: its writer's commit holds its files, which a read's open waits out,
// whole. The folder's change time is left out: a read may make a file of its own in the folder
// (an open for writing makes a missing file), which is no journal.
struct FolderStamp {
    bool known = false;
    dev_t dev = 0;
    ino_t ino = 0;
    std::vector<std::pair<dev_t, ino_t>> live;
    // Whether `later` is of the same folder and every journal alive here is alive there.
    bool AliveStillAt(const FolderStamp& later) const;
};
FolderStamp StampOf(const std::string& folder);

void SetChangeMargin(std::chrono::nanoseconds margin);
uint64_t Listings();

}  // namespace corvane::recovery
