#include "platform/files/recovery/folder_watch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/files/held_folders.h"
#include "platform/files/file_calls.h"
#include "platform/files/folder_paths.h"
#include "platform/files/journal_files/folder_time.h"
#include "platform/files/journal_files/journal_file.h"
#include "platform/files/journal_files/journal_locks.h"
#include "platform/files/journal_files/journal_read.h"
#include "platform/files/journal_files/own_journals.h"
#include "platform/files/journal_layout.h"
#include "platform/runtime/runtime_error.h"

namespace corvane::recovery {
namespace {

// Folders remembered at the most: a program reads a data folder and its ledger folder; beyond
// this (a test process over many folders) every look is forgotten and made afresh.
constexpr size_t kFoldersRemembered = 32;

// A journal whose writer was alive at a look: open, to test that writer's byte and stamp again.
struct LiveJournal {
    std::shared_ptr<Descriptor> fd;
    std::string path;
    FolderStamp::Live seen;
};

struct Look {
    bool trusted = false;
    dev_t dev = 0;
    ino_t ino = 0;
    struct timespec changed {};
    // When this workstation first saw the folder at that change time (its monotonic clock).
    std::chrono::steady_clock::time_point first_seen{};
    std::vector<LiveJournal> live;  // in order of device and inode
    std::vector<JournalOutcome> stays;
};

struct Watch {
    std::mutex mutex;
    std::map<std::string, Look> looks;
    std::chrono::nanoseconds margin = kFolderChangeMargin;
    uint64_t listings = 0;
};

Watch& TheWatch() {
    static Watch* watch = new Watch;  // lives to the end: a look may come from an exit path
    return *watch;
}

bool Same(const struct timespec& a, const struct timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// The folder's identity and change time, asked of the file system itself (ChangeTimeOf).
struct FolderNow {
    dev_t dev = 0;
    ino_t ino = 0;
    struct timespec changed {};
};

bool StatFolder(int dir, const char* path, FolderNow& now) {
    const std::optional<struct timespec> changed = ChangeTimeOf(dir, &now.dev, &now.ino, path);
    if (!changed) return false;
    now.changed = *changed;
    return true;
}

bool Stays(const std::vector<JournalOutcome>& stays, const std::string& path) {
    return std::any_of(stays.begin(), stays.end(), [&](const JournalOutcome& o) { return o.journal == path; });
}

// The folder listed: whether every journal in it is one that cannot be hot without the folder
// changing or a writer's byte being let go (its writer alive, this program's own, or one the look
// left as it is), and the journals with a live writer, open, with their stamps.
bool ListJournals(int dir, const std::string& folder, const std::vector<JournalOutcome>& stays,
                  std::vector<LiveJournal>& live) {
    const int listing = ::dup(dir);
    if (listing < 0) return false;
    DIR* d = ::fdopendir(listing);
    if (!d) {
        ::close(listing);
        return false;
    }
    bool all_known = true;
    while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (!IsJournalName(name)) continue;
        const std::string path = folder + name;
        auto fd = std::make_shared<Descriptor>(
            ::openat(dir, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
        struct stat st {};
        if (fd->get() < 0 || ::fstat(fd->get(), &st) != 0 || !S_ISREG(st.st_mode)) {
            all_known = all_known && Stays(stays, path);
            continue;
        }
        if (IsOwnJournal(st)) continue;
        const JournalStamp stamp = ReadJournalStamp(fd->get());
        if (stamp.writer == JournalStamp::Writer::Stamped || stamp.writer == JournalStamp::Writer::Unstamped) {
            live.push_back({fd, path, {st.st_dev, st.st_ino, stamp, fd}});
            continue;
        }
        // Its writer gone (or not to be told): one the look left as it is, or one that came or
        // went hot since.
        all_known = all_known && Stays(stays, path);
    }
    ::closedir(d);
    std::sort(live.begin(), live.end(), [](const LiveJournal& a, const LiveJournal& b) { return a.seen < b.seen; });
    return all_known;
}

std::string Upper(std::string name) {
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// The record of a journal's commit under way, read back: none where it cannot be read yet.
std::optional<JournalContents> CommitRecord(const CommitUnderWay& commit) {
    try {
        ReadJournal read = ReadBack(commit.fd->get());
        if (read.kind == ReadJournal::Kind::Unit) return std::move(read.contents);
    } catch (const RuntimeError&) {
    }
    return std::nullopt;
}

// What a journal's commit under way names of the files read (names in upper case, as
// `read_names` holds them), by its record: every one of them where it cannot be read yet.
void NamedByCommit(CommitUnderWay& commit, const std::optional<JournalContents>& record,
                   const std::vector<std::string>& read_names, const std::vector<std::string>& read_paths) {
    if (!record) {
        commit.named = read_paths;
        return;
    }
    for (const JournalEntry& e : record->files) {
        if (e.new_length == -1) continue;  // a note of a file its holds made: not written by the commit
        const std::string name = Upper(e.name);
        for (size_t i = 0; i < read_names.size(); ++i)
            if (read_names[i] == name) commit.named.push_back(read_paths[i]);
    }
}

}  // namespace

bool FolderMayHaveChanged(const std::string& folder, const std::function<bool(const JournalOutcome&)>& matters) {
    Watch& w = TheWatch();
    std::lock_guard<std::mutex> lock(w.mutex);
    const auto it = w.looks.find(folder.empty() || folder.back() != '/' ? WithSlash(folder) : folder);
    if (it == w.looks.end() || !it->second.trusted) return true;
    Look& look = it->second;
    FolderNow now;
    const FolderPlace place = PlaceOf(it->first);
    if (!StatFolder(place.dir, place.name.c_str(), now) || now.dev != look.dev || now.ino != look.ino ||
        !Same(now.changed, look.changed))
        return true;
    for (LiveJournal& j : look.live) {
        j.seen.stamp = ReadJournalStamp(j.fd->get());
        if (j.seen.stamp.writer != JournalStamp::Writer::Stamped &&
            j.seen.stamp.writer != JournalStamp::Writer::Unstamped)
            return true;
    }
    return std::any_of(look.stays.begin(), look.stays.end(), matters);
}

void RememberFolder(const std::string& folder_in, const std::vector<JournalOutcome>& stays) {
    const std::string folder = WithSlash(folder_in);
    Look look;
    look.stays = stays;
    // The time taken before the listing: the listing sees every change made up to it.
    const auto listed = std::chrono::steady_clock::now();
    Descriptor dir(OpenFolderAt(folder));
    FolderNow now;
    if (dir.get() >= 0 && StatFolder(dir.get(), "", now)) {
        look.dev = now.dev;
        look.ino = now.ino;
        look.changed = now.changed;
        look.first_seen = listed;
        look.trusted = ListJournals(dir.get(), folder, stays, look.live);
    }
    Watch& w = TheWatch();
    std::lock_guard<std::mutex> lock(w.mutex);
    ++w.listings;
    // A change time seen before keeps the moment it was first seen: the look is trusted once a
    // listing is made kFolderChangeMargin after it, whatever the file server's clock says.
    if (const auto it = w.looks.find(folder); it != w.looks.end() && it->second.dev == look.dev &&
                                              it->second.ino == look.ino && Same(it->second.changed, look.changed))
        look.first_seen = std::min(look.first_seen, it->second.first_seen);
    if (look.trusted && listed - look.first_seen < w.margin) look.trusted = false;
    if (w.looks.size() >= kFoldersRemembered && !w.looks.count(folder)) w.looks.clear();
    w.looks[folder] = std::move(look);
}

Between WrittenBetween(const FolderStamp& before, const FolderStamp& later, const std::vector<std::string>& names) {
    const Between unknown{Between::Kind::Unknown};
    if (!before.known || !later.known || before.dev != later.dev || before.ino != later.ino) return unknown;
    // A file this program made or removed there itself (a work file its read writes, its own
    // journal) is no other program's journal come and gone.
    if (!Same(before.changed, later.changed) && !OnlyOwnChanges(later.dev, later.ino, before.changed, later.changed))
        return unknown;
    for (const FolderStamp::Live& j : before.live)
        if (!std::binary_search(later.live.begin(), later.live.end(), j)) return unknown;
    Between between;
    for (const FolderStamp::Live& l : later.live) {
        // A writer of an earlier version, which stamps nothing, is asked only to be alive still.
        if (l.stamp.writer != JournalStamp::Writer::Stamped) continue;
        const auto here = std::lower_bound(before.live.begin(), before.live.end(), l);
        const bool seen_here = here != before.live.end() && here->dev == l.dev && here->ino == l.ino;
        // The first of the writer's commits that may have written while the files were read: the
        // one under way at the look before, or the next; a journal made since, its first.
        uint32_t first = 1;
        if (seen_here) {
            if (here->stamp.writer != JournalStamp::Writer::Stamped) continue;
            if (here->stamp == l.stamp && !l.stamp.committing) continue;
            first = here->stamp.committing ? here->stamp.commits : (here->stamp.commits + 1) % kStampedCommits;
        } else if (l.stamp.commits == 0 && !l.stamp.committing) {
            continue;
        }
        if (!l.fd || !KeepsFileMarks(l.fd->get())) return unknown;
        for (const std::string& name : names) {
            std::optional<uint32_t> mark;
            if (!ReadFileMark(l.fd->get(), FileMarkSlot(name), mark)) return unknown;
            if (mark && MarkFrom(*mark, first)) between.kind = Between::Kind::Written;
        }
    }
    return between;
}

FolderStamp StampOf(const std::string& folder) {
    Watch& w = TheWatch();
    std::lock_guard<std::mutex> lock(w.mutex);
    const auto it = w.looks.find(WithSlash(folder));
    FolderStamp stamp;
    if (it == w.looks.end() || it->second.dev == 0) return stamp;
    const Look& look = it->second;
    stamp.known = true;
    stamp.dev = look.dev;
    stamp.ino = look.ino;
    stamp.changed = look.changed;
    for (const LiveJournal& j : look.live) stamp.live.push_back(j.seen);
    return stamp;
}

bool CommitUnderWay::Over() const {
    const JournalStamp now = ReadJournalStamp(fd->get());
    return now.writer != JournalStamp::Writer::Stamped || now.commits != stamp.commits || !now.committing;
}

std::vector<CommitUnderWay> CommitsUnderWay(const std::string& folder_in, const std::vector<std::string>& files) {
    const std::string folder = WithSlash(folder_in);
    std::vector<CommitUnderWay> commits;
    {
        Watch& w = TheWatch();
        std::lock_guard<std::mutex> lock(w.mutex);
        const auto it = w.looks.find(folder);
        if (it == w.looks.end()) return commits;
        for (const LiveJournal& j : it->second.live)
            if (j.seen.stamp.writer == JournalStamp::Writer::Stamped && j.seen.stamp.committing)
                commits.push_back({j.fd, j.seen.stamp, j.path, "", {}});
    }
    if (commits.empty()) return commits;
    // The files of the read in this folder, by their names.
    std::vector<std::string> names, paths;
    for (const std::string& f : files)
        if (FolderOf(f) == folder) {
            names.push_back(Upper(NameOf(f)));
            paths.push_back(f);
        }
    for (CommitUnderWay& c : commits) {
        // Its marks say which files it writes, from before its first record is written; a writer
        // that keeps none, its record.
        const bool marks = KeepsFileMarks(c.fd->get());
        for (size_t i = 0; marks && i < names.size(); ++i) {
            std::optional<uint32_t> mark;
            if (!ReadFileMark(c.fd->get(), FileMarkSlot(names[i]), mark) || (mark && *mark == c.stamp.commits))
                c.named.push_back(paths[i]);
        }
        if (marks && c.named.empty()) continue;
        // What it is, as the clerk knows it, where its record can be read already.
        const std::optional<JournalContents> record = CommitRecord(c);
        if (record) c.what = ShownJournalText(record->what);
        if (!marks) NamedByCommit(c, record, names, paths);
    }
    std::erase_if(commits, [](const CommitUnderWay& c) { return c.named.empty(); });
    return commits;
}

void SetChangeMargin(std::chrono::nanoseconds margin) {
    Watch& w = TheWatch();
    std::lock_guard<std::mutex> lock(w.mutex);
    w.margin = margin;
}

uint64_t Listings() {
    Watch& w = TheWatch();
    std::lock_guard<std::mutex> lock(w.mutex);
    return w.listings;
}

}  // namespace corvane::recovery
