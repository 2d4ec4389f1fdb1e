#pragma once
// The shared error trap of the commodity programs: tells the user what went wrong and either
// lets the failing procedure go on with its next statement (the "Continue?" questions answered
// Yes) or ends the program.
#include <string>

#include "platform/runtime/guarded.h"

namespace corvane {

// The message as shown for an error: the stored text, plus "." for the OK messages.
std::string ErrorTrapMessage(int number, const std::string& description);
// true for the errors that ask "Continue?" with Yes and No.
bool ErrorTrapAsks(int number);

// Shows the message; returns Continue after Yes, otherwise ends the program (EndProgram).
// Before a message that only offers OK, every open file is closed.
TrapAction ErrorTrap(const RuntimeError& error);

}  // namespace corvane
