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

// What the folder's last look saw (the cheap look or the listing, whichever came last): the folder,
// its change time, and the journals with a live writer in it, each with its stamp (and open, to
// read its file marks). Between two such looks (WrittenBetween), a running program's commit wrote
// one of the files a read took from the folder where a journal's stamp counted a commit, or showed
// one under way, whose file mark names one of them. Where the folder's change time moved (a journal
// made or removed: by a program that made its journal, committed and ended meanwhile, by a
// rollback, or by the look after the read itself, which removed the journal of a program killed
// once it had committed), a journal alive at the first look is not alive at the second (its
// program ended or stopped), or a writer keeps no marks (an earlier version), what was written
// cannot be told. Every removal of a journal leaves its folder's change time later than the
// journal's own (folder_time.h), so a journal made and removed between two looks moves it, however
// coarsely a file server stamps it.
struct FolderStamp {
    struct Live {
        dev_t dev = 0;
        ino_t ino = 0;
        JournalStamp stamp;
        std::shared_ptr<Descriptor> fd;
        bool operator<(const Live& o) const { return dev != o.dev ? dev < o.dev : ino < o.ino; }
    };
    bool known = false;
    dev_t dev = 0;
    ino_t ino = 0;
    struct timespec changed {};
    std::vector<Live> live;  // in order of device and inode
};
FolderStamp StampOf(const std::string& folder);

struct Between {
    enum class Kind {
        Unwritten,  // no running program's commit wrote the files between the two looks
        Written,    // a commit wrote one of them (or its name's mark is shared with one it wrote)
        Unknown,    // it cannot be told (above)
    };
    Kind kind = Kind::Unwritten;
};
// What happened between two looks over one folder to the files of it named `names` (plain names).
Between WrittenBetween(const FolderStamp& before, const FolderStamp& later, const std::vector<std::string>& names);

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
// The commits under way at the folder's last look that write one of `files`, in that folder (by
// its file marks; where its writer keeps none, by its record: all of them where that cannot be read
// yet).
std::vector<CommitUnderWay> CommitsUnderWay(const std::string& folder, const std::vector<std::string>& files);

void SetChangeMargin(std::chrono::nanoseconds margin);
uint64_t Listings();

}  // namespace corvane::recovery
