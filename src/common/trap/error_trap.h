#pragma once
// The shared error trap of the commodity programs: tells the user what went wrong and either
// lets the failing procedure go on with its next statement (the "Continue?" questions answered
// Yes) or ends the program.
#include <functional>
#include <string>

#include "platform/runtime/guarded.h"

namespace corvane {

// The message as shown for an error: the stored text, plus "." for the OK messages.
std::string ErrorTrapMessage(int number, const std::string& description);
// true for the errors that ask "Continue?" with Yes and No.
bool ErrorTrapAsks(int number);

// Shows the message; returns Continue after Yes, otherwise ends the program (EndProgram).
// Before a message that only offers OK, every open file is closed. A folder not there
// (TellFolderMissing) leaves the procedure instead, and the program goes on.
TrapAction ErrorTrap(const RuntimeError& error);

// What the traps do with a folder the programs read and write in that is not at its path
// (platform/files/folder_missing.h): a FolderRefusal, whose box the clerk has seen, is left with
// nothing more said; any other FolderMissing is told in its own box (the folder, and what to do),
// every file closed first. True for those: the trap leaves the procedure, and the program goes on
// with its screen as it was. False, nothing done, for any other error.
bool TellFolderMissing(const RuntimeError& error);

// What the clerk is told when the error trap ends the program in the middle of an operation
// that writes several files (a save): while one is alive, the trap shows its report after the
// error's own message and before the program ends, so that a failed save says what it did and
// did not write, also when the error came from a routine with a trap of its own.
// Shows the report of the innermost ScopedEndReport alive, once (the trap calls it).
void RunEndReport();

class ScopedEndReport {
public:
    explicit ScopedEndReport(std::function<void()> report);
    ~ScopedEndReport();
    ScopedEndReport(const ScopedEndReport&) = delete;
    ScopedEndReport& operator=(const ScopedEndReport&) = delete;

private:
    friend void RunEndReport();
    void Run() const { report_(); }
    std::function<void()> report_;
    ScopedEndReport* outer_;
};

}  // namespace corvane
