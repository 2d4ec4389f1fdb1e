// The shared error trap, alone and as the trap of guarded procedures.
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "common/trap/error_action.h"
#include "common/trap/error_trap.h"
#include "common/recording_boxes.h"
#include "platform/files/file_size_limit.h"
#include "platform/files/ledger_folder.h"
#include "platform/files/other_program.h"
#include "platform/files/record_file.h"
#include "platform/files/started_folder.h"
#include "platform/files/temp_folder.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/end_program.h"
#include "platform/runtime/guarded.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace {

using testing::BoxesNotingOpenFiles;
using testing::OtherProgram;
using testing::RunWithFileSizeLimit;
using testing::TempFolder;

// ErrorTrap shows its own text for each number, with the program's name as the title. Errors the
// clerk may continue from ask Yes/No (style 4), and the rest show OK only.
TEST(ErrorTrap, MessagesButtonsAndTheAddedPeriod) {
    struct Case {
        int number;
        const char* shown;
        int style;
    } cases[] = {
        {5, "Illegal Function Call. You Must Abort!.", 0},
        {6, "Overflow. Continue?", 4},
        {7, " Out of Memory.You Must Abort!.", 0},
        {9, "Subscript Out of Range. Continue?", 4},
        {11, "Division by zero. Continue?", 4},
        {13, "Type Mismatch. Continue?", 4},
        {14, "Out of String Space.You Must Abort!.", 0},
        {52, "Bad File Number.You Must Abort!.", 0},
        {53, "File not found. You Must Abort!.", 0},
        {54, "Can't Open your file for that type of Access. You Must Abort!.", 0},
        {55, "File Already Open.You Must Abort!.", 0},
        {61, "Disk is Full.You Must Abort!.", 0},
        {63, "Bad Record Number. You Must Abort!.", 0},
        {68, "Device Unavailable. You Must Abort!.", 0},
        {70, "Permission Denied. You Must Abort!.", 0},
        {71, "Disk Not Ready. You Must Abort!.", 0},
        {76, "That path doesn't exist. You Must Abort!.", 0},
        {482, "Printer error. Check your printer connection!.", 0},
        {57, "Unknown error. Number: 57. Description: Device I/O error. You Must Abort!.", 0},
    };
    // 57 has no message of ErrorTrap's own, so it falls to the catch-all frame, whose Description
    // part comes from the RuntimeError itself, here Device I/O error.
    for (const Case& c : cases) {
        BoxesNotingOpenFiles boxes;
        // No to a continue question ends the program just as OK to an abort message does, so each
        // case throws ProgramEnded after one box.
        boxes.Answer(c.style == 4 ? mb::No : mb::OK);
        EXPECT_THROW(ErrorTrap(RuntimeError(c.number)), ProgramEnded) << c.number;
        ASSERT_EQ(boxes.shown().size(), 1u) << c.number;
        EXPECT_EQ(boxes.shown()[0].prompt, c.shown);
        EXPECT_EQ(boxes.shown()[0].style, c.style) << c.number;
        EXPECT_EQ(boxes.shown()[0].title, "") << c.number;  // the program's name
    }
}

// The catch-all frame is printed whole even for an empty description, and a negative number keeps
// its sign.
TEST(ErrorTrap, UnknownNumberShowsTheWholeCatchAllFrame) {
    BoxesNotingOpenFiles boxes;
    boxes.Answer(mb::OK);
    boxes.Answer(mb::OK);
    // Two answers are held for the two unknown numbers, and each ends the program after its own
    // box.
    EXPECT_THROW(ErrorTrap(RuntimeError(1234, "")), ProgramEnded);
    EXPECT_THROW(ErrorTrap(RuntimeError(-2147217900, "Automation error")), ProgramEnded);
    EXPECT_EQ(boxes.shown()[0].prompt, "Unknown error. Number: 1234. Description: . You Must Abort!.");
    EXPECT_EQ(boxes.shown()[1].prompt,
              "Unknown error. Number: -2147217900. Description: Automation error. You Must Abort!.");
}

TEST(ErrorTrap, DeniedOpenInAGuardedProcedureEndsTheProgramAfterClosingItsFiles) {
    TempFolder dir;
    OtherProgram other;
    // Another program holding TICKET.DAT under a read-write lock makes the second step's open fail
    // with error 70.
    ASSERT_EQ(other.Open(dir / "TICKET.DAT", 164, Access::ReadWrite, Share::LockReadWrite), 0);
    BoxesNotingOpenFiles boxes;
    boxes.Answer(mb::OK);
    bool ran_after = false;
    // list outlives RunGuarded, so the test can check afterwards that the trap closed the file the
    // first step opened.
    std::unique_ptr<RecordFile> list;
    EXPECT_THROW(RunGuarded(ErrorTrap,
                            {
                                [&] { list = std::make_unique<RecordFile>(dir / "TICKLIST.DAT", 256, Access::ReadWrite, Share::LockReadWrite); },
                                [&] { RecordFile ticket(dir / "TICKET.DAT", 164, Access::ReadWrite, Share::LockReadWrite); },
                                [&] { ran_after = true; },
                            }),
                 ProgramEnded);
    ASSERT_EQ(boxes.shown().size(), 1u);  // no second message
    EXPECT_EQ(boxes.shown()[0].prompt, "Permission Denied. You Must Abort!.");
    EXPECT_EQ(boxes.shown()[0].style, mb::OKOnly);
    EXPECT_EQ(boxes.open_files, std::vector<int>{0});  // TICKLIST.DAT was let go before the box
    EXPECT_FALSE(ran_after);
    EXPECT_FALSE(list->is_open());
}

// A write past the file size limit is not the end of the process by a signal: it is
// "Disk is Full" through the trap, which closes the files and ends the program.
TEST(ErrorTrap, WritePastTheFileSizeLimitIsDiskFullThroughTheTrap) {
    TempFolder dir;
    // With a 2048-byte limit at most 16 records of 128 bytes fit, so the 40 writes fail before
    // their end. The run returns 0 when the trap behaved, 1 if RunGuarded came back normally, and
    // 2 if the box, the files or the later step were wrong.
    int result = RunWithFileSizeLimit(2048, [&] {
        BoxesNotingOpenFiles boxes;
        boxes.Answer(mb::OK);
        RecordFile journal(dir / "GENJRNL.DAT", 128, Access::ReadWrite, Share::LockWrite);
        bool ran_after = false;
        try {
            RunGuarded(ErrorTrap, {[&] {
                                       for (int r = 1; r <= 40; ++r) journal.Put(r, std::string(128, 'J'));
                                   },
                                   [&] { ran_after = true; }});
            return 1;
        } catch (const ProgramEnded&) {
        }
        bool shown = boxes.shown().size() == 1 && boxes.shown()[0].prompt == "Disk is Full.You Must Abort!." &&
                     boxes.open_files == std::vector<int>{0};
        // Every check is made inside the limited run, since only its status comes back out.
        return shown && !ran_after && !journal.is_open() ? 0 : 2;
    });
    EXPECT_EQ(result, 0) << "a negative status is the signal that ended the child";
}

// 40000 is out of the 16-bit range, so the error is raised before the assignment and head_count
// keeps 120. Yes then runs the next step with LOTDATA.DAT still open.
TEST(ErrorTrap, OverflowAnsweredYesGoesOnWithTheNextStepAndLeavesTheTargetUnchanged) {
    TempFolder dir;
    BoxesNotingOpenFiles boxes;
    boxes.Answer(mb::Yes);
    int16_t head_count = 120;
    int16_t pens = 0;
    RecordFile lots(dir / "LOTDATA.DAT", 512, Access::ReadWrite, Share::LockWrite);
    bool finished = RunGuarded(ErrorTrap, {
                                              [&] { head_count = CInt(40000.0); },
                                              [&] { pens = CInt(12.0); },
                                          });
    // finished is true because Yes resumes after the failing step rather than leaving the
    // procedure.
    EXPECT_TRUE(finished);
    EXPECT_EQ(head_count, 120);
    EXPECT_EQ(pens, 12);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].prompt, "Overflow. Continue?");
    EXPECT_EQ(boxes.open_files, std::vector<int>{1});  // the procedure goes on with its file
    EXPECT_TRUE(lots.is_open());
}

TEST(ErrorTrap, SubscriptErrorAnsweredNoEndsTheProgram) {
    BoxesNotingOpenFiles boxes;
    boxes.Answer(mb::No);
    bool ran_after = false;
    // Subscript Out of Range asks Yes/No, and No ends the program without running the next step.
    EXPECT_THROW(RunGuarded(ErrorTrap, {[] { Raise(err::SubscriptOutOfRange); }, [&] { ran_after = true; }}),
                 ProgramEnded);
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_FALSE(ran_after);
}

// A routine without a trap of its own is one statement of its caller: an error skips the rest
// of the routine, and the caller goes on after the call.
// A folder not at its path met by either trap (a save's commit that found its folder gone, a
// routine whose check did): told as the folder, in its own box, or not again where the clerk was
// told already (FolderRefusal); the procedure is left with its files closed, and the program goes
// on, never "That path doesn't exist. You Must Abort!".
TEST(ErrorTrap, AFolderNotThereLeavesTheProcedureAndTheProgramGoesOn) {
    // Each folder kind gets its own title and closing advice after the text Told() gives, while a
    // FolderRefusal carrying either shows nothing.
    const DataFolderMissing data("/yards/north/", DataFolderMissing::At::Nothing);
    const LedgerFolderMissing ledger("/yards/gl/");
    struct Case {
        const char* what;
        const FolderMissing& missing;
        bool told_already;
        const char* title;
        const char* to_do;
    } cases[] = {
        {"the data folder", data, false, "DATA FOLDER NOT FOUND",
         "....Put the folder back at that path, or have its share mounted there again, then try again !!"},
        {"the ledger folder", ledger, false, "LEDGER FOLDER NOT FOUND",
         "....Have that folder mounted, or put back at that path, then try again !!"},
        {"a save's refusal", data, true, "", ""},
    };
    // Both traps must treat a missing folder alike, so every case runs under ErrorTrap and again
    // under ErrorActionTrap.
    for (const Trap& trap : {Trap(ErrorTrap), Trap(ErrorActionTrap)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            TempFolder dir;
            RecordFile open_file(dir / "TICKET.DAT", 164, Access::ReadWrite, Share::LockReadWrite);
            BoxesNotingOpenFiles boxes;
            // An answer is held only when a box is expected, since the refusal case must show
            // none.
            if (!c.told_already) boxes.Answer(mb::OK);
            bool ran_after = false;
            bool ran_all = true;
            // RunGuarded returns false instead of throwing, so the procedure is left but the
            // program is not ended.
            EXPECT_NO_THROW(ran_all = RunGuarded(trap, {[&] {
                                                            if (c.told_already) throw FolderRefusal(c.missing);
                                                            throw c.missing;
                                                        },
                                                        [&] { ran_after = true; }}));
            EXPECT_FALSE(ran_all);
            EXPECT_FALSE(ran_after);
            EXPECT_FALSE(open_file.is_open());
            if (c.told_already) {
                // No box at all, yet the file is still closed and the procedure left.
                EXPECT_TRUE(boxes.shown().empty());
                continue;
            }
            ASSERT_EQ(boxes.shown().size(), 1u);
            EXPECT_EQ(boxes.shown()[0].title, c.title);
            EXPECT_EQ(boxes.shown()[0].prompt, c.missing.Told() + c.to_do);
            // The open file was closed before the folder box was shown.
            EXPECT_EQ(boxes.open_files[0], 0);
        }
    }
}

TEST(ErrorTrap, ACalleeWithoutATrapIsOneStatementOfItsCaller) {
    BoxesNotingOpenFiles boxes;
    boxes.Answer(mb::Yes);
    std::string trace;
    auto callee = [&] {
        trace += "a";
        Raise(err::DivisionByZero);
        trace += "b";
    };
    // Division by zero answered Yes resumes after the first block, so b is skipped and c still
    // runs.
    RunGuarded(ErrorTrap, {[&] { callee(); }, [&] { trace += "c"; }});
    EXPECT_EQ(trace, "ac");
}

}  // namespace
}  // namespace corvane
