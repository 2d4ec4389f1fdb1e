#pragma once
// A seam in the file layer for the fault tests: every system call that changes a file (a write,
// a cut, a sync, a reservation of room, a deletion or a rename) first asks CheckWriteFault(),
// which counts it. When the count reaches the armed number, that one call fails as the disk
// would (with the armed errno), or every call fails from that one on, as on a share that is gone,
// or the process is killed on the spot (SIGKILL), as a power loss
// or a killed window would stop it, or is sent SIGTERM, as a session that ends would, and the
// call goes on, or is stopped there (SIGSTOP), as a machine frozen for a snapshot or a backup
// copy taken at that moment would find it, and the call goes on once it is continued. And the
// next read of a file can be made to fail as a failing disk or a network
// share gone stale would (ArmReadFault). Nothing is armed in normal use.
//
// A test arms it in its own process (ArmWriteFault, and ArmSecondWriteFault for a second point
// of the same count), or for a program it starts, through the environment:
// CORVANE_WRITE_FAULT="N:kill", "N:term" (SIGTERM), "N:stop" (SIGSTOP), "N:fail" (EIO),
// "N:fail:ERRNO", "N:gone" or "N:gone:ERRNO" (EIO, or ERRNO, from the N-th call on), or two of
// them separated by a comma ("12:fail,15:gone"), counted from the start of that program. A path
// has as many points as it makes write calls: a test arms 1, 2, ... until the work ends without
// meeting the fault.
#include <cstdint>

namespace corvane {

enum class WriteFaultAction { None, Fail, Gone, Kill, Terminate, Stop };

// The n-th write call from now (1 = the next one) fails with `error` (Gone: and every call after
// it), or kills the process, or sends it SIGTERM, or stops it. A second point armed before goes.
void ArmWriteFault(int64_t n, WriteFaultAction action, int error = 5 /* EIO */);
// A second point, the n-th write call of the same count (from the last ArmWriteFault): a call
// fails, say, and the share is gone a few calls later.
void ArmSecondWriteFault(int64_t n, WriteFaultAction action, int error = 5 /* EIO */);
// Nothing armed any more; the count goes on.
void DisarmWriteFault();
// Write calls counted since the last ArmWriteFault or ResetWriteCalls.
int64_t WriteCalls();
void ResetWriteCalls();

// The next read of a file (ReadFully) fails with `error`; 0 disarms it.
void ArmReadFault(int error);
// Called by the file layer right before each read: 0 to go on, or the errno the read must fail
// with (once).
int CheckReadFault();

// Called by the file layer right before each system call that changes a file: 0 to go on, or
// the errno the call must fail with (the caller fails as if the system had said so). An armed
// kill does not return.
int CheckWriteFault();

}  // namespace corvane
