#include "platform/runtime/process_signals.h"

#include <signal.h>

namespace corvane {

void IgnoreFileSizeSignal() { ::signal(SIGXFSZ, SIG_IGN); }

}  // namespace corvane
