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

// Where no boxes are installed (a tool, a test that forgot them), a box is answered as Enter
// would answer it: with its default button. A question whose safe answer is No is never Yes.
TEST(MessageBoxes, TheDefaultBoxesAnswerWithTheDefaultButton) {
    struct Case {
        int style;
        int answer;
    };
    const Case cases[] = {
        {mb::YesNo | mb::Exclamation | mb::DefaultButton2, mb::No},
        {mb::YesNo | mb::Exclamation, mb::Yes},
        {mb::YesNoCancel | mb::DefaultButton3, mb::Cancel},
        {mb::YesNoCancel | mb::DefaultButton2, mb::No},
        {mb::OKCancel | mb::DefaultButton2, mb::Cancel},
        {mb::AbortRetryIgnore | mb::DefaultButton2, mb::Retry},
        {mb::RetryCancel, mb::Retry},
        // A default button the box has not: the first.
        {mb::Refusal, mb::OK},
        {mb::YesNo | mb::DefaultButton3, mb::Yes},
        {mb::YesNoCancel | mb::DefaultButton2 | mb::DefaultButton3, mb::Yes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("style " + std::to_string(c.style));
        EXPECT_EQ(DefaultAnswer(c.style), c.answer);
        EXPECT_EQ(MsgBox("Lost for good?", c.style, "TITLE"), c.answer);
    }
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
