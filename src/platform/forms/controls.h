#pragma once
// The controls a screen is made of. Each is declared as a member of its form with the
// system's own name:  TextBox txtNum{*this, "txtNum"};
#include <string>
#include <vector>

#include "platform/forms/control.h"

namespace corvane {

enum class Align { Left, Right, Center };

// A caption that the user cannot edit.
class Label : public Control {
public:
    Label(Form& form, std::string name, std::string caption = "");
    const std::string& Caption() const { return s_.caption; }
    void SetCaption(const std::string& caption);
    int Lines() const { return s_.lines; }
    void SetLines(int lines);  // rows of text the label is high
    Align Alignment() const { return s_.align; }
    void SetAlignment(Align align);
    std::string DisplayText() const override { return s_.caption; }
    void SaveDesign() override { Control::SaveDesign(); design_ = s_; }
    void RestoreDesign() override { Control::RestoreDesign(); s_ = design_; }

private:
    struct State { std::string caption; int lines = 1; Align align = Align::Left; };
    State s_, design_;
};

// A one-line text field. Typing goes in at the caret and replaces the selection; a field
// entered by keyboard or by code (the Enter walk, Tab, a refusal) has its whole text selected,
// so typing replaces it. Until the clerk types or moves the caret there, a text the screen sets
// while the field has the focus (a value proposed as the field is entered) is selected too.
class TextBox : public Control {
public:
    TextBox(Form& form, std::string name, ControlKind kind = ControlKind::TextBox);
    const std::string& Text() const { return s_.text; }
    virtual void SetText(const std::string& text);
    int MaxLength() const { return s_.max_length; }  // 0: no limit
    void SetMaxLength(int n);
    bool Locked() const { return s_.locked; }
    void SetLocked(bool locked);
    Align Alignment() const { return s_.align; }
    void SetAlignment(Align align);
    int SelStart() const { return s_.sel_start; }
    int SelLength() const { return s_.sel_length; }
    // The selection the screen sets, shown in the window.
    void SetSelection(int start, int length);
    void SelectAll() { SetSelection(0, static_cast<int>(EditText().size())); }
    // The selection the window holds as a key reaches the field, taken as it stands: nothing is
    // redrawn and a field entered by keyboard stays untouched.
    void TakeWindowSelection(int start, int length) { Select(start, length); }

    // What the field shows while it is being typed into (the same as Text() but for a date box).
    virtual const std::string& EditText() const { return s_.text; }
    // The user's editing keys (from the driver or the Qt backend): one character in, one
    // character back, or the whole edited text (cursor keys, delete and paste in Qt).
    void TypeChar(char c);
    void Backspace();
    virtual void UserEdit(const std::string& text, int caret);
    // The clerk moved the caret or selected text (cursor keys, the mouse).
    void UserSelect(int start, int length);

    void DefaultKey(int key) override;
    void FocusEntered(bool by_mouse) override;
    std::string DisplayText() const override { return EditText(); }
    void SaveDesign() override { Control::SaveDesign(); design_ = s_; }
    void RestoreDesign() override { Control::RestoreDesign(); s_ = design_; }

protected:
    virtual void ReplaceEdit(const std::string& text);
    // The selection alone, kept within the text (the edits redraw the field themselves).
    void Select(int start, int length);
    std::string& raw_text() { return s_.text; }
    void Touched() { s_.untouched = false; }

private:
    struct State {
        std::string text;
        int max_length = 0;
        bool locked = false;
        Align align = Align::Left;
        int sel_start = 0;
        int sel_length = 0;
        bool untouched = false;  // entered by keyboard or code, not typed into since
    };
    State s_, design_;
};

// The edit box whose text the screens read as a number.
class EditBox : public TextBox {
public:
    EditBox(Form& form, std::string name) : TextBox(form, std::move(name), ControlKind::EditBox) {}
    // The number the text begins with (blanks skipped, sign, digits, one point); 0 if none.
    double Value() const;
};

// An amount box: text as set or typed, value read as currency ("$" and "," ignored).
class CurrencyBox : public TextBox {
public:
    CurrencyBox(Form& form, std::string name);
    double Value() const;
    void SetValue(double value);  // shown with two decimals
};

// A date box. It accepts "MM/DD/YY", "MM-DD-YY", "M-DD-YYYY" (blanks around are ignored),
// and six or eight digits, and reads back as "MM-DD-YYYY": month in characters 1-2, day in 4-5,
// the four-digit year in 7-10. A two-digit year from 80 up is 19YY, below 80 20YY. An empty
// text stays empty. Setting an impossible date by code is run-time error 380; a date the user
// typed is taken when the focus leaves the box, and an impossible one is refused (the box goes
// back to the date it held).
class DateBox : public TextBox {
public:
    DateBox(Form& form, std::string name);
    void SetText(const std::string& text) override;
    const std::string& EditText() const override;
    void UserEdit(const std::string& text, int caret) override;
    void CommitEdit() override;
    bool Editing() const { return editing_; }
    void RestoreDesign() override { TextBox::RestoreDesign(); editing_ = false; edit_.clear(); }

    // "MM-DD-YYYY" for a valid date text as above, "" for an empty one, false for anything else.
    static bool Normalize(const std::string& text, std::string& out);

protected:
    void ReplaceEdit(const std::string& text) override;

private:
    bool editing_ = false;
    std::string edit_;
};

// A push button: a caption with an "&" accelerator, or a picture alone. Click is raised by a
// user's click (after the button took the focus) and by SetValue(true) from code.
class Button : public Control {
public:
    Button(Form& form, std::string name, std::string caption = "");
    const std::string& Caption() const { return s_.caption; }
    void SetCaption(const std::string& caption);
    // A picture shown instead of a caption: "printer", "calendar" or "pick".
    const std::string& Picture() const { return s_.picture; }
    void SetPicture(const std::string& picture);
    void SetValue(bool value);  // true raises Click at once
    void OnClick(Handler h) { click_ = std::move(h); }
    void RaiseClick();
    void DefaultKey(int key) override;  // Enter and the space bar click a focused button
    std::string DisplayText() const override { return s_.caption; }
    void SaveDesign() override { Control::SaveDesign(); design_ = s_; }
    void RestoreDesign() override { Control::RestoreDesign(); s_ = design_; }

private:
    struct State { std::string caption, picture; };
    State s_, design_;
    Handler click_;
};

// An option button; the options of one container form a group in which at most one is set
// (a group may have none set). Setting one raises its Click.
class OptionButton : public Control {
public:
    OptionButton(Form& form, std::string name, std::string caption = "");
    const std::string& Caption() const { return s_.caption; }
    void SetCaption(const std::string& caption);
    bool Value() const { return s_.value; }
    void SetValue(bool value);
    void OnClick(Handler h) { click_ = std::move(h); }
    void DefaultKey(int key) override;  // the space bar sets it
    std::string DisplayText() const override { return s_.value ? "(*) " + s_.caption : "( ) " + s_.caption; }
    void SaveDesign() override { Control::SaveDesign(); design_ = s_; }
    void RestoreDesign() override { Control::RestoreDesign(); s_ = design_; }

private:
    struct State { std::string caption; bool value = false; };
    State s_, design_;
    Handler click_;
};

// A captioned box around controls; hiding it hides what is inside.
class Frame : public Control, public Container {
public:
    Frame(Form& form, std::string name, std::string caption = "", ControlKind kind = ControlKind::Frame);
    const std::string& Caption() const { return s_.caption; }
    void SetCaption(const std::string& caption);
    Control* AsControl() override { return this; }
    std::string DisplayText() const override { return s_.caption; }
    void SaveDesign() override { Control::SaveDesign(); design_ = s_; }
    void RestoreDesign() override { Control::RestoreDesign(); s_ = design_; }

private:
    struct State { std::string caption; };
    State s_, design_;
};

// A 3D panel: frames controls and can show a text of its own.
class Panel : public Frame {
public:
    Panel(Form& form, std::string name, std::string caption = "")
        : Frame(form, std::move(name), std::move(caption), ControlKind::Panel) {}
};

// A frame of grouped options with a key event of its own: a key pressed on one of its options
// reaches the option's KeyPress first and then, unless swallowed, the list's.
class OptionList : public Frame {
public:
    OptionList(Form& form, std::string name, std::string caption = "")
        : Frame(form, std::move(name), std::move(caption), ControlKind::OptionList) {}
};

// A combo box: a drop-down list, or an editable box with a list. Its text may be set to
// anything, in the list or not. Click is raised when an entry is chosen (by the user or by
// setting the list index from code).
class ComboBox : public Control {
public:
    enum class Style { DropDownList, Editable };
    ComboBox(Form& form, std::string name, Style style = Style::DropDownList);
    Style style() const { return style_; }
    void AddItem(const std::string& item);
    void Clear();
    int ListCount() const { return static_cast<int>(s_.items.size()); }
    const std::string& List(int index) const;  // run-time error 381 out of range
    const std::vector<std::string>& Items() const { return s_.items; }
    int ListIndex() const { return s_.list_index; }  // -1: none
    void SetListIndex(int index);
    const std::string& Text() const { return s_.text; }
    void SetText(const std::string& text);
    void OnClick(Handler h) { click_ = std::move(h); }
    // The user chose entry index from the list.
    void UserChoose(int index);
    std::string DisplayText() const override { return s_.text; }
    void SaveDesign() override { Control::SaveDesign(); design_ = s_; }
    void RestoreDesign() override { Control::RestoreDesign(); s_ = design_; }

private:
    struct State { std::vector<std::string> items; int list_index = -1; std::string text; };
    Style style_;
    State s_, design_;
    Handler click_;
};

// An up-down box of whole numbers.
class Spinner : public Control {
public:
    Spinner(Form& form, std::string name);
    int Value() const { return s_.value; }
    void SetValue(int value);  // kept within the range
    int Min() const { return s_.min; }
    int Max() const { return s_.max; }
    void SetRange(int min, int max);
    void OnChange(Handler h) { change_ = std::move(h); }
    void UserSetValue(int value);
    std::string DisplayText() const override { return std::to_string(s_.value); }
    void SaveDesign() override { Control::SaveDesign(); design_ = s_; }
    void RestoreDesign() override { Control::RestoreDesign(); s_ = design_; }

private:
    struct State { int value = 0, min = 0, max = 100; };
    State s_, design_;
    Handler change_;
};

// A data grid of text rows. A row is added as one text split at the field separator. The
// current row is below 0 when none is current. Typing goes into the current cell when its
// column is editable; a Tab that the KeyPress handler put in place of a key moves to the next
// visible column. A grid with an editable column takes typing: when it gets the focus with no
// row current, its first row becomes current; the first key typed into a cell just made current
// replaces the cell's text; a key typed where no typing is taken is refused with a beep.
class Grid : public Control {
public:
    struct Column {
        std::string heading;
        bool visible = true;
        bool editable = false;
    };
    Grid(Form& form, std::string name);
    const std::string& Caption() const { return s_.caption; }
    void SetCaption(const std::string& caption);
    void SetColumns(const std::vector<Column>& columns);
    const std::vector<Column>& Columns() const { return s_.columns; }
    int ColumnCount() const { return static_cast<int>(s_.columns.size()); }
    void SetColumnVisible(int column, bool visible);
    void SetColumnEditable(int column, bool editable);
    bool TakesTyping() const;  // some column is editable
    char FieldSeparator() const { return s_.separator; }
    void SetFieldSeparator(char separator);
    double FontSize() const { return s_.font_size; }
    void SetFontSize(double size);

    void AddItem(const std::string& row_text);
    void RemoveAll();
    int Rows() const { return static_cast<int>(s_.cells.size()); }
    int Row() const { return s_.row; }
    void SetRow(int row);  // -1 for none; run-time error 381 beyond the rows
    int Col() const { return s_.col; }
    void SetCol(int column);
    const std::string& CellText(int row, int column) const;
    void SetCellText(int row, int column, const std::string& text);
    // The text of a column of the current row ("" when no row is current).
    std::string ColumnText(int column) const;
    void SetColumnText(int column, const std::string& text);

    void OnRowChosen(Handler h) { row_chosen_ = std::move(h); }
    // User actions: make a cell current; choose a row (double click or Enter on it).
    void UserSelect(int row, int column);
    void UserChooseRow(int row);
    void DefaultKey(int key) override;
    void FocusEntered(bool by_mouse) override;
    std::string DisplayText() const override;
    void SaveDesign() override { Control::SaveDesign(); design_ = s_; }
    void RestoreDesign() override { Control::RestoreDesign(); s_ = design_; }

private:
    struct State {
        std::string caption;
        std::vector<Column> columns;
        char separator = '\t';
        double font_size = 0;
        std::vector<std::vector<std::string>> cells;
        int row = -1;
        int col = 0;
        bool cell_entered = false;  // the current cell was just made current: typing replaces it
    };
    void TypeIntoCell(int key);
    State s_, design_;
    Handler row_chosen_;
};

// A month calendar: day, month and year as numbers. Setting a value that makes no date is
// run-time error 380; a new month or year keeps the day when it exists there and otherwise
// takes the last day of the month. DayClicked is raised when the user clicks a day; a day the
// user moves the highlight to from the keyboard is the calendar's day too, without the event.
class MonthCalendar : public Control {
public:
    MonthCalendar(Form& form, std::string name);
    int Day() const { return s_.day; }
    int Month() const { return s_.month; }
    int Year() const { return s_.year; }
    void SetDay(int day);
    void SetMonth(int month);
    void SetYear(int year);
    void OnDayClicked(Handler h) { day_clicked_ = std::move(h); }
    // Raised when the user's moves bring another month or year into view.
    void OnPageChanged(Handler h) { page_changed_ = std::move(h); }
    void UserClickDay(int year, int month, int day);
    // The highlighted day moved by the arrow keys (no event).
    void UserMoveDay(int year, int month, int day);
    // The month page that the user turned to (no event).
    void UserShowMonth(int year, int month);
    std::string DisplayText() const override;
    void SaveDesign() override { Control::SaveDesign(); design_ = s_; }
    void RestoreDesign() override { Control::RestoreDesign(); s_ = design_; }

private:
    struct State { int day = 1, month = 1, year = 2000; };
    State s_, design_;
    Handler day_clicked_, page_changed_;
};

// A timer: raises Timer every interval while enabled and its form is loaded.
class Timer : public Control {
public:
    Timer(Form& form, std::string name, int interval_ms = 0);
    int Interval() const { return s_.interval; }
    void SetInterval(int ms);
    bool TimerEnabled() const { return Enabled() && s_.interval > 0; }
    bool Focusable() const override { return false; }
    void OnTimer(Handler h) { timer_ = std::move(h); }
    void RaiseTimer();
    void SaveDesign() override { Control::SaveDesign(); design_ = s_; }
    void RestoreDesign() override { Control::RestoreDesign(); s_ = design_; }

private:
    struct State { int interval = 0; };
    State s_, design_;
    Handler timer_;
};

}  // namespace corvane
