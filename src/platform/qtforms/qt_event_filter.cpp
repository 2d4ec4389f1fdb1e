// What the user does in the windows, to the model: focus moves by the mouse, keys and clicks
// on another form's window. Every other focus change is put back to the model's focus.
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include "platform/qtforms/qt_view.h"
#include "platform/qttext/cp1252.h"

namespace corvane {
namespace {

// Alt and a letter or digit that reaches a widget as a key: Qt's shortcuts (the underlined
// letters of the buttons) see a key before any widget does and keep the keys they take, so
// this one belongs to nothing on the form. The clerks' system types nothing for it and sounds
// the bell, in every window. A character made with AltGr still types: on X11 it comes without
// Alt; where AltGr comes as Ctrl+Alt, what it makes is no plain letter or digit of the key
// ('@', '{', 'ä'), so with Ctrl only the ASCII letters and digits are the key's own.
bool UnownedAltKey(const QKeyEvent& key) {
    const Qt::KeyboardModifiers mods = key.modifiers();
    if (!(mods & Qt::AltModifier) || key.text().isEmpty()) return false;
    const QChar ch = key.text().at(0);
    if (mods & Qt::ControlModifier) return ch.unicode() < 0x80 && ch.isLetterOrNumber();
    return ch.isLetterOrNumber();
}

}  // namespace

bool QtBackend::eventFilter(QObject* watched, QEvent* event) {
    QEvent::Type type = event->type();
    if (type != QEvent::FocusIn && type != QEvent::KeyPress && type != QEvent::MouseButtonPress) return false;
    auto it = owner_.find(watched);
    // The key is dropped where it first reaches a widget (the focused one), before any widget
    // types it: the fields, the lists, the spinners and calendars, the message boxes, the preview.
    if (type == QEvent::KeyPress && watched->isWidgetType() && UnownedAltKey(*static_cast<QKeyEvent*>(event))) {
        if (it != owner_.end()) {
            app_.Beep(*it->second);
        } else {
            Beep();
        }
        return true;
    }
    if (it == owner_.end()) {
        if (type == QEvent::MouseButtonPress) {
            // A click on another form's window makes it the active form.
            for (auto& [form, view] : views_) {
                if (view->window == watched && app_.ActiveForm() != form) {
                    Form* f = view->form;
                    Guard([&] { app_.UserActivate(*f); });
                }
            }
        }
        return false;
    }
    Control& c = *it->second;
    if (type == QEvent::MouseButtonPress) {
        if (!c.Focusable() && app_.ActiveForm() != &c.form()) Guard([&] { app_.UserActivate(c.form()); });
        return false;
    }
    if (type == QEvent::FocusIn) {
        // Only a click moves the focus by the user's hand; every other focus change comes from
        // the model or from the window system and is put back to the model's focus.
        auto* fe = static_cast<QFocusEvent*>(event);
        if (syncing_) return false;
        if (fe->reason() == Qt::MouseFocusReason && c.Focusable()) {
            if (app_.FocusedControl() != &c) Guard([&] { app_.UserFocus(c, true); });
        } else {
            QTimer::singleShot(0, this, [this] { SyncFocus(); });
        }
        return false;
    }
    // A key is the focused widget's; the same event passed on to its parents is not a new key.
    if (watched != QApplication::focusWidget()) return false;
    auto* ke = static_cast<QKeyEvent*>(event);
    Qt::KeyboardModifiers mods = ke->modifiers();
    if (mods & (Qt::ControlModifier | Qt::AltModifier)) return false;  // accelerators, copy, paste
    if (ke->key() == Qt::Key_Tab) {
        Guard([&] { app_.UserKey(key::Tab); });
        return true;
    }
    if (ke->key() == Qt::Key_Backtab) {
        Guard([&] { app_.RunEvent([&] { app_.FocusNext(true); }); });
        return true;
    }
    int code = -1;
    switch (ke->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: code = key::Enter; break;
        case Qt::Key_Escape: code = key::Esc; break;
        case Qt::Key_Backspace: code = key::Backspace; break;
        default:
            if (!ke->text().isEmpty()) {
                QChar ch = ke->text().at(0);
                if (ch.unicode() >= 0x20 && ch.unicode() != 0x7f) code = static_cast<unsigned char>(ToCp1252Char(ch));
            }
    }
    if (code < 0) return false;  // cursor keys, Delete, Home, End: the widget's own
    bool model_types = false;
    switch (c.kind()) {
        case ControlKind::TextBox:
        case ControlKind::EditBox:
        case ControlKind::CurrencyBox:
        case ControlKind::DateBox: {
            model_types = true;
            if (auto* e = qobject_cast<QLineEdit*>(watched)) {
                auto& box = static_cast<TextBox&>(c);
                if (e->hasSelectedText()) {
                    box.TakeWindowSelection(e->selectionStart(), static_cast<int>(e->selectedText().size()));
                } else {
                    box.TakeWindowSelection(e->cursorPosition(), 0);
                }
            }
            break;
        }
        case ControlKind::Grid:
        case ControlKind::Button:
        case ControlKind::OptionButton: model_types = true; break;
        default: break;
    }
    int left = 0;
    Guard([&] { left = app_.UserKey(code); });
    if (model_types || left == 0) return true;
    return false;  // a combo, spinner or calendar handles the key its KeyPress left standing
}
}  // namespace corvane
