// Every registered program's start form, shown in Qt windows on the demo yard on a screen of
// the size the test runs with (--screen=WxH, as CTest runs it): it fits (fit_check.h), and a
// form with room to spare draws larger than its design. A program whose start-up ends on the
// demo yard is checked in its design state.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <cctype>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/forms/program.h"
#include "platform/qtforms/offscreen_screen.h"
#include "platform/qtforms/qt_backend.h"
#include "platform/qtforms/runtime_folder.h"
#include "platform/runtime/end_program.h"
#include "platform/runtime/msgbox.h"
#include "fit_check.h"
#include "qt_demo_run.h"
#include "support/demo_yard.h"
#include "support/temp_folder.h"

namespace corvane {
namespace {

class StartForm : public ::testing::TestWithParam<std::string> {};

TEST_P(StartForm, FitsTheScreen) {
    const std::string name = GetParam();
    TempFolder folder;
    WriteDemoYard(folder.path(), 1, YardSize::Small);
    SetProgramName(name);
    Application app;
    app.SetDataFolder(folder.path());
    QtBackend backend(app);
    backend.SetQuitWhenFinished(false);
    ScopedRecordingMessageBoxes boxes;  // no answer scripted: a box ends the start-up, told below
    std::unique_ptr<Program> program = CreateProgram(name, app);
    ASSERT_TRUE(program);
    try {
        program->Start();
        backend.RethrowPending();
    } catch (const std::exception& e) {
        std::cout << name << ": the start-up ended on the demo yard (" << e.what() << "); its design is checked\n";
    }
    Form& form = program->StartupForm();
    if (!backend.WindowOf(form) || !backend.WindowOf(form)->isVisible()) backend.FormShown(form);
    QWidget* window = backend.WindowOf(form);
    ASSERT_NE(window, nullptr);
    // The layouts are laid out from the event loop, as they are on a display.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();

    for (const std::string& problem : FitProblems(backend, form)) ADD_FAILURE() << problem;
    int shown = 0;
    for (Control* c : form.controls()) {
        if (QWidget* w = backend.WidgetOf(*c); w && w->isVisibleTo(window)) ++shown;
    }
    EXPECT_GT(shown, 0) << form.name() << " shows no control";
    const QRect screen = window->screen()->availableGeometry();
    // A screen larger than the design (640 x 480) draws the form larger than its design font.
    if (screen.width() >= 1280) {
        const double design = form.Font().size > 0 ? form.Font().size : 8.25;
        EXPECT_GT(window->font().pointSizeF(), design * 1.5) << form.name() << " does not use the room of the screen";
    }
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) { return TestNameOf(info.param); }

INSTANTIATE_TEST_SUITE_P(Registered, StartForm, ::testing::ValuesIn(ProgramNames()), TestName);

}  // namespace
}  // namespace corvane

// --screen=WxH (default 1024x768): the size of the offscreen screen of this run.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    int width = 1024, height = 768;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--screen=", 0) == 0 && !corvane::ParseScreenSize(arg.substr(9), width, height)) {
            std::cerr << "bad " << arg << " (WIDTHxHEIGHT)\n";
            return 2;
        }
    }
    if (!corvane::UseOffscreenScreen(width, height)) return 2;
    corvane::PrepareRuntimeFolder();
    int qargc = 1;
    QApplication qapp(qargc, argv);
    corvane::DropScreenDescription();
    return RUN_ALL_TESTS();
}
