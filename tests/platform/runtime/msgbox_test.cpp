#include "platform/runtime/end_program.h"
#include "platform/runtime/msgbox.h"
#include "platform/runtime/runtime_error.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(MessageBoxes, RecorderAnswersInOrderAndLogsEveryBox) {
    ScopedRecordingMessageBoxes boxes;
    boxes.Answer(mb::Yes);
    boxes.Answer(mb::OK);
    EXPECT_EQ(MsgBox("Overflow. Continue?", mb::YesNo), mb::Yes);
    EXPECT_EQ(MsgBox("Done", mb::OKOnly | mb::Critical, "TITLE"), mb::OK);
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[1].prompt, "Done");
    EXPECT_EQ(boxes.shown()[1].style, 16);
    EXPECT_EQ(boxes.shown()[1].title, "TITLE");
    EXPECT_THROW(MsgBox("unexpected"), std::logic_error);
}

TEST(RuntimeErrors, CarryNumberAndStandardDescription) {
    try {
        Raise(err::FileNotFound);
        FAIL();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 53);
        EXPECT_EQ(e.description(), "File not found");
    }
    EXPECT_EQ(RuntimeError(12345).description(), "");
}

TEST(EndProgram, RunsHooksThenThrowsUnderTests) {
    int closed = 0;
    AddEndProgramHook([&] { ++closed; });
    EXPECT_THROW(EndProgram(), ProgramEnded);
    EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace corvane
