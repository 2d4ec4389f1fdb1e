#pragma once
// Signal dispositions every program (and the test harness) sets before anything else.

namespace corvane {

// A write past the process's file size limit raises SIGXFSZ, whose default action ends the
// program at once with no message and whatever was half written. Ignored, the write fails
// with EFBIG instead, which the file layer reports as a run-time error for the error trap.
void IgnoreFileSizeSignal();

}  // namespace corvane
