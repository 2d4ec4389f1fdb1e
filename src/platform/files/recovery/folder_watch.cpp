#include "platform/files/recovery/folder_watch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>
#include <mutex>

#include "platform/files/file_calls.h"
#include "platform/files/folder_paths.h"
#include "platform/files/journal_files/journal_file.h"
#include "platform/files/journal_files/journal_locks.h"
#include "platform/files/journal_files/own_journals.h"

namespace corvane::recovery {
namespace {

// Folders remembered at the most: a program reads a data folder and its ledger folder; beyond
// this (a test process over many folders) every look is forgotten and made afresh.
constexpr size_t kFoldersRemembered = 32;

struct Look {
    bool trusted = false;
    dev_t dev = 0;
    ino_t ino = 0;
    struct timespec changed {};
    // The journals whose writer was alive, open to test that writer's byte, and which files they
    // are.
    std::vector<std::shared_ptr<Descriptor>> live;
    std::vector<std::pair<dev_t, ino_t>> live_files;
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

// The folder's identity and change time, asked of the file system itself: a network share (NFS)
// answers a plain stat from the attributes it cached, for up to a minute, and would not show a
// journal another workstation made meanwhile; a forced one goes to the server (a local disk
// answers it as a plain stat).
struct FolderNow {
    dev_t dev = 0;
    ino_t ino = 0;
    struct timespec changed {};
};
bool StatFolder(int dir, const char* path, FolderNow& now) {
    struct statx st {};
    const int flags = AT_STATX_FORCE_SYNC | (*path ? 0 : AT_EMPTY_PATH);
    if (::statx(dir, path, flags, STATX_INO | STATX_CTIME, &st) != 0) return false;
    now.dev = makedev(st.stx_dev_major, st.stx_dev_minor);
    now.ino = st.stx_ino;
    now.changed = {static_cast<time_t>(st.stx_ctime.tv_sec), static_cast<long>(st.stx_ctime.tv_nsec)};
    return true;
}

struct timespec Now() {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

std::chrono::nanoseconds Between(const struct timespec& from, const struct timespec& to) {
    return std::chrono::seconds(to.tv_sec - from.tv_sec) + std::chrono::nanoseconds(to.tv_nsec - from.tv_nsec);
}

bool Stays(const std::vector<JournalOutcome>& stays, const std::string& path) {
    return std::any_of(stays.begin(), stays.end(), [&](const JournalOutcome& o) { return o.journal == path; });
}

// The folder listed: whether every journal in it is one that cannot be hot without the folder
// changing or a writer's byte being let go (its writer alive, this program's own, or one the look
// left as it is), and the journals with a live writer, open.
bool ListJournals(int dir, const std::string& folder, const std::vector<JournalOutcome>& stays,
                  std::vector<std::shared_ptr<Descriptor>>& live, std::vector<std::pair<dev_t, ino_t>>& files) {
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
        if (OtherHolds(fd->get(), kJournalWriterByte)) {
            live.push_back(std::move(fd));
            files.emplace_back(st.st_dev, st.st_ino);
            continue;
        }
        // Its writer gone: one the look left as it is, or one that came or went hot since.
        all_known = all_known && Stays(stays, path);
    }
    ::closedir(d);
    return all_known;
}

}  // namespace

bool FolderMayHaveChanged(const std::string& folder, const std::function<bool(const JournalOutcome&)>& matters) {
    Watch& w = TheWatch();
    std::lock_guard<std::mutex> lock(w.mutex);
    const auto it = w.looks.find(folder.empty() || folder.back() != '/' ? WithSlash(folder) : folder);
    if (it == w.looks.end() || !it->second.trusted) return true;
    const Look& look = it->second;
    FolderNow now;
    if (!StatFolder(AT_FDCWD, it->first.c_str(), now) || now.dev != look.dev || now.ino != look.ino ||
        !Same(now.changed, look.changed))
        return true;
    if (std::any_of(look.live.begin(), look.live.end(),
                    [](const std::shared_ptr<Descriptor>& fd) { return !OtherHolds(fd->get(), kJournalWriterByte); }))
        return true;
    return std::any_of(look.stays.begin(), look.stays.end(), matters);
}

void RememberFolder(const std::string& folder_in, const std::vector<JournalOutcome>& stays) {
    const std::string folder = WithSlash(folder_in);
    Look look;
    look.stays = stays;
    // The folder's time taken before its listing: a journal made after it changes that time.
    const struct timespec looked = Now();
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    FolderNow now;
    if (dir.get() >= 0 && StatFolder(dir.get(), "", now)) {
        look.dev = now.dev;
        look.ino = now.ino;
        look.changed = now.changed;
        look.trusted = ListJournals(dir.get(), folder, stays, look.live, look.live_files);
        std::sort(look.live_files.begin(), look.live_files.end());
    }
    Watch& w = TheWatch();
    std::lock_guard<std::mutex> lock(w.mutex);
    ++w.listings;
    if (look.trusted && Between(look.changed, looked) < w.margin) look.trusted = false;
    if (w.looks.size() >= kFoldersRemembered && !w.looks.count(folder)) w.looks.clear();
    w.looks[folder] = std::move(look);
}

bool FolderStamp::AliveStillAt(const FolderStamp& later) const {
    return known == later.known && dev == later.dev && ino == later.ino &&
           std::includes(later.live.begin(), later.live.end(), live.begin(), live.end());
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
    stamp.live = look.live_files;
    return stamp;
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
