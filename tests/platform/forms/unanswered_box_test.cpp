// A message box the script does not answer: a failure, unless the driver presses Enter for it,
// which answers the box's default button.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/forms/driver.h"
#include "platform/runtime/msgbox.h"

namespace corvane {
namespace {

TEST(UnansweredBox, FailsTheScriptUnlessEnterIsPressedForIt) {
    Application app;
    HeadlessDriver driver(app);
    EXPECT_THROW(driver.NextAnswer("Disk is Full", mb::OKOnly, ""), std::logic_error);

    driver.PressEnterOnUnanswered(true);
    struct Case {
        int style;
        int answer;
    };
    const Case cases[] = {
        {mb::OKOnly, mb::OK},
        {mb::Refusal, mb::OK},  // critical, second button default: an OK-only box has one
        {mb::OKCancel | mb::DefaultButton2, mb::Cancel},
        {mb::AbortRetryIgnore, mb::Abort},
        {mb::AbortRetryIgnore | mb::DefaultButton3, mb::Ignore},
        {mb::YesNoCancel | mb::Question, mb::Yes},
        {mb::YesNo | mb::Exclamation, mb::Yes},
        {mb::YesNo | mb::DefaultButton2, mb::No},
        {mb::RetryCancel, mb::Retry},
    };
    for (const Case& c : cases) EXPECT_EQ(driver.NextAnswer("prompt", c.style, ""), c.answer) << c.style;
    // A scripted answer still comes first.
    driver.Answer(mb::No);
    EXPECT_EQ(driver.NextAnswer("prompt", mb::YesNo, ""), mb::No);

    // A loop of boxes ends in a failure rather than a hang.
    EXPECT_THROW(
        for (int i = 0; i <= HeadlessDriver::kMaxEnterAnswers; ++i) driver.NextAnswer("again", mb::RetryCancel, ""),
        std::logic_error);
}

}  // namespace
}  // namespace corvane
