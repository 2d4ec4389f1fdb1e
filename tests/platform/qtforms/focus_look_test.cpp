// The focus as the clerk sees it: a button that has the focus looks focused (the screens move the
// focus from the keyboard, and a clerk must see where Enter goes), and only the field with the
// focus shows a selection.
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/forms/sample_fixture.h"
#include "platform/qtforms/qt_backend.h"
#include "qt_app.h"

namespace corvane::sample {
namespace {

QImage Look(QWidget* w) {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    return w->grab().toImage();
}

// The sample program in the Qt windows on a fresh data folder.
class FocusLook : public ::testing::Test {
protected:
    FocusLook() { app.SetDataFolder(folder); program.Start(); }
    ~FocusLook() override { std::filesystem::remove_all(folder); }

    QApplication& qt = TestQtApp();
    std::string folder = MakeSampleFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    Application app;
    QtBackend backend{app};
    SampleProgram program{app};
    FrmEntry& e = program.frmEntry;
};

// A start made again over its first window (a stopped save undone after the loads): the window
// comes back with what the load put in it afresh, the first field focused.
TEST_F(FocusLook, AStartMadeAgainShowsItsWindowAfresh) {
    app.RunEvent([&] { e.txtNum.SetText("1234"); });
    app.UnloadForAnotherStart();
    EXPECT_EQ(backend.WindowOf(e), nullptr);
    program.Start();
    QWidget* window = backend.WindowOf(e);
    ASSERT_NE(window, nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->isVisible());
    auto* num = qobject_cast<QLineEdit*>(backend.WidgetOf(e.txtNum));
    ASSERT_NE(num, nullptr);
    EXPECT_EQ(num->text(), "1001");
    EXPECT_EQ(backend.FocusWidgetOf(e.txtNum), QApplication::focusWidget());
}

TEST_F(FocusLook, AFocusedButtonIsDrawnOtherwiseThanAnUnfocusedOne) {
    QWidget* exit = backend.WidgetOf(e.cmdExit);
    ASSERT_NE(exit, nullptr);
    const QImage before = Look(exit);
    app.RunEvent([&] { e.cmdExit.SetFocus(); });
    ASSERT_EQ(app.FocusedControl(), &e.cmdExit);
    const QImage focused = Look(exit);
    EXPECT_NE(before, focused);
    app.RunEvent([&] { e.txtNum.SetFocus(); });
    EXPECT_EQ(Look(exit), before);
}

// A field entered from the keyboard shows its text selected; once the focus has left it, the
// field is drawn without a selection, also when the screen changes it afterwards (a font, its
// lock, the form fitted again) while another field has the focus. A selection the screen sets
// in the field with the focus (after refusing what was typed) is shown.
TEST_F(FocusLook, OnlyTheFieldWithTheFocusShowsASelection) {
    auto* num = qobject_cast<QLineEdit*>(backend.WidgetOf(e.txtNum));
    auto* vend = qobject_cast<QLineEdit*>(backend.WidgetOf(e.txtVend));
    ASSERT_TRUE(num && vend);
    app.RunEvent([&] {
        e.txtNum.SetText("1234");
        e.txtVend.SetText("AGRI");
        e.txtNum.SetFocus();
    });
    QCoreApplication::processEvents();
    EXPECT_EQ(num->selectedText(), "1234");
    app.RunEvent([&] { e.txtVend.SetFocus(); });
    QCoreApplication::processEvents();
    EXPECT_EQ(vend->selectedText(), "AGRI");
    EXPECT_FALSE(num->hasSelectedText());
    for (const auto& change : std::vector<std::function<void()>>{
             [&] { e.txtNum.SetBold(true); },
             [&] { e.txtNum.SetLocked(false); },
             [&] { e.Frame1.SetVisible(false); },
         }) {
        app.RunEvent(change);
        QCoreApplication::processEvents();
        EXPECT_FALSE(num->hasSelectedText()) << num->selectedText().toStdString();
        EXPECT_EQ(vend->selectedText(), "AGRI");
    }
    // The clerk moves the caret to the end; the screen then selects the whole text again.
    vend->setCursorPosition(4);
    EXPECT_FALSE(vend->hasSelectedText());
    app.RunEvent([&] { e.txtVend.SelectAll(); });
    QCoreApplication::processEvents();
    EXPECT_EQ(vend->selectedText(), "AGRI");
    // Back in the field by the keyboard, its text is selected again.
    app.RunEvent([&] { e.txtNum.SetFocus(); });
    QCoreApplication::processEvents();
    EXPECT_EQ(num->selectedText(), "1234");
}

}  // namespace
}  // namespace corvane::sample
