#include "common/ledger/journal_lock.h"

#include <sys/types.h>

#include <thread>

#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace {
// Far beyond any journal record, and below the sharing-mode bytes of the record files.
constexpr int64_t kLockOffset = int64_t(1) << 61;
}  // namespace

JournalLock::JournalLock(RecordFile& journal, std::chrono::milliseconds wait) : journal_(journal) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (!journal_.TryLockByte(kLockOffset)) {
        if (std::chrono::steady_clock::now() >= deadline) Raise(err::PermissionDenied);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

JournalLock::~JournalLock() {
    if (!journal_.WritesKeptUntilCommit()) journal_.UnlockByte(kLockOffset);
}

}  // namespace corvane
