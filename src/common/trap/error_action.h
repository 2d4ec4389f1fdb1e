#pragma once
// The error-action table of the period-close programs and the lot-account payments: one
// message box chosen by the run-time error number, and an action code for the calling trap.
// It never ends the program itself.
#include "platform/runtime/guarded.h"

namespace corvane {

// Action codes.
namespace action {
inline constexpr int Continue = 1;    // OK, Yes, Retry or Ignore: go on with the next statement
inline constexpr int Cancelled = 2;   // Cancel or Abort: the caller ends the program
inline constexpr int Unanswered = 3;  // none of the seven answers: the caller ends the program
inline constexpr int Leave = 4;       // No, or a fatal error: close all files and leave
}  // namespace action

// Shows the table's message for the error number and returns the action code. flag is set to
// 3 when the number is not in the table and is otherwise left as it was. For the errors that
// leave whatever the answer, every open file is closed before the box is shown.
int ErrorAction(int number, int& flag);

// ErrorAction as a trap for RunGuarded: code 1 continues, 4 closes all files and leaves the
// procedure, any other code ends the program. A folder not there is told as the folder, not as
// error 76, and leaves the procedure (TellFolderMissing, error_trap.h).
TrapAction ErrorActionTrap(const RuntimeError& error);

}  // namespace corvane
