// A button that has the focus looks focused: the screens move the focus from the keyboard, and
// a clerk must see where Enter goes.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "platform/forms/sample_fixture.h"
#include "platform/qtforms/qt_backend.h"
#include "qt_app.h"

namespace corvane::sample {
namespace {

QImage Look(QWidget* w) {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    return w->grab().toImage();
}

TEST(FocusLook, AFocusedButtonIsDrawnOtherwiseThanAnUnfocusedOne) {
    TestQtApp();
    std::string folder = MakeSampleFolder("focuslook");
    Application app;
    app.SetDataFolder(folder);
    QtBackend backend(app);
    SampleProgram program(app);
    program.Start();
    FrmEntry& e = program.frmEntry;
    QWidget* exit = backend.WidgetOf(e.cmdExit);
    ASSERT_NE(exit, nullptr);
    const QImage before = Look(exit);
    app.RunEvent([&] { e.cmdExit.SetFocus(); });
    ASSERT_EQ(app.FocusedControl(), &e.cmdExit);
    const QImage focused = Look(exit);
    EXPECT_NE(before, focused);
    app.RunEvent([&] { e.txtNum.SetFocus(); });
    EXPECT_EQ(Look(exit), before);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace corvane::sample
