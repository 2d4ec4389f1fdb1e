#pragma once
// What the last look over a folder for the journals of programs gone saw, so that the next look
// over a folder where nothing changed costs a stat of the folder and a lock test of each journal
// whose writer was alive then (LookBeforeReading): a new journal changes the folder's change
// time; a journal whose writer died since (a program kept its cleared journal between units, and
// was killed in the middle of its next commit) leaves the folder as it was, and is told by its
// writer byte, which no program holds any more. The same lock test reads the journal's stamp
// (journal_stamp.h): how many commits its running writer has made, and whether one is under way,
// so that a read that overlapped another running program's commit is told from one that did not.
//
// A look is trusted only where it can tell every change after it:
// - the folder is the same folder (device and inode) with the same change time, to the
//   nanosecond;
// - its listing was made at least kFolderChangeMargin after the first look that saw that change
//   time, by this workstation's own monotonic clock: a change in the same tick of the folder's
//   time stamp as a look leaves the time as it was (the racily clean index of git), and a file
//   server's clock need not agree with this workstation's, so the margin is measured from when
//   this workstation first saw the time, never against the time itself; a folder seen changed is
//   listed again at each look until then;
// - every journal then in it had a live writer, was this program's own, or stayed (it waits or
//   was refused: a journal of a program gone that the look could not deal with).
#include <sys/types.h>
#include <time.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/file_calls.h"
#include "platform/files/journal_files/journal_stamp.h"
#include "platform/files/journal_recovery.h"

namespace corvane::recovery {

inline constexpr std::chrono::nanoseconds kFolderChangeMargin = std::chrono::seconds(3);

// Whether the folder may hold a hot journal that its last remembered look did not deal with: it
// was never looked at, the look was not trusted, the folder changed since, or a journal's writer
// has let go of its byte (or the system would not say whether it had); or whether a journal that
// stayed at that look (it waits, or was refused) is one that `matters`. Where not, the stamps of
// the journals with a live writer are kept as this look found them (StampOf).
bool FolderMayHaveChanged(const std::string& folder, const std::function<bool(const JournalOutcome&)>& matters);

// Remembers the folder as it is now, after a look over it that dealt with every hot journal it
// could; `stays` are the journals of the folder that the look left as they are. Lists the
// folder and opens each journal in it whose writer is alive, to test that writer's byte and stamp
// at the next look.
void RememberFolder(const std::string& folder, const std::vector<JournalOutcome>& stays);

// What the folder's last look saw (the cheap look or the listing, whichever came last): the folder
// and the journals with a live writer in it, each with its stamp. Every journal alive at one look
// alive still at a later one, and nothing undone by the later look, no journal over the folder's
// files went hot between them but one made, killed and rolled back by another program again in
// between; and with every stamp the same and no commit under way at either, no running program
// wrote its files between them. The folder's change time is left out: a read may make a file of
// its own in the folder (an open for writing makes a missing file), which is no journal.
struct FolderStamp {
    struct Live {
        dev_t dev = 0;
        ino_t ino = 0;
        JournalStamp stamp;
        bool operator<(const Live& o) const { return dev != o.dev ? dev < o.dev : ino < o.ino; }
    };
    bool known = false;
    dev_t dev = 0;
    ino_t ino = 0;
    std::vector<Live> live;  // in order of device and inode
    // Whether `later` is of the same folder and every journal alive here is alive there.
    bool AliveStillAt(const FolderStamp& later) const;
    // Whether, besides, no running program's commit may have written in the folder between the
    // two: each stamp of a journal here the same there and neither under way, and a journal made
    // since with no commit made yet. A writer of an earlier version, which stamps nothing, is
    // asked only to be alive still, as before stamps were kept.
    bool UnwrittenUntil(const FolderStamp& later) const;
};
FolderStamp StampOf(const std::string& folder);

// A running program's commit under way over files that a read reads, as the folder's last look
// found it: its journal (open, to test its stamp again), what the unit is as the clerk knows it
// ("" where its record could not be read yet) and the files of the read it names (all of them,
// where its record could not be read: it may name any).
struct CommitUnderWay {
    std::shared_ptr<Descriptor> fd;
    JournalStamp stamp;
    std::string journal;
    std::string what;
    std::vector<std::string> named;
    // Whether it has ended since (or another began): its stamp moved, or its writer is gone.
    bool Over() const;
};
// The commits under way at the folder's last look that name one of `files` (paths as the data
// folder names them; matched without regard to case).
std::vector<CommitUnderWay> CommitsUnderWay(const std::string& folder, const std::vector<std::string>& files);

void SetChangeMargin(std::chrono::nanoseconds margin);
// For the tests: folders' change times as a file server would give them (its clock coarse, or
// behind this workstation's); none: as the file system gives them.
void FolderTimeAsServed(std::function<struct timespec(const struct timespec&)> served);
uint64_t Listings();

}  // namespace corvane::recovery
