#pragma once
// The bytes of a journal file that its programs lock, open-file-description locks of one byte
// each: the writer's, held by the program that writes the journal for as long as it runs (its
// journal is not hot while it is held), and the recovery's, held by the one program that rolls it
// back at a time. Nobody takes the writer's byte to look: whether it is held is only tested
// (OtherHolds, file_calls.h, as the bytes are taken and let go). The writer's stamp lies from byte
// 2 on (journal_stamp.h).
#include <sys/types.h>

#include "platform/files/file_calls.h"

namespace corvane {

inline constexpr off_t kJournalWriterByte = 0;
inline constexpr off_t kJournalRecoveryByte = 1;

}  // namespace corvane
