#pragma once
// What a user does to the screens, as tests and the scenario runner say it: type, press keys,
// click, choose grid rows and calendar days, answer message boxes. The headless driver acts on
// the form model directly; the Qt driver (qtforms) acts on real widgets, which report to the
// same model, so one script gives the same event log on both.
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/forms/application.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/runtime/msgbox.h"

namespace corvane {

// The log line of a message box: msgbox STYLE "TITLE" "PROMPT" -> ANSWER
std::string MessageBoxLogLine(const std::string& prompt, int style, const std::string& title, int answer);

class Driver {
public:
    explicit Driver(Application& app) : app_(app) {}
    virtual ~Driver() = default;
    Application& app() const { return app_; }

    // Answers for the message boxes to come, in order. A box with no answer left fails the
    // test: showing it throws std::logic_error with its text, unless the driver presses Enter.
    void Answer(int answer) { answers_.push_back(answer); }
    // A box with no answer left is answered with its default button, as a clerk pressing Enter
    // would (the fault tests: a failed write shows messages no script can know in advance). A
    // run of more than kMaxEnterAnswers such boxes still throws, so a loop of boxes cannot hang.
    void PressEnterOnUnanswered(bool on) { press_enter_ = on; }
    static constexpr int kMaxEnterAnswers = 50;
    size_t PendingAnswers() const { return answers_.size(); }
    const std::vector<ShownBox>& Boxes() const { return boxes_; }
    // Takes the next scripted answer for a box being shown, records and logs the box.
    int NextAnswer(const std::string& prompt, int style, const std::string& title);

    // Types into the focused control at its caret (a field entered by keyboard or by code has
    // its text selected, so typing replaces it). Characters are keys: KeyPress sees each.
    virtual void Type(const std::string& text) = 0;
    // Clicks into the control unless it has the focus, selects its text and types.
    void TypeInto(Control& control, const std::string& text);
    // A key in the focused control: key::Enter, key::Esc, key::Backspace, a character code;
    // key::Tab moves to the next control in tab order.
    virtual void Key(int key) = 0;
    virtual void BackTab() = 0;
    virtual void Click(Control& control) = 0;   // focuses it first when it can take the focus
    virtual void Focus(Control& control) = 0;   // a click into a field
    virtual void SelectAll() = 0;               // in the focused text box
    virtual void ChooseRow(Grid& grid, int row) = 0;  // a double click on the row
    virtual void SelectCell(Grid& grid, int row, int column) = 0;
    virtual void ClickDay(MonthCalendar& calendar, int day) = 0;  // in the month shown
    // The arrow keys in the focused calendar: the highlighted day moves by `days` (a week a
    // Down or Up, a day a Right or Left), into the next or last month as it goes.
    virtual void ArrowDays(MonthCalendar& calendar, int days) = 0;
    virtual void ChooseItem(ComboBox& combo, int index) = 0;
    virtual void SetSpinner(Spinner& spinner, int value) = 0;
    virtual void CloseBox(Form& form) = 0;
    virtual void RunTimers(int elapsed_ms) = 0;

    // "form.control", or a control name looked up on the active form and then on every loaded
    // form. Throws std::logic_error when there is none.
    Control& Find(const std::string& name) const;
    template <class T>
    T& Get(const std::string& name) const {
        Control& c = Find(name);
        T* t = dynamic_cast<T*>(&c);
        if (!t) throw std::logic_error("control " + name + " is not of the kind asked for");
        return *t;
    }

private:
    Application& app_;
    std::deque<int> answers_;
    std::vector<ShownBox> boxes_;
    bool press_enter_ = false;
    int enter_answers_ = 0;
};

// The driver of the headless backend. It answers message boxes itself while it lives.
class HeadlessDriver : public Driver, public MessageBoxes {
public:
    explicit HeadlessDriver(Application& app);
    ~HeadlessDriver() override;

    int Show(const std::string& prompt, int style, const std::string& title) override;

    void Type(const std::string& text) override;
    void Key(int key) override;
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
    std::vector<std::pair<Timer*, int>> timer_elapsed_;
};

}  // namespace corvane
