/*
 * Controls add themselves to their form's control list when built. When destroyed, they remove
 * themselves, clear the form's active-control pointer and notify the application. Property setters
 * store into the common state and ask the backend to redraw only once the form is loaded. Focus
 * and key events reach their handlers through the application's event runner. Containers record
 * layout rows and set each placed control's parent, which the shown and focus checks walk upward.
 */
#include "platform/forms/control.h"

#include "platform/forms/application.h"
#include "platform/forms/form.h"

namespace corvane {

const char* ControlKindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::Label: return "label";
        case ControlKind::TextBox: return "textbox";
        case ControlKind::EditBox: return "editbox";
        case ControlKind::CurrencyBox: return "currencybox";
        case ControlKind::DateBox: return "datebox";
        case ControlKind::Button: return "button";
        case ControlKind::OptionButton: return "option";
        case ControlKind::Frame: return "frame";
        case ControlKind::Panel: return "panel";
        case ControlKind::OptionList: return "optionlist";
        case ControlKind::ComboBox: return "combo";
        case ControlKind::Spinner: return "spinner";
        case ControlKind::Grid: return "grid";
        case ControlKind::Calendar: return "calendar";
        case ControlKind::Timer: return "timer";
        case ControlKind::Custom: return "custom";
    }
    // Reached only for a value outside the named kinds, since each listed kind returns above.
    return "control";
}

Control::Control(Form& form, std::string name, ControlKind kind)
    : form_(form), name_(std::move(name)), kind_(kind) {
    // Registration happens in the base constructor, so the form already lists this control before
    // a derived constructor has finished.
    form_.controls_.push_back(this);
}

// A form's controls are members of the form's class, destroyed before the form's own
// destructor runs: neither the form nor the application may keep pointing at one.
Control::~Control() {
    std::erase(form_.controls_, this);
    if (form_.active_control_ == this) form_.active_control_ = nullptr;
    form_.app_.ControlDestroyed(*this);
}

std::string Control::FullName() const { return form_.name() + "." + name_; }

Application& Control::app() const { return form_.app(); }

void Control::Changed() {
    // Before the form loads nothing is drawn, so changes are only stored.
    if (form_.IsLoaded()) app().backend().ControlChanged(*this);
}

void Control::SetVisible(bool visible) {
    // Setting the same value again does nothing: no redraw and no notice to the application.
    if (common_.visible == visible) return;
    common_.visible = visible;
    Changed();
    // Only hiding notifies the application; making the control visible again does not.
    if (!visible) app().ControlHidden(*this);
}

void Control::SetEnabled(bool enabled) {
    if (common_.enabled == enabled) return;
    common_.enabled = enabled;
    Changed();
    if (!enabled) app().ControlHidden(*this);
}

// Unlike the other setters, this asks for no redraw.
void Control::SetTabStop(bool stop) { common_.tab_stop = stop; }

void Control::SetFont(const FontSpec& font) {
    common_.font = font;
    Changed();
}

void Control::SetBold(bool bold) {
    common_.font.bold = bold;
    Changed();
}

bool Control::IsShown() const {
    if (!common_.visible) return false;
    // The walk stops at the first container that is not a control, so the form's own visibility is
    // left to CanTakeFocus.
    for (Container* p = parent_; p; ) {
        Control* c = p->AsControl();
        if (!c) break;
        if (!c->common_.visible) return false;
        p = c->parent_;
    }
    return true;
}

bool Control::Focusable() const {
    switch (kind_) {
        case ControlKind::Label:
        case ControlKind::Frame:
        case ControlKind::Panel:
        case ControlKind::OptionList:
        case ControlKind::Timer: return false;
        default: return true;
    }
}

bool Control::CanTakeFocus() const {
    if (!Focusable() || !IsShown() || !common_.enabled) return false;
    for (Container* p = parent_; p; ) {
        Control* c = p->AsControl();
        if (!c) break;
        if (!c->common_.enabled) return false;
        p = c->parent_;
    }
    return form_.IsLoaded() && form_.IsVisible();
}

void Control::SetFocus() { app().SetFocus(*this); }

bool Control::HasFocus() const { return app().FocusedControl() == this; }

void Control::RaiseGotFocus() {
    if (got_focus_) app().RunEvent(got_focus_);
}

void Control::RaiseLostFocus() {
    if (lost_focus_) app().RunEvent(lost_focus_);
}

void Control::RaiseKeyPress(int& key) {
    // The key is captured by reference, so a handler may change it and the caller sees the new
    // value.
    if (key_press_) app().RunEvent([&] { key_press_(key); });
}

void Control::DefaultKey(int) {}

void Container::SetLayout(std::initializer_list<std::initializer_list<Cell>> rows) {
    for (const auto& row : rows) AddRow(row);
}

void Container::AddRow(std::initializer_list<Cell> row) {
    LayoutRow cells(row);
    for (const Cell& cell : cells) {
        // An empty cell keeps its span in the layout row but adds no child.
        if (!cell.control) continue;
        // Each placement appends to children, and the parent becomes the container that placed it
        // last.
        cell.control->parent_ = this;
        children_.push_back(cell.control);
    }
    layout_.push_back(std::move(cells));
}

}  // namespace corvane
