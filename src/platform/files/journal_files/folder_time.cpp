#include "platform/files/journal_files/folder_time.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/files/held_folders.h"

namespace corvane {
namespace {

std::function<struct timespec(const struct timespec&)>& Served() {
    static auto* served = new std::function<struct timespec(const struct timespec&)>;
    return *served;
}

bool Later(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

bool Same(const struct timespec& a, const struct timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// This program's own changes of its folders, the latest last.
struct Change {
    dev_t dev;
    ino_t ino;
    struct timespec before, after;
};
constexpr size_t kChangesKept = 64;

std::mutex& ChangesMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}
std::deque<Change>& Changes() {
    static auto* changes = new std::deque<Change>;
    return *changes;
}

}  // namespace

std::optional<struct timespec> ChangeTimeOf(int fd, dev_t* dev, ino_t* ino, const char* path) {
    struct statx st {};
    const int flags = AT_STATX_FORCE_SYNC | (*path ? 0 : AT_EMPTY_PATH);
    if (::statx(fd, path, flags, STATX_INO | STATX_CTIME, &st) != 0) return std::nullopt;
    if (dev) *dev = makedev(st.stx_dev_major, st.stx_dev_minor);
    if (ino) *ino = st.stx_ino;
    struct timespec changed = {static_cast<time_t>(st.stx_ctime.tv_sec), static_cast<long>(st.stx_ctime.tv_nsec)};
    if (Served()) changed = Served()(changed);
    return changed;
}

namespace {

// Sets the folder's times to now until its change time is later than `journal` (as long as a tick
// of the file server's clock lasts, never more than kFolderTimeWait): the first time at once, then
// after a pause that grows. A folder whose times cannot be set is left as it is.
void MoveFolderTimePast(int dir, const struct timespec& journal) {
    const auto give_up = std::chrono::steady_clock::now() + kFolderTimeWait;
    auto pause = std::chrono::milliseconds(1);
    for (bool first = true;; first = false) {
        const std::optional<struct timespec> folder = ChangeTimeOf(dir);
        if (!folder || Later(*folder, journal) || std::chrono::steady_clock::now() >= give_up) return;
        if (!first) {
            std::this_thread::sleep_for(pause);
            pause = std::min<std::chrono::milliseconds>(pause * 2, std::chrono::milliseconds(100));
        }
        // Its times set to now: its change time is the moment of this call.
        if (::futimens(dir, nullptr) != 0) return;
    }
}

}  // namespace

int UnlinkJournal(int dir, const std::string& name, int fd) {
    // The folder's change time is moved past the journal's while the journal is still there, so
    // that no look finds both the journal gone and the folder's time as it was.
    if (const std::optional<struct timespec> journal = ChangeTimeOf(fd)) MoveFolderTimePast(dir, *journal);
    return ::unlinkat(dir, name.c_str(), 0);
}

OwnFolderChange::OwnFolderChange(const std::string& folder) {
    dir_ = OpenFolderAt(folder);
    if (dir_ >= 0) before_ = ChangeTimeOf(dir_, &dev_, &ino_);
}

OwnFolderChange::OwnFolderChange(int dir) {
    dir_ = ::fcntl(dir, F_DUPFD_CLOEXEC, 0);
    if (dir_ >= 0) before_ = ChangeTimeOf(dir_, &dev_, &ino_);
}

OwnFolderChange::~OwnFolderChange() {
    if (dir_ < 0) return;
    const std::optional<struct timespec> after = ChangeTimeOf(dir_);
    ::close(dir_);
    if (!before_ || !after || Same(*before_, *after)) return;
    const std::lock_guard<std::mutex> lock(ChangesMutex());
    Changes().push_back({dev_, ino_, *before_, *after});
    if (Changes().size() > kChangesKept) Changes().pop_front();
}

bool OnlyOwnChanges(dev_t dev, ino_t ino, const struct timespec& from, const struct timespec& to) {
    struct timespec now = from;
    const std::lock_guard<std::mutex> lock(ChangesMutex());
    for (const Change& c : Changes())
        if (c.dev == dev && c.ino == ino && Same(c.before, now)) now = c.after;
    return Same(now, to);
}

void ChangeTimesAsServed(std::function<struct timespec(const struct timespec&)> served) {
    Served() = std::move(served);
}

}  // namespace corvane
