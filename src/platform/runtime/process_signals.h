#pragma once
// Signal dispositions every program (and the test harness) sets before anything else.
#include <signal.h>

#include <chrono>

namespace corvane {

// A write past the process's file size limit raises SIGXFSZ, whose default action ends the
// program at once with no message and whatever was half written. Ignored, the write fails
// with EFBIG instead, which the file layer reports as a run-time error for the error trap.
void IgnoreFileSizeSignal();

// SIGTERM, SIGHUP and SIGINT end a program from outside: a logout, a shutdown, Ctrl+C. A commit
// holds them (EndSignalsHeld) so that it is never cut between its syncs. The kernel gives a
// signal sent to the process to any one of its threads that does not block it, so a commit
// cannot hold them by blocking them in its own thread alone once the program has threads it did
// not start for the commit (Qt's X event queue, its D-Bus connection).
//
// HoldEndSignals() blocks them in the calling thread, and so in every thread started from it
// afterwards: a program that will have threads calls it first thing, before any thread starts.
// One thread of its own then waits for them. Outside a commit it ends the program at once, as
// the signal's default action would (the parent sees that it died of that signal); during a
// commit the signal waits, and the commit's end ends the program before anything else runs. A
// signal the program was started with ignored (SIGHUP under nohup) stays ignored. A child made
// by fork() has no such thread: the signals are unblocked in it again. Calling it again does
// nothing.
void HoldEndSignals();

// Held for the length of a commit: SIGTERM, SIGHUP and SIGINT wait until it is whole, and one
// that came meanwhile ends the program when the outermost holder goes. In a program that never
// called HoldEndSignals() (one thread) they are blocked in the commit's thread and take effect
// as the thread's mask is restored.
class EndSignalsHeld {
public:
    EndSignalsHeld();
    ~EndSignalsHeld();
    EndSignalsHeld(const EndSignalsHeld&) = delete;
    EndSignalsHeld& operator=(const EndSignalsHeld&) = delete;

private:
    sigset_t before_;
};

// For tests, which cannot see the taking thread otherwise: waits until it has taken `count` end
// signals since the hold and kept each for the end of the commit running (one it ends the
// program of is never kept: the program is gone), or until `most` has passed. Returns the signal
// it kept last, 0 where fewer came in time. The programs never call it.
int WaitForEndSignalsKept(int count, std::chrono::milliseconds most);

}  // namespace corvane
