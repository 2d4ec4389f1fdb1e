/*
 * Keeps the period close's audit trail file claimed for the whole run, from construction to
 * Release. Lot lines are built with page headings and form feeds, held in memory, and written in
 * large blocks. The expected order is Create, then WriteLot for each lot, then an optional
 * WritePageBreak and Flush before printing, then Release.
 */
#include "periodclose_core/close/audit_trail.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/held_folders.h"
#include "platform/files/record_file.h"
#include "platform/files/share_locks.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace {

constexpr const char* kCrLf = "\r\n";
// Lines kept before they are written: a run of the trail's lines in one write, not one a lot.
constexpr size_t kKeptBytes = 64 * 1024;

// The heading ends six CR LF pairs, but WriteLot counts it as 5 lines of the page.
std::string Heading() {
    std::string h = kCrLf;
    h += "      B I L L I N G   P E R I O D   F O R W A R D   B A L A N C E";
    h += kCrLf;
    h += kCrLf;
    h += kCrLf;
    h += std::string(79, '-') + kCrLf;
    h += kCrLf;
    return h;
}

}  // namespace

// The file is stat'ed before the claim so that Release can tell whether this run created an empty
// file.
AuditTrail::AuditTrail(const std::string& folder) : path_(DataFile(folder, kAuditTrailFile)) {
    struct stat st {};
    existed_ = StatPath(path_, st) == 0;
    claim_ = AcquireShared(path_, existed_ ? &st : nullptr, Access::ReadWrite, Share::LockReadWrite, kHeldFileWait);
    fd_ = OpenPath(path_, O_RDWR | O_CREAT | O_CLOEXEC);
    if (fd_ < 0) {
        ReleaseShared(claim_, Access::ReadWrite, Share::LockReadWrite);
        claim_ = nullptr;
        Raise(75);
    }
}

AuditTrail::~AuditTrail() { Release(); }

void AuditTrail::Create() {
    kept_.clear();
    if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0) Raise(75);
    created_ = true;
    counter_ = 0;
}

void AuditTrail::Write(const std::string& text) {
    kept_ += text;
    if (kept_.size() >= kKeptBytes) Flush();
}

void AuditTrail::Flush() {
    std::string text;
    // Swapping first leaves kept_ empty even if a write raises, so those bytes are not written
    // again by a later Flush.
    text.swap(kept_);
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
        // Partial writes advance done. An interrupted write is retried, and a zero or failed write
        // raises 61.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) Raise(61);
        done += static_cast<size_t>(n);
    }
}

void AuditTrail::WriteLot(const std::string& lot_id, const std::string& start, const std::string& end) {
    std::string text;
    // Worked count: after the heading counter_ is 5, and each lot adds 1. The 51st lot brings it
    // to 56, so the 52nd call emits a form feed, a new heading and counter_ 5 again, which gives
    // 51 lots a page.
    if (counter_ > 55) {
        text += "\f";
        text += kCrLf;
        counter_ = 0;
    }
    if (counter_ == 0) {
        text += Heading();
        counter_ = 5;
    }
    text += "LOT " + lot_id + " FORWARD BALANCED FOR PERIOD " + start + " through " + end + kCrLf;
    ++counter_;
    Write(text);
}

void AuditTrail::WritePageBreak() { Write(std::string("\f") + kCrLf); }

void AuditTrail::Release() {
    if (fd_ >= 0) {
        try {
            Flush();
        } catch (const RuntimeError&) {
        }
        ::close(fd_);
        fd_ = -1;
        struct stat st {};
        // Removal is only for a file that did not exist before, was never emptied by Create, and
        // is still zero bytes long.
        if (!existed_ && !created_ && StatPath(path_, st) == 0 && st.st_size == 0) UnlinkPath(path_);
    }
    if (claim_) {
        ReleaseShared(claim_, Access::ReadWrite, Share::LockReadWrite);
        claim_ = nullptr;
    }
}

}  // namespace corvane
