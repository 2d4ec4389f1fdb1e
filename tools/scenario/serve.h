#pragma once
// scenario --serve: many short runs for one caller (the fault tests start the programs a few
// thousand times), each in a process forked from this one. A run is the runner as started from
// the command line, but it does not pay for loading the runner and its libraries (some seventy,
// resolved at load) again: on the development machine that is most of a short run's time.
//
// A request on standard input is a list of fields, each ended by a NUL:
//
//     LIMIT_MS LOG FAULT COUNT ARG...
//
// LIMIT_MS: the run is killed after so many milliseconds (a hang); LOG: the file that gets the
// run's standard output and error (created or emptied); FAULT: the run's CORVANE_WRITE_FAULT
// ("" for none); COUNT: how many arguments follow; ARG...: the runner's arguments (`--press-enter PROGRAM FOLDER SCRIPT`), or, when
// the first is an absolute path, another program and its arguments, started in place of the
// forked one. One line answers each request on standard output, once the run has ended:
//
//     STATUS TIMED_OUT        (the run's wait status; 1 when it was killed for its time)
//
// The server ends at the end of its input.

namespace corvane {

// Serves requests until the end of standard input; `run` is the runner's own entry (argc,
// argv as from the command line, `self` its first), called in each forked process. Returns the
// server's exit status.
int ServeRuns(int (*run)(int argc, char** argv), const char* self);

}  // namespace corvane
