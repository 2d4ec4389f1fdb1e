// The error-action table, alone and as the trap of guarded procedures.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/trap/error_action.h"
#include "common/recording_boxes.h"
#include "platform/files/record_file.h"
#include "platform/files/temp_folder.h"
#include "platform/runtime/end_program.h"
#include "platform/runtime/guarded.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace {

using testing::BoxesNotingOpenFiles;
using testing::TempFolder;

constexpr int kNone = -1;  // the box offers no such button

// Each row gives the box text, title and style, and the code returned for each button that style
// offers. The low three bits of the style pick the buttons: 0 for OK only, 3 for Yes, No and
// Cancel, 4 for Yes and No, with 16 or 48 added for the icon.
TEST(ErrorAction, EveryRowOfTheTable) {
    struct Row {
        int number;
        const char* message;
        const char* title;
        int style;
        int ok_or_yes, no, cancel;  // the code after each button the box offers
    } rows[] = {
        {0, "Unknown Error", "Program Error", 16, 4, kNone, kNone},
        {5, "Illegal Function Call", "Error", 16, 1, kNone, kNone},
        {6, "OverFlow ", "Error", 52, 1, 4, kNone},
        {7, "Out of Memory ", "Program Error", 16, 4, kNone, kNone},
        {9, "Subscript Out of Range ", "Error", 52, 1, 4, kNone},
        {11, "Division by Zero ", "Error", 52, 1, 4, kNone},
        {13, "Type Mismatch ", "Error", 52, 1, 4, kNone},
        {14, "Out of String Space ", "Program Error", 16, 4, kNone, kNone},
        {52, "Bad File Number", "Program Error", 16, 4, kNone, kNone},
        {53, "File Not Found ", "Program Error", 16, 4, kNone, kNone},
        {54, "Can't Open your file for that type of Access", "Program Error", 0, 4, kNone, kNone},
        {55, "File Already Open", "Program Error", 0, 4, kNone, kNone},
        {57, "Internal Disk Error", "Program Error", 52, 4, 4, kNone},
        {61, "Disk is Full", "Program Error", 51, 4, 4, 4},
        {62, "Input Past End", "Error", 0, 1, kNone, kNone},
        {63, "Bad Record Number", "Program Error", 52, 1, 4, kNone},
        {64, "Bad File Name", "Program Error", 51, 4, 4, 4},
        {68, "Device Unavailable.", "Error", 52, 1, 4, kNone},
        {70, "Permission Denied", "Program Error", 52, 4, 4, kNone},
        {71, "Disk Not Ready", "Program Error", 0, 4, kNone, kNone},
        {76, "That path doesn't exist", "Error", 0, 1, kNone, kNone},
    };
    for (const Row& row : rows) {
        // A style that asks a question shows Yes as its first button and any other shows OK, so
        // the first press takes the ok_or_yes code either way.
        bool asks = (row.style & 7) != mb::OKOnly;
        struct Press {
            int answer, code;
        } presses[] = {{asks ? mb::Yes : mb::OK, row.ok_or_yes}, {mb::No, row.no}, {mb::Cancel, row.cancel}};
        for (const Press& p : presses) {
            if (p.code == kNone) continue;
            // A fresh recorder for each press keeps each box at index 0 and holds only the one
            // answer that press needs.
            BoxesNotingOpenFiles boxes;
            boxes.Answer(p.answer);
            // Starting the flag at 7 shows that a number in the table leaves it alone, whereas an
            // unknown number sets it to 3.
            int flag = 7;
            EXPECT_EQ(ErrorAction(row.number, flag), p.code) << row.number << " answered " << p.answer;
            EXPECT_EQ(flag, 7) << row.number;  // a number of the table leaves it alone
            ASSERT_EQ(boxes.shown().size(), 1u);
            EXPECT_EQ(boxes.shown()[0].prompt, row.message) << row.number;
            EXPECT_EQ(boxes.shown()[0].title, row.title) << row.number;
            EXPECT_EQ(boxes.shown()[0].style, row.style) << row.number;
        }
    }
}

// An unknown number still shows a box and returns 1 after OK, so a caller can go on.
TEST(ErrorAction, NumberOutsideTheTableShowsAnEmptyBoxAndSetsTheFlag) {
    for (int number : {91, 3, 482, 1000}) {
        BoxesNotingOpenFiles boxes;
        boxes.Answer(mb::OK);
        int flag = 0;
        EXPECT_EQ(ErrorAction(number, flag), 1) << number;
        EXPECT_EQ(flag, 3) << number;
        EXPECT_EQ(boxes.shown()[0].prompt, "");
        EXPECT_EQ(boxes.shown()[0].title, "Error");
        EXPECT_EQ(boxes.shown()[0].style, 0);
    }
}

// A row decided by the answer maps every answer the same way.
TEST(ErrorAction, AnswersMapToCodes) {
    struct Case {
        int answer, code;
    } cases[] = {
        {mb::OK, 1}, {mb::Yes, 1}, {mb::Retry, 1}, {mb::Ignore, 1}, {mb::Cancel, 2},
        {mb::Abort, 2}, {mb::No, 4}, {0, 3}, {99, 3},
    };
    for (const Case& c : cases) {
        BoxesNotingOpenFiles boxes;
        boxes.Answer(c.answer);
        int flag = 0;
        // Illegal Function Call is an OK-only row whose code follows the answer: OK, Yes, Retry
        // and Ignore give 1, Cancel and Abort give 2, No gives 4, and an unknown answer gives 3.
        EXPECT_EQ(ErrorAction(err::IllegalFunctionCall, flag), c.code) << c.answer;
    }
}

// Errors that leave whatever the answer let go of the files before the box; the others may
// go on with them, so the files stay open while the clerk answers.
TEST(ErrorAction, FilesAreClosedBeforeABoxThatAlwaysLeaves) {
    // The rows closed before the box (70, 61, 53, 0) are those where every offered button gives 4.
    // Rows with a button giving 1 (6, 63, 76) keep the file open while the box waits.
    TempFolder dir;
    struct Case {
        int number;
        int answer;
        int open_at_box;
    } cases[] = {
        {70, mb::Yes, 0}, {61, mb::Cancel, 0}, {53, mb::OK, 0}, {0, mb::OK, 0},
        {6, mb::No, 1},   {63, mb::No, 1},     {76, mb::OK, 1},
    };
    for (const Case& c : cases) {
        // The file is opened anew on each pass so that exactly one file is open when ErrorAction
        // runs, and open_files then shows whether it was closed before the box.
        RecordFile lots(dir / "LOTINFO.DAT", 256, Access::ReadWrite, Share::LockWrite);
        BoxesNotingOpenFiles boxes;
        boxes.Answer(c.answer);
        int flag = 0;
        ErrorAction(c.number, flag);
        EXPECT_EQ(boxes.open_files, std::vector<int>{c.open_at_box}) << c.number;
    }
}

// A roll-forward's loop over its lots under the table: Yes goes on, No closes all files and
// leaves the whole procedure, not only the current pass; Cancel ends the program.
TEST(ErrorAction, AsTheTrapOfALoopingProcedure) {
    TempFolder dir;
    auto roll = [&](int failing_lot, std::string& trace) {
        RecordFile info(dir / "LOTINFO.DAT", 256, Access::ReadWrite, Share::LockWrite);
        // Each call of step runs one block under ErrorActionTrap and returns false when the trap's
        // code says to leave the procedure.
        GuardedSteps step(ErrorActionTrap);
        for (int lot = 1; lot <= 3; ++lot) {
            if (!step([&] {
                    // An error skips only the rest of this block, so with Yes lot 2 loses its r2
                    // but still gets w2.
                    if (lot == failing_lot) Raise(err::Overflow);
                    trace += 'r';
                    trace += std::to_string(lot);
                })) {
                return false;
            }
            if (!step([&] {
                    trace += 'w';
                    trace += std::to_string(lot);
                })) {
                return false;
            }
        }
        trace += "|done";
        return true;
    };
    {
        BoxesNotingOpenFiles boxes;
        boxes.Answer(mb::Yes);
        std::string trace;
        EXPECT_TRUE(roll(2, trace));
        EXPECT_EQ(trace, "r1w1w2r3w3|done");
    }
    {
        BoxesNotingOpenFiles boxes;
        boxes.Answer(mb::No);
        std::string trace;
        // No leaves the whole lambda at lot 2, before w2, with every file closed, LOTINFO.DAT
        // included.
        EXPECT_FALSE(roll(2, trace));
        EXPECT_EQ(trace, "r1w1");
        EXPECT_EQ(OpenFileCount(), 0);
    }
    {
        BoxesNotingOpenFiles boxes;
        boxes.Answer(mb::Cancel);
        std::string trace;
        // Cancel at lot 1 ends the program by throwing ProgramEnded, after closing the files and
        // before anything is traced.
        EXPECT_THROW(roll(1, trace), ProgramEnded);
        EXPECT_EQ(trace, "");
        EXPECT_EQ(OpenFileCount(), 0);
    }
}

}  // namespace
}  // namespace corvane
