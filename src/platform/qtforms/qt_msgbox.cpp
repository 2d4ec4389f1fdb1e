/*
 * Shows a modal QMessageBox built from a style code and returns the answer code of the button that
 * was clicked. The constructor registers the object with SetMessageBoxes and the destructor clears
 * that registration. With a driver set, the driver's next answer is fetched first, and a
 * zero-delay timer clicks the matching button once the box's event loop runs. Without a driver,
 * every answer is written to the application's log.
 */
#include "platform/qtforms/qt_msgbox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <vector>

#include "platform/forms/application.h"
#include "platform/forms/driver.h"
#include "platform/qttext/cp1252.h"

namespace corvane {

QtMessageBoxes::QtMessageBoxes(Application& app) : app_(app) { SetMessageBoxes(this); }

QtMessageBoxes::~QtMessageBoxes() { SetMessageBoxes(nullptr); }

int QtMessageBoxes::Show(const std::string& prompt, int style, const std::string& title) {
    // The answer is taken before the box is built, so each Show uses up one scripted answer;
    // without a driver the 0 is never read.
    int scripted = driver_ ? driver_->NextAnswer(prompt, style, title) : 0;

    QWidget* was_active = QApplication::activeWindow();
    QMessageBox box(was_active);
    box.setWindowTitle(FromCp1252(title.empty() ? ProgramName() : title));
    box.setText(FromCp1252(prompt));
    // Bits 0x70 choose the icon; any value other than the four known ones gives no icon.
    switch (style & 0x70) {
        case mb::Critical: box.setIcon(QMessageBox::Critical); break;
        case mb::Question: box.setIcon(QMessageBox::Question); break;
        case mb::Exclamation: box.setIcon(QMessageBox::Warning); break;
        case mb::Information: box.setIcon(QMessageBox::Information); break;
        default: box.setIcon(QMessageBox::NoIcon); break;
    }
    struct Choice { const char* text; int answer; QMessageBox::ButtonRole role; };
    std::vector<Choice> choices;
    // The low three bits choose the set of buttons; an unknown value falls back to a single OK.
    switch (style & 7) {
        case mb::OKCancel: choices = {{"OK", mb::OK, QMessageBox::AcceptRole}, {"Cancel", mb::Cancel, QMessageBox::RejectRole}}; break;
        case mb::AbortRetryIgnore:
            choices = {{"&Abort", mb::Abort, QMessageBox::RejectRole}, {"&Retry", mb::Retry, QMessageBox::AcceptRole},
                       {"&Ignore", mb::Ignore, QMessageBox::AcceptRole}};
            break;
        case mb::YesNoCancel:
            choices = {{"&Yes", mb::Yes, QMessageBox::YesRole}, {"&No", mb::No, QMessageBox::NoRole},
                       {"Cancel", mb::Cancel, QMessageBox::RejectRole}};
            break;
        case mb::YesNo: choices = {{"&Yes", mb::Yes, QMessageBox::YesRole}, {"&No", mb::No, QMessageBox::NoRole}}; break;
        case mb::RetryCancel: choices = {{"&Retry", mb::Retry, QMessageBox::AcceptRole}, {"Cancel", mb::Cancel, QMessageBox::RejectRole}}; break;
        default: choices = {{"OK", mb::OK, QMessageBox::AcceptRole}}; break;
    }
    std::vector<QPushButton*> buttons;
    for (const auto& c : choices) buttons.push_back(box.addButton(QString::fromLatin1(c.text), c.role));
    // The default button, the one Enter presses.
    for (size_t i = 0; i < choices.size(); ++i) {
        // When DefaultAnswer names no button of this set, no default button is set here.
        if (choices[i].answer == DefaultAnswer(style)) box.setDefaultButton(buttons[i]);
    }
    // Esc answers with Cancel where there is one, else with the only button.
    for (size_t i = 0; i < choices.size(); ++i) {
        // For example, YesNo has two buttons and no Cancel, so no escape button is set; a lone OK
        // is its own escape button.
        if (choices[i].answer == mb::Cancel || choices.size() == 1) box.setEscapeButton(buttons[i]);
    }

    if (driver_) {
        QPushButton* target = nullptr;
        for (size_t i = 0; i < choices.size(); ++i) {
            if (choices[i].answer == scripted) target = buttons[i];
        }
        // Throwing before exec keeps a scripted run from blocking on a box that nothing would
        // answer.
        if (!target) throw std::logic_error("scripted answer " + std::to_string(scripted) + " is not a button of \"" + prompt + "\"");
        // A zero-delay shot runs only once exec's event loop is running; using target as the
        // context ties the call to the button's lifetime.
        QTimer::singleShot(0, target, [target] { target->click(); });
    }
    box.exec();
    // The window the box came from gets the keyboard back at once (the window system may leave
    // no window active after a modal box), so that the next key reaches the focused field.
    if (was_active && was_active->isVisible()) {
        was_active->activateWindow();
        if (QWidget* focus = was_active->focusWidget()) focus->setFocus(Qt::ActiveWindowFocusReason);
    }
    // When clickedButton matches none of the buttons, the first choice's answer is returned.
    int answer = choices.front().answer;
    for (size_t i = 0; i < choices.size(); ++i) {
        if (box.clickedButton() == buttons[i]) answer = choices[i].answer;
    }
    // Only boxes that a person answered are logged.
    if (!driver_) app_.log().Add(MessageBoxLogLine(prompt, style, title, answer));
    return answer;
}

}  // namespace corvane
