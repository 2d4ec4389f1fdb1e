#pragma once
// The bytes of a journal file that its programs lock, open-file-description locks of one byte
// each: the writer's, held by the program that writes the journal for as long as it runs (its
// journal is not hot while it is held), and the recovery's, held by the one program that rolls it
// back at a time. Nobody takes the writer's byte to look: whether it is held is only tested.
#include <sys/types.h>

#include <chrono>

namespace corvane {

inline constexpr off_t kJournalWriterByte = 0;
inline constexpr off_t kJournalRecoveryByte = 1;

// Whether another open holds the byte (a lock that cannot be tested counts as held).
bool OtherHolds(int fd, off_t byte);
// Takes the byte, not waiting; false with errno when another open holds it.
bool LockByte(int fd, off_t byte);
// Takes the byte, trying again for up to `wait` while another open holds it (a start elsewhere
// that holds it for the moment of its look at the journal); false with errno.
bool LockByteWithin(int fd, off_t byte, std::chrono::milliseconds wait);
void UnlockByte(int fd, off_t byte);

}  // namespace corvane
