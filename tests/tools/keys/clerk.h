#pragma once
// A program on its edition's demo yard in the real Qt windows (offscreen), and a clerk's keys:
// every key goes to the widget that has the focus, Alt and a letter through Qt's shortcuts as a
// person's keys go.
#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <functional>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/forms/application.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/files/record_file.h"
#include "platform/forms/program.h"
#include "platform/runtime/end_program.h"
#include "platform/qtforms/qt_app.h"
#include "support/folder_bytes.h"
#include "tools/screens/qt_demo_run.h"

namespace corvane {

class Clerk {
public:
    // On a fresh demo yard of the program's edition, or on the yard `yard` writes.
    explicit Clerk(const std::string& program) : Clerk(program, EditionDemoYard(program, 1)) {}
    Clerk(const std::string& program, const WriteYard& yard) : qt_(TestQtApp()), run_(program, yard) {
        if (!run_.program) throw std::logic_error("no program " + program);
        run_.program->Start();
        QCoreApplication::processEvents();
    }
    ~Clerk() { CloseAllFiles(); }  // what a program that did not end left open

    // One step as the README writes it: Enter, Tab, Space, Down or Left presses that key;
    // "Tab to NAME" and "Shift+Tab to NAME" press it until the control NAME (form.control) has
    // the focus; "N x STEP" does STEP N times; "Alt+C", "Ctrl+Alt+C" and "AltGr+C" press the key
    // of the character C with those modifiers, typing C (a letter in lower case), where AltGr
    // comes as X11's Mode_switch, without Alt; anything else is typed, a key a character.
    void Key(const std::string& step) {
        static const std::regex tab_to(R"((Shift\+)?Tab to (\S+))");
        static const std::regex times(R"((\d+) x (.+))");
        static const std::regex chord(R"((Alt|Ctrl\+Alt|AltGr)\+(.+))");
        std::smatch m;
        if (std::regex_match(step, m, tab_to)) {
            for (int i = 0; i < 60 && Focused() != m[2]; ++i) Press(m[1].matched ? Qt::Key_Backtab : Qt::Key_Tab,
                                                                   m[1].matched ? Qt::ShiftModifier : Qt::NoModifier);
            if (Focused() != m[2]) throw std::logic_error(step + ": the focus stays on " + Focused());
        } else if (std::regex_match(step, m, times)) {
            for (int i = std::stoi(m[1]); i > 0 && !Ended(); --i) Key(m[2]);
        } else if (std::regex_match(step, m, chord)) {
            const QString ch = QString::fromUtf8(m[2].str());
            if (ch.size() != 1) throw std::logic_error(step + ": not one character");
            const Qt::KeyboardModifiers mods = m[1] == "Alt"    ? Qt::KeyboardModifiers(Qt::AltModifier)
                                               : m[1] == "AltGr" ? Qt::KeyboardModifiers(Qt::GroupSwitchModifier)
                                                                 : Qt::ControlModifier | Qt::AltModifier;
            Press(ch.at(0).toUpper().unicode(), mods, ch.toLower());
        } else if (step == "Enter") {
            Press(Qt::Key_Return);
        } else if (step == "Tab") {
            Press(Qt::Key_Tab);
        } else if (step == "Shift+Tab") {
            Press(Qt::Key_Backtab, Qt::ShiftModifier);
        } else if (step == "Space") {
            Press(Qt::Key_Space);
        } else if (step == "Down") {
            Press(Qt::Key_Down);
        } else if (step == "Left") {
            Press(Qt::Key_Left);
        } else {
            Type(step);
        }
    }
    void Do(const std::vector<std::string>& steps) {
        for (const std::string& step : steps) {
            SCOPED_TRACE(step);
            Key(step);
            if (Ended()) return;
        }
    }

    std::string Focused() const {
        return run_.app.FocusedControl() ? run_.app.FocusedControl()->FullName() : "(none)";
    }
    std::string Text(const std::string& control) const {
        Control* c = run_.app.FindControl(control);
        return c ? c->DisplayText() : "(no " + control + ")";
    }
    std::string ActiveForm() const { return run_.app.ActiveForm() ? run_.app.ActiveForm()->name() : "(none)"; }
    bool Ended() const { return ended_ || run_.app.Finished(); }
    const std::string& folder() const { return run_.folder.path(); }
    std::string File(const std::string& name) const { return testing::ReadBytes(DataFile(folder(), name)); }
    const RecordingPrintServices& printers() const { return run_.printers; }
    size_t boxes() const { return run_.driver.Boxes().size(); }
    // The event log's lines that start with `prefix` ("beep ").
    std::vector<std::string> Logged(const std::string& prefix) {
        std::vector<std::string> lines;
        for (const std::string& line : run_.app.log().lines()) {
            if (line.rfind(prefix, 0) == 0) lines.push_back(line);
        }
        return lines;
    }

private:
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, std::optional<QString> text = std::nullopt) {
        Keys([&] { run_.driver.Press(key, modifiers, text); });
    }
    void Type(const std::string& text) {
        Keys([&] { run_.driver.Type(text); });
    }
    void Keys(const std::function<void()>& keys) {
        if (Ended()) throw std::logic_error("a key after the program ended");
        try {
            keys();
        } catch (const ProgramEnded&) {
            ended_ = true;
        }
    }

    QApplication& qt_;  // before the windows
    QtDemoRun run_;
    bool ended_ = false;
};

}  // namespace corvane
