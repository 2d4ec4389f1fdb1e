/*
 * Builds the error trap's messages from a per-number text table and decides which errors ask
 * "Continue?". It also keeps a stack of end reports: each ScopedEndReport makes itself the active
 * report when constructed and restores the outer one when destroyed, so RunEndReport finds the
 * innermost. ErrorTrap first hands folder errors to TellFolderMissing. Otherwise it shows the
 * message and, unless a question was answered Yes, runs the end report and ends the program.
 */
#include "common/trap/error_trap.h"

#include "platform/files/folder_missing.h"
#include "platform/runtime/end_program.h"
#include "platform/runtime/guarded.h"
#include "platform/runtime/msgbox.h"

namespace corvane {
namespace {

// Numbers not listed here, such as 57 or 62, return nullptr and get the generic "Unknown error"
// text with the description.
const char* StoredText(int number) {
    switch (number) {
        case 5: return "Illegal Function Call. You Must Abort!";
        case 6: return "Overflow. Continue?";
        case 7: return " Out of Memory.You Must Abort!";
        case 9: return "Subscript Out of Range. Continue?";
        case 11: return "Division by zero. Continue?";
        case 13: return "Type Mismatch. Continue?";
        case 14: return "Out of String Space.You Must Abort!";
        case 52: return "Bad File Number.You Must Abort!";
        case 53: return "File not found. You Must Abort!";
        case 54: return "Can't Open your file for that type of Access. You Must Abort!";
        case 55: return "File Already Open.You Must Abort!";
        case 61: return "Disk is Full.You Must Abort!";
        case 63: return "Bad Record Number. You Must Abort!";
        case 68: return "Device Unavailable. You Must Abort!";
        case 70: return "Permission Denied. You Must Abort!";
        case 71: return "Disk Not Ready. You Must Abort!";
        case 76: return "That path doesn't exist. You Must Abort!";
        case 482: return "Printer error. Check your printer connection!";
        default: return nullptr;
    }
}

// One pointer kept in a function-local static is shared by every ScopedEndReport; it holds the
// innermost one alive, or null.
ScopedEndReport*& ActiveReport() {
    static ScopedEndReport* active = nullptr;
    return active;
}

}  // namespace

// outer_ remembers the report that was active before. Nesting A then B makes B active, and B's
// destructor restores A. This holds only while the objects are destroyed in reverse order of
// construction.
ScopedEndReport::ScopedEndReport(std::function<void()> report) : report_(std::move(report)), outer_(ActiveReport()) {
    ActiveReport() = this;
}

ScopedEndReport::~ScopedEndReport() { ActiveReport() = outer_; }

void RunEndReport() {
    ScopedEndReport* report = ActiveReport();
    if (!report) return;
    // Shown once, also when showing it meets another error.
    ActiveReport() = nullptr;
    report->Run();
}

bool ErrorTrapAsks(int number) { return number == 6 || number == 9 || number == 11 || number == 13; }

std::string ErrorTrapMessage(int number, const std::string& description) {
    const char* stored = StoredText(number);
    std::string text = stored ? stored
                              : "Unknown error. Number: " + std::to_string(number) +
                                    ". Description: " + description + ". You Must Abort!";
    // The asking numbers 6, 9, 11 and 13 keep their text, such as "Overflow. Continue?". Every
    // other message gets "." appended to its text.
    return ErrorTrapAsks(number) ? text : text + ".";
}

bool TellFolderMissing(const RuntimeError& error) {
    // A FolderRefusal has already been shown, so nothing more is said and no file is closed.
    if (dynamic_cast<const FolderRefusal*>(&error)) return true;
    const auto* missing = dynamic_cast<const FolderMissing*>(&error);
    if (!missing) return false;
    CloseAllFilesNow();
    MsgBox(missing->Told() + "...." + missing->WhatToDo("try again") + " !!", mb::Exclamation, missing->title());
    return true;
}

TrapAction ErrorTrap(const RuntimeError& error) {
    if (TellFolderMissing(error)) return TrapAction::Leave;
    std::string text = ErrorTrapMessage(error.number(), error.description());
    if (ErrorTrapAsks(error.number())) {
        // The failing procedure may go on with its files, so they stay open over the question.
        if (MsgBox(text, mb::YesNo, "") == mb::Yes) return TrapAction::Continue;
    } else {
        // The program ends after this box whatever the answer: let go of the files first, so
        // that no other program is refused while the message waits for the clerk.
        CloseAllFilesNow();
        MsgBox(text, mb::OKOnly, "");
    }
    // This is reached after a No answer and after every OK box.
    RunEndReport();
    EndProgram();
}

}  // namespace corvane
