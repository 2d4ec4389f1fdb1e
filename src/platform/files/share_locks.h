#pragma once
// Sharing clauses between programs, kept with open-file-description locks on reserved bytes
// far beyond any data:
//
//   base + 0  held (shared) by every open with read access
//   base + 1  held (shared) by every open that denies writing to others
//   base + 2  held (shared) by every open that denies reading to others
//   base + 3  held (shared) by every open with write access
//   base + 4  the gate: taken exclusively while one open checks and takes its bytes
//
// An open may proceed when no other program's open denies what it asks and it denies nothing
// that another program's open has. The check and the taking of the bytes happen under the
// gate, so two programs cannot both pass the check before either holds its bytes. A program
// that may only read the file (its descriptor is read-only, so it cannot lock exclusively)
// takes the gate shared, takes its bytes first and then checks, giving them back and refusing
// on a conflict: against an exclusive holder the gate keeps the two apart, and between two
// such programs each sees the other's bytes, so a race ends in a refusal. (The order
// of the bytes makes the bytes that the common opens test adjacent, so that one test covers
// them.)
//
// A program keeps one lock descriptor per open file (device and inode) carrying the union of
// its own opens, and tests through it: locks of one open file description never conflict with
// each other, so a program's second open of a file it already holds is never refused by its
// first, while every other program sees the union.
#include <sys/stat.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "platform/files/record_file.h"
#include "platform/files/shared_file.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {

// What one open has and denies.
struct ShareClaim {
    bool read = false;
    bool write = false;
    bool deny_read = false;
    bool deny_write = false;
};

ShareClaim ClaimFor(Access access, Share share);

// The refusal (error 70, "Permission denied") of an open that met another program's hold and
// waited for it as long as it might: told apart from the other refusals (a lock call the system
// refuses, a file this program may not write) by files kept together (taken_together.h).
class HeldByAnotherProgram : public RuntimeError {
public:
    HeldByAnotherProgram();
};

// First reserved byte; record data never reaches it.
inline constexpr off_t kShareLockBase = static_cast<off_t>(1) << 62;


// Opens (or reuses this program's lock descriptor of) the file at path, which the caller has
// resolved (st: its stat, or nullptr when it does not exist), checks the claim against every
// other program under the gate and takes it. A read open of a missing file is error 53, a
// missing folder error 76; an open with write access creates the file. A conflict with
// another program is tried again, often, until `wait` is over (kHeldFileWait: another
// program's save holds the file for the moment of its commit), then error 70; only another
// program's hold waits (this program's own opens never conflict), and every other failure (a
// file this program may not write opened for writing, a lock call the system refuses) is
// raised at once.
SharedFile* AcquireShared(const std::string& path, const struct stat* st, Access access, Share share,
                          std::chrono::milliseconds wait);

// The same for a file the caller opened itself (fd, read/write or read-only, with st its
// fstat), where the name must not be looked up again: the descriptor becomes this program's
// lock descriptor of the file, or is closed when the program has one already. On a refusal
// the descriptor is closed too. It never waits: the recovery that uses it looks again itself.
SharedFile* AcquireSharedDescriptor(int fd, const struct stat& st, Access access, Share share);

// Another open of a file this program has open already (a lock descriptor AcquireShared
// returned): the claim is checked and taken (with its wait) as by AcquireShared, without
// opening anything.
SharedFile* AcquireSharedAgain(SharedFile* file, Access access, Share share, std::chrono::milliseconds wait);

// Gives back one open's claim; the lock descriptor closes with this program's last open of
// the file.
void ReleaseShared(SharedFile* file, Access access, Share share);

// The descriptor to read and write through (opened read/write unless only reading was
// possible).
int SharedFileDescriptor(const SharedFile* file);

// The pages of the file that this program keeps while one of its opens denies writing to
// others (made at the first call), or nullptr when no open of this program denies it: then
// another program may write the file, and every read goes to the disk.
PageCache* CachedPagesOf(SharedFile* file);

// An advisory exclusive lock of one byte below kShareLockBase, taken through this program's
// lock descriptor of the file (which must be open for writing): false when another program
// holds that byte; this program's opens of the file share it, and a byte it holds already is
// not locked again. It lasts until UnlockByte, or until no open of this program denies
// writing to others any more (nor then can another program's writes be kept out by it).
bool TryLockByte(SharedFile* file, off_t offset);
void UnlockByte(SharedFile* file, off_t offset);
// Whether the running unit of work keeps the file's writes until its commit (journal.h).
bool WritesKeptUntilCommit(const SharedFile* file);

}  // namespace corvane
