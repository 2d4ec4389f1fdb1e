/*
 * Maps a run-time error number to a row of a fixed table. The row gives the message, the box
 * title, the button style and how the answer becomes an action code. ErrorAction looks up the row,
 * shows the box and returns the code. ErrorActionTrap wraps it for the guarded runner: folder
 * errors are handed to TellFolderMissing before the table is consulted, codes 1 and 4 become
 * Continue and Leave, and any other code becomes End.
 */
#include "common/trap/error_action.h"

#include "common/trap/error_trap.h"
#include "platform/runtime/msgbox.h"

namespace corvane {
namespace {

// How a row turns the answer into a code.
enum class Decide {
    ByAnswer,    // the answer decides
    AlwaysLeave, // 4 whatever the answer
    YesElseLeave // Yes 1, anything else 4
};

// One table entry: the button style decides which answers the clerk can give, and decide says how
// the answer is turned into a code.
struct Row {
    int number;
    const char* message;  // exactly as shown, trailing blanks included
    const char* title;
    int style;
    Decide decide;
};

// These are the sums of the message-box flags; the trailing numbers are those sums.
constexpr int kCriticalOK = mb::Critical | mb::OKOnly;           // 16
constexpr int kWarningYesNo = mb::Exclamation | mb::YesNo;       // 52
constexpr int kWarningYesNoCancel = mb::Exclamation | mb::YesNoCancel;  // 51
constexpr int kPlainOK = mb::OKOnly;                             // 0

// Each error number appears once, so the lookup finds at most one row. Row 0 answers error number
// 0.
constexpr Row kRows[] = {
    {0, "Unknown Error", "Program Error", kCriticalOK, Decide::AlwaysLeave},
    {5, "Illegal Function Call", "Error", kCriticalOK, Decide::ByAnswer},
    {6, "OverFlow ", "Error", kWarningYesNo, Decide::ByAnswer},
    {7, "Out of Memory ", "Program Error", kCriticalOK, Decide::AlwaysLeave},
    {9, "Subscript Out of Range ", "Error", kWarningYesNo, Decide::ByAnswer},
    {11, "Division by Zero ", "Error", kWarningYesNo, Decide::ByAnswer},
    {13, "Type Mismatch ", "Error", kWarningYesNo, Decide::ByAnswer},
    {14, "Out of String Space ", "Program Error", kCriticalOK, Decide::AlwaysLeave},
    {52, "Bad File Number", "Program Error", kCriticalOK, Decide::AlwaysLeave},
    {53, "File Not Found ", "Program Error", kCriticalOK, Decide::AlwaysLeave},
    {54, "Can't Open your file for that type of Access", "Program Error", kPlainOK, Decide::AlwaysLeave},
    {55, "File Already Open", "Program Error", kPlainOK, Decide::AlwaysLeave},
    {57, "Internal Disk Error", "Program Error", kWarningYesNo, Decide::AlwaysLeave},
    {61, "Disk is Full", "Program Error", kWarningYesNoCancel, Decide::AlwaysLeave},
    {62, "Input Past End", "Error", kPlainOK, Decide::ByAnswer},
    {63, "Bad Record Number", "Program Error", kWarningYesNo, Decide::YesElseLeave},
    {64, "Bad File Name", "Program Error", kWarningYesNoCancel, Decide::AlwaysLeave},
    {68, "Device Unavailable.", "Error", kWarningYesNo, Decide::ByAnswer},
    {70, "Permission Denied", "Program Error", kWarningYesNo, Decide::AlwaysLeave},
    {71, "Disk Not Ready", "Program Error", kPlainOK, Decide::AlwaysLeave},
    {76, "That path doesn't exist", "Error", kPlainOK, Decide::ByAnswer},
};

// A number outside the table: an empty box titled "Error", decided by the answer.
constexpr Row kOtherRow = {-1, "", "Error", kPlainOK, Decide::ByAnswer};

// OK, Yes, Retry and Ignore give 1. Cancel and Abort give 2. No gives 4. Any other answer gives 3.
int CodeOfAnswer(int answer) {
    switch (answer) {
        case mb::OK:
        case mb::Yes:
        case mb::Retry:
        case mb::Ignore: return action::Continue;
        case mb::Cancel:
        case mb::Abort: return action::Cancelled;
        case mb::No: return action::Leave;
        default: return action::Unanswered;
    }
}

}  // namespace

int ErrorAction(int number, int& flag) {
    const Row* row = nullptr;
    // The loop does not stop at a match; since the numbers are unique, the row found is the same
    // either way.
    for (const Row& r : kRows) {
        if (r.number == number) row = &r;
    }
    if (!row) {
        row = &kOtherRow;
        // The flag is written only for numbers outside the table.
        flag = 3;
    }
    // The caller closes every file after a 4 anyway; closing first means no other program is
    // refused while the box waits for the clerk.
    if (row->decide == Decide::AlwaysLeave) CloseAllFilesNow();
    // For AlwaysLeave rows the answer is ignored. For example, error 61 offers Yes, No and Cancel
    // but returns 4 for all three.
    int answer = MsgBox(row->message, row->style, row->title);
    switch (row->decide) {
        case Decide::AlwaysLeave: return action::Leave;
        // Error 63 is the only such row: Yes gives 1 and No gives 4.
        case Decide::YesElseLeave: return answer == mb::Yes ? action::Continue : action::Leave;
        case Decide::ByAnswer: break;
    }
    // For example, error 6 answered No gives 4, and error 62, with only an OK button, gives 1.
    return CodeOfAnswer(answer);
}

TrapAction ErrorActionTrap(const RuntimeError& error) {
    if (TellFolderMissing(error)) return TrapAction::Leave;
    int flag = 0;
    // The flag is local here and is discarded.
    switch (ErrorAction(error.number(), flag)) {
        case action::Continue: return TrapAction::Continue;
        case action::Leave: return TrapAction::Leave;
        // Codes 2 and 3 end the program.
        default: return TrapAction::End;
    }
}

}  // namespace corvane
