#pragma once
// The driver of the Qt backend: the same user actions as the headless driver, done to the
// real widgets with synthetic mouse and key events, so that they take the road a person's
// would (the widget, the backend's event filter, the model). It answers the message boxes by
// clicking the real boxes' buttons.
#include <QString>
#include <optional>

#include "platform/forms/driver.h"
#include "platform/qtforms/qt_backend.h"
#include "platform/qtforms/qt_msgbox.h"

namespace corvane {

class QtDriver : public Driver {
public:
    QtDriver(Application& app, QtBackend& backend, QtMessageBoxes& boxes);
    ~QtDriver() override;

    void Type(const std::string& text) override;
    void Key(int key) override;
    // A key as the keyboard gives it, with its modifiers: Qt's shortcuts see it first, so Alt
    // and a button's underlined letter press the button, as a person's keys do. The key types
    // its own character (a letter in lower case), or `text` where the layout makes another
    // (AltGr and a key: '@', '{').
    void Press(int qt_key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               const std::optional<QString>& text = std::nullopt);
    void BackTab() override;
    void Click(Control& control) override;
    void Focus(Control& control) override;
    void SelectAll() override;
    void ChooseRow(Grid& grid, int row) override;
    void SelectCell(Grid& grid, int row, int column) override;
    void ClickDay(MonthCalendar& calendar, int day) override;
    void ArrowDays(MonthCalendar& calendar, int days) override;
    void ChooseItem(ComboBox& combo, int index) override;
    void SetSpinner(Spinner& spinner, int value) override;
    void CloseBox(Form& form) override;
    void RunTimers(int elapsed_ms) override;

private:
    QWidget* Target(Control& control) const;  // throws when the control has no widget
    QWidget* KeyTarget() const;
    void SendKey(int qt_key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier);
    void Settle();  // lets posted events run and rethrows what a handler raised

    QtBackend& backend_;
    QtMessageBoxes& boxes_;
};

}  // namespace corvane
