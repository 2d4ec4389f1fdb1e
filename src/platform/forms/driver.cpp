/*
 * The base Driver answers message boxes from a queue of scripted answers and finds controls by
 * name; the headless driver turns each scripted action into calls on the Application and on the
 * controls' user methods. Grid, calendar-day, combo and spinner actions first click the control
 * through UserClick, so it takes the focus and logs as a user's click would. They then run the
 * control's user method inside RunEvent. While the headless driver lives it is the message box
 * handler, so every box shown reaches NextAnswer. RunTimers keeps each timer's elapsed time across
 * calls in timer_elapsed_.
 */
#include "platform/forms/driver.h"

#include <chrono>

namespace corvane {

std::string MessageBoxLogLine(const std::string& prompt, int style, const std::string& title, int answer) {
    return "msgbox " + std::to_string(style) + " \"" + title + "\" \"" + prompt + "\" -> " + std::to_string(answer);
}

// Scripted answers come first, in the order given. The default button is taken only when they have
// run out and Enter pressing is on. enter_answers_ is never reset here, so the limit counts every
// Enter answer given while the driver lives.
int Driver::NextAnswer(const std::string& prompt, int style, const std::string& title) {
    int answer = 0;
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
    } else if (press_enter_ && enter_answers_ < kMaxEnterAnswers) {
        ++enter_answers_;
        answer = DefaultAnswer(style);
    } else {
        throw std::logic_error("unexpected message box: \"" + prompt + "\" (title \"" + title + "\")");
    }
    // A box that threw is neither recorded nor logged.
    boxes_.push_back({prompt, style, title, answer});
    app_.log().Add(MessageBoxLogLine(prompt, style, title, answer));
    return answer;
}

void Driver::TypeInto(Control& control, const std::string& text) {
    // The focus is moved only when needed. A control that still lacks it afterwards throws, rather
    // than the text going to whichever control holds the focus.
    if (!control.HasFocus()) Focus(control);
    if (!control.HasFocus()) throw std::logic_error(control.FullName() + " cannot take the focus");
    // Selecting all makes the typed text replace the whole field, not go in at the caret.
    SelectAll();
    Type(text);
}

Control& Driver::Find(const std::string& name) const {
    // A dotted name goes straight to the application's lookup. A bare name prefers the active
    // form, and then the first loaded form in the application's order that has it.
    if (name.find('.') != std::string::npos) {
        if (Control* c = app_.FindControl(name)) return *c;
        throw std::logic_error("no control " + name);
    }
    if (Form* active = app_.ActiveForm()) {
        if (Control* c = active->Find(name)) return *c;
    }
    for (Form* f : app_.forms()) {
        if (!f->IsLoaded()) continue;
        if (Control* c = f->Find(name)) return *c;
    }
    throw std::logic_error("no control " + name + " on a loaded form");
}

// ---- headless

HeadlessDriver::HeadlessDriver(Application& app) : Driver(app) { SetMessageBoxes(this); }

// Unregistered here so that boxes shown after the driver is gone do not reach it.
HeadlessDriver::~HeadlessDriver() { SetMessageBoxes(nullptr); }

int HeadlessDriver::Show(const std::string& prompt, int style, const std::string& title) {
    return NextAnswer(prompt, style, title);
}

void HeadlessDriver::Type(const std::string& text) {
    // The cast through unsigned char turns bytes above 127 into codes 128-255 rather than negative
    // keys.
    for (char c : text) app().UserKey(static_cast<unsigned char>(c));
}

void HeadlessDriver::Key(int key) { app().UserKey(key); }

void HeadlessDriver::BackTab() {
    // Runs as an event that moves the focus directly; no key passes through UserKey, so no
    // KeyPress sees it.
    app().RunEvent([&] { app().FocusNext(true); });
}

void HeadlessDriver::Click(Control& control) { app().UserClick(control); }

void HeadlessDriver::Focus(Control& control) { app().UserFocus(control, true); }

void HeadlessDriver::SelectAll() {
    // Does nothing when no control has the focus or the focused one is not a text box.
    if (auto* box = dynamic_cast<TextBox*>(app().FocusedControl())) box->SelectAll();
}

void HeadlessDriver::ChooseRow(Grid& grid, int row) {
    app().UserClick(grid);
    app().RunEvent([&] { grid.UserChooseRow(row); });
}

void HeadlessDriver::SelectCell(Grid& grid, int row, int column) {
    app().UserClick(grid);
    app().RunEvent([&] { grid.UserSelect(row, column); });
}

void HeadlessDriver::ClickDay(MonthCalendar& calendar, int day) {
    app().UserClick(calendar);
    // The year and month are read when the event runs, so the day is always taken in the month the
    // calendar shows.
    app().RunEvent([&] { calendar.UserClickDay(calendar.Year(), calendar.Month(), day); });
}

void HeadlessDriver::ArrowDays(MonthCalendar& calendar, int days) {
    using namespace std::chrono;
    // Arrow keys act only on the focused calendar; this throws before any date is computed.
    if (app().FocusedControl() != &calendar) throw std::logic_error(calendar.FullName() + " has not the focus");
    const year_month_day from{year{calendar.Year()}, month{static_cast<unsigned>(calendar.Month())},
                              day{static_cast<unsigned>(calendar.Day())}};
    // The sum goes through sys_days, so it crosses month and year ends: 2024-01-30 plus 3 days
    // gives 2024-02-02, and 2000-03-01 minus 1 gives 2000-02-29.
    const year_month_day to{sys_days{from} + std::chrono::days{days}};
    app().RunEvent([&] {
        calendar.UserMoveDay(static_cast<int>(to.year()), static_cast<int>(static_cast<unsigned>(to.month())),
                             static_cast<int>(static_cast<unsigned>(to.day())));
    });
}

void HeadlessDriver::ChooseItem(ComboBox& combo, int index) {
    app().UserClick(combo);
    app().RunEvent([&] { combo.UserChoose(index); });
}

void HeadlessDriver::SetSpinner(Spinner& spinner, int value) {
    app().UserClick(spinner);
    app().RunEvent([&] { spinner.UserSetValue(value); });
}

void HeadlessDriver::CloseBox(Form& form) { form.UserCloseBox(); }

void HeadlessDriver::RunTimers(int elapsed_ms) {
    // Every enabled timer of a loaded form fires once for each whole interval that passes.
    for (Form* f : app().forms()) {
        if (!f->IsLoaded()) continue;
        for (Control* c : f->controls()) {
            if (c->kind() != ControlKind::Timer) continue;
            auto* t = static_cast<Timer*>(c);
            auto it = std::find_if(timer_elapsed_.begin(), timer_elapsed_.end(),
                                   [t](const auto& p) { return p.first == t; });
            // A timer gets its entry at zero the first time it is seen, even while disabled.
            if (it == timer_elapsed_.end()) {
                timer_elapsed_.push_back({t, 0});
                it = timer_elapsed_.end() - 1;
            }
            // Disabled timers gain no time. This also ensures a positive interval, so the loop
            // below cannot spin on zero.
            if (!t->TimerEnabled()) continue;
            it->second += elapsed_ms;
            // The conditions are checked again after each firing, because the handler may disable
            // the timer or unload its form. With interval 100 and 250 ms elapsed, it fires twice
            // and carries 50 ms into the next call.
            while (it->second >= t->Interval() && f->IsLoaded() && t->TimerEnabled()) {
                it->second -= t->Interval();
                t->RaiseTimer();
            }
        }
    }
}

}  // namespace corvane
