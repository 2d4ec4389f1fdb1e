/*
 * Carries out the driver's user actions on the Qt backend's real widgets and waits after each one
 * until the posted events have run. Almost every action starts and ends with Settle, which lets
 * the event loop catch up with the model's focus and then rethrows any exception a handler raised
 * inside a Qt event. Key actions pick their widget through KeyTarget. Control actions find their
 * widget through Target, then click the widget, set its value, or emit the signal the backend
 * listens to, which brings the model the same calls a person's action would.
 */
#include "platform/qtforms/qt_driver.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include "platform/qttext/cp1252.h"

namespace corvane {

QtDriver::QtDriver(Application& app, QtBackend& backend, QtMessageBoxes& boxes)
    : Driver(app), backend_(backend), boxes_(boxes) {
    // Registers with the message boxes so that they are answered through this driver; the
    // destructor clears this, so the boxes never keep a pointer to a destroyed driver.
    boxes_.SetDriver(this);
}

QtDriver::~QtDriver() { boxes_.SetDriver(nullptr); }

void QtDriver::Settle() {
    // Lets posted events run, and gives the window system a few turns to bring the focus to
    // the window the backend activated.
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        Control* c = app().FocusedControl();
        QWidget* want = c ? backend_.FocusWidgetOf(*c) : nullptr;
        QWidget* has = QApplication::focusWidget();
        // Stops once Qt's focus is on the wanted widget or on a child of it, or when the model has
        // no focused control. Otherwise it gives up after 20 turns.
        if (!want || has == want || (has && want->isAncestorOf(has))) break;
    }
    // Rethrows only after the loop, so that an error raised in any of the turns reaches the
    // caller.
    backend_.RethrowPending();
}

QWidget* QtDriver::Target(Control& control) const {
    QWidget* w = backend_.FocusWidgetOf(control);
    // Frames, panels and labels have no focus widget, so the placed widget is used instead.
    if (!w) w = backend_.WidgetOf(control);
    if (!w) throw std::logic_error(control.FullName() + " is not on a shown window");
    return w;
}

QWidget* QtDriver::KeyTarget() const {
    // Keys go where Qt has the focus; while the window system has not caught up with a window
    // the backend activated, to the widget of the model's focused control.
    QWidget* has = QApplication::focusWidget();
    Control* c = app().FocusedControl();
    QWidget* want = c ? backend_.FocusWidgetOf(*c) : nullptr;
    if (want && (!has || has->window() != want->window())) return want;
    return has ? has : want;
}

void QtDriver::SendKey(int qt_key, const QString& text, Qt::KeyboardModifiers mods) {
    Settle();
    QWidget* target = KeyTarget();
    if (!target) return;
    QKeyEvent press(QEvent::KeyPress, qt_key, mods, text);
    QApplication::sendEvent(target, &press);
    // The release goes to the widget focused after the press, since a key such as Tab may have
    // moved the focus.
    if (QWidget* after = KeyTarget()) {
        QKeyEvent release(QEvent::KeyRelease, qt_key, mods, text);
        QApplication::sendEvent(after, &release);
    }
    Settle();
}

void QtDriver::Type(const std::string& text) {
    for (char c : text) {
        QString s = FromCp1252(std::string(1, c));
        // Lower-case letters map to their key code, so 'c' becomes Qt::Key_A + 2, which is
        // Qt::Key_C. Any other character uses the code of its upper-case form: 'A' gives 0x41
        // (Qt::Key_A) and '5' gives 0x35 (Qt::Key_5), while the text keeps the character as typed.
        int k = (c >= 'a' && c <= 'z') ? Qt::Key_A + (c - 'a') : s.at(0).toUpper().unicode();
        SendKey(k, s);
    }
}

void QtDriver::Key(int key) {
    switch (key) {
        case key::Enter: SendKey(Qt::Key_Return, "\r"); break;
        case key::Esc: SendKey(Qt::Key_Escape, QString(QChar(27))); break;
        case key::Tab: SendKey(Qt::Key_Tab, "\t"); break;
        case key::Backspace: SendKey(Qt::Key_Backspace, QString(QChar(8))); break;
        // Any other key code is taken as a single character and typed.
        default: Type(std::string(1, static_cast<char>(key)));
    }
}

void QtDriver::Press(int qt_key, Qt::KeyboardModifiers modifiers, const std::optional<QString>& text) {
    Settle();
    if (QWidget* target = KeyTarget()) {
        target->window()->activateWindow();
        const auto key = static_cast<Qt::Key>(qt_key);
        if (text) {
            QTest::sendKeyEvent(QTest::Click, target, key, *text, modifiers);
        } else {
            QTest::keyClick(target, key, modifiers);
        }
        // A button pressed by its letter shows itself pressed and clicks a moment later (Qt's
        // animated click, 100 ms).
        if (modifiers & Qt::AltModifier) QTest::qWait(150);
    }
    Settle();
}

void QtDriver::BackTab() { SendKey(Qt::Key_Backtab, "", Qt::ShiftModifier); }

void QtDriver::Focus(Control& control) {
    Settle();
    QWidget* w = Target(control);
    w->window()->activateWindow();
    w->setFocus(Qt::MouseFocusReason);
    Settle();
}

void QtDriver::Click(Control& control) {
    Settle();
    QWidget* w = Target(control);
    // Only a focusable control is given the focus first, the way a mouse press would focus it.
    if (control.Focusable()) {
        w->window()->activateWindow();
        w->setFocus(Qt::MouseFocusReason);
        Settle();
    }
    if (control.kind() == ControlKind::Button || control.kind() == ControlKind::OptionButton) {
        // An option button takes clicks on its circle and caption only: click near its left.
        QPoint at = control.kind() == ControlKind::OptionButton ? QPoint(8, w->height() / 2) : w->rect().center();
        // Controls other than buttons and option buttons only get focused. A hidden or disabled
        // button is not clicked at all.
        if (w->isVisible() && w->isEnabled()) QTest::mouseClick(w, Qt::LeftButton, {}, at);
    }
    Settle();
}

void QtDriver::SelectAll() {
    Settle();
    if (auto* e = qobject_cast<QLineEdit*>(KeyTarget())) {
        e->selectAll();  // as a person would drag across the text
    }
    Settle();
}

void QtDriver::ChooseRow(Grid& grid, int row) {
    Focus(grid);
    auto* t = qobject_cast<QTableWidget*>(Target(grid));
    if (!t) throw std::logic_error(grid.FullName() + " has no table");
    if (row < 0) {
        // Clears the current cell, so the Enter that follows reaches the grid with no row chosen.
        t->setCurrentCell(-1, -1);
        Settle();
        SendKey(Qt::Key_Return, "\r");  // Enter with no row current
        return;
    }
    // Setting the current cell emits currentCellChanged, which the backend reports as the grid's
    // selection before the double click.
    t->setCurrentCell(row, 0);
    Settle();
    emit t->cellDoubleClicked(row, 0);  // what a double click on the row emits
    Settle();
}

void QtDriver::SelectCell(Grid& grid, int row, int column) {
    Focus(grid);
    auto* t = qobject_cast<QTableWidget*>(Target(grid));
    if (!t) throw std::logic_error(grid.FullName() + " has no table");
    t->setCurrentCell(row, column);
    Settle();
}

void QtDriver::ClickDay(MonthCalendar& calendar, int day) {
    Focus(calendar);
    auto* cal = qobject_cast<QCalendarWidget*>(Target(calendar));
    if (!cal) throw std::logic_error(calendar.FullName() + " has no calendar");
    QDate d(calendar.Year(), calendar.Month(), day);
    // Selecting the date emits selectionChanged, so the model sees the day moved before it sees
    // the click.
    cal->setSelectedDate(d);
    emit cal->clicked(d);  // what a click on the day's cell emits
    Settle();
}

void QtDriver::ArrowDays(MonthCalendar& calendar, int days) {
    Settle();
    if (app().FocusedControl() != &calendar) throw std::logic_error(calendar.FullName() + " has not the focus");
    while (days != 0) {
        // Moves by whole weeks while at least 7 days remain, then by single days. For example,
        // days = 9 sends Down once and then Right twice, and days = -3 sends Left three times.
        const int step = days >= 7 || days <= -7 ? 7 : 1;
        const int by = days > 0 ? step : -step;
        SendKey(step == 7 ? (by > 0 ? Qt::Key_Down : Qt::Key_Up) : (by > 0 ? Qt::Key_Right : Qt::Key_Left), "");
        days -= by;
    }
}

void QtDriver::ChooseItem(ComboBox& combo, int index) {
    Focus(combo);
    auto* cb = qobject_cast<QComboBox*>(backend_.WidgetOf(combo));
    if (!cb) throw std::logic_error(combo.FullName() + " has no combo box");
    cb->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, so the signal is emitted here by hand.
    emit cb->activated(index);  // what choosing from the drop-down emits
    Settle();
}

void QtDriver::SetSpinner(Spinner& spinner, int value) {
    Focus(spinner);
    auto* sb = qobject_cast<QSpinBox*>(backend_.WidgetOf(spinner));
    if (!sb) throw std::logic_error(spinner.FullName() + " has no spin box");
    // The value change emits valueChanged, which the backend passes to the model.
    sb->setValue(value);
    Settle();
}

void QtDriver::CloseBox(Form& form) {
    Settle();
    QWidget* w = backend_.WindowOf(form);
    if (!w) throw std::logic_error(form.name() + " is not shown");
    w->close();
    Settle();
}

void QtDriver::RunTimers(int elapsed_ms) {
    // Runs the event loop for the given time, so the Qt timers that fall due in that time fire.
    QTest::qWait(elapsed_ms);
    Settle();
}

}  // namespace corvane
