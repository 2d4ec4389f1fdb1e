// Alt and a key in the Qt windows: a letter or digit that no shown button owns types nothing and
// beeps; a character made with AltGr types, whether AltGr comes as X11's Mode_switch (no Alt)
// or as Ctrl+Alt; a button's letter still presses it, in a dialog too.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <algorithm>
#include <string>

#include "platform/forms/sample_fixture.h"
#include "platform/qtforms/session_drivers.h"
#include "platform/qttext/cp1252.h"
#include "qt_app.h"

namespace corvane::sample {
namespace {

struct SampleInQt {
    SampleInQt() : folder(MakeSampleFolder("alt-keys")) {
        app.SetDataFolder(folder);
        program.Start();
        QCoreApplication::processEvents();
    }
    ~SampleInQt() { std::filesystem::remove_all(folder); }
    size_t Beeps(const std::string& control) {
        const auto& lines = app.log().lines();
        return static_cast<size_t>(std::count(lines.begin(), lines.end(), "beep " + control));
    }

    std::string folder;
    QApplication& qt_app = TestQtApp();  // before the windows
    Application app;
    QtWindowsSession qt{app};
    SampleProgram program{app};
};

TEST(AltKeys, WhatTheKeyTypesInAField) {
    struct Case {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* text;   // what the key event carries (UTF-8)
        const char* typed;  // what the field takes of it (Windows-1252)
    };
    const Qt::KeyboardModifiers alt = Qt::AltModifier, ctrl_alt = Qt::ControlModifier | Qt::AltModifier,
                                mode_switch = Qt::GroupSwitchModifier;
    const Case cases[] = {
        {"Alt and a letter", Qt::Key_Q, alt, "q", ""},
        {"Alt, Shift and a letter", Qt::Key_Q, alt | Qt::ShiftModifier, "Q", ""},
        {"Alt and a digit", Qt::Key_7, alt, "7", ""},
        {"Alt and a keypad digit", Qt::Key_7, alt | Qt::KeypadModifier, "7", ""},
        {"Alt and a letter of the layout", Qt::Key_Odiaeresis, alt, "\xc3\xb6", ""},
        {"Alt and Save's letter while Save is hidden", Qt::Key_S, alt, "s", ""},
        {"Ctrl+Alt and a letter", Qt::Key_Q, ctrl_alt, "q", ""},
        {"Ctrl+Alt and a digit", Qt::Key_2, ctrl_alt, "2", ""},
        {"AltGr as Mode_switch: @", Qt::Key_At, mode_switch, "@", "@"},
        {"AltGr as Mode_switch: a letter", Qt::Key_Adiaeresis, mode_switch, "\xc3\xa4", "\xe4"},
        {"AltGr as Ctrl+Alt: @", Qt::Key_At, ctrl_alt, "@", "@"},
        {"AltGr as Ctrl+Alt: {", Qt::Key_BraceLeft, ctrl_alt, "{", "{"},
        {"AltGr as Ctrl+Alt: [", Qt::Key_BracketLeft, ctrl_alt, "[", "["},
        {"AltGr as Ctrl+Alt: a letter", Qt::Key_Adiaeresis, ctrl_alt, "\xc3\xa4", "\xe4"},
    };
    SampleInQt s;
    TextBox& field = s.program.frmEntry.txtNum;
    auto* edit = qobject_cast<QLineEdit*>(s.qt.backend.FocusWidgetOf(field));
    ASSERT_NE(edit, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s.qt.d.SelectAll();
        s.qt.d.Type("10");
        const size_t beeps = s.Beeps("frmEntry.txtNum");
        s.qt.d.Press(c.key, c.modifiers, QString::fromUtf8(c.text));
        EXPECT_EQ(field.Text(), std::string("10") + c.typed);
        EXPECT_EQ(edit->text(), FromCp1252(field.Text()));
        EXPECT_EQ(s.Beeps("frmEntry.txtNum") - beeps, *c.typed ? 0u : 1u);
    }
    EXPECT_EQ(s.app.FocusedControl(), &field);
}

TEST(AltKeys, ADialogsButtonTakesItsLetterAndNoOther) {
    SampleInQt s;
    s.qt.d.Click(s.program.frmEntry.SSCommand2);
    ASSERT_EQ(s.app.ActiveForm(), &s.program.popVend);
    s.qt.d.Press(Qt::Key_Q, Qt::AltModifier);
    EXPECT_EQ(s.app.ActiveForm(), &s.program.popVend);
    EXPECT_EQ(s.Beeps("popVend.SSDBGrid1"), 1u);
    s.qt.d.Press(Qt::Key_X, Qt::AltModifier);  // its Exit, "E&xit"
    EXPECT_FALSE(s.program.popVend.IsLoaded());
    EXPECT_EQ(s.app.ActiveForm(), &s.program.frmEntry);
}

}  // namespace
}  // namespace corvane::sample
