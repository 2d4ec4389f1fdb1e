/*
 * Implements the concrete controls, each keeping its properties in an s_ struct and calling
 * Changed after a visible edit. Programmatic setters validate and throw RuntimeError, while the
 * User methods fed by the backend ignore out-of-range input silently. Click-like actions first add
 * a line to the application log, then run their handler through RunEvent. Text boxes route every
 * edit through EditText and ReplaceEdit, which the date box overrides to hold typing apart until
 * CommitEdit normalizes it.
 */
#include "platform/forms/controls.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace {

// Error numbers thrown with the two messages below: a bad property value and a bad index.
constexpr int kInvalidPropertyValue = 380;
constexpr int kInvalidArrayIndex = 381;

[[noreturn]] void InvalidValue() { throw RuntimeError(kInvalidPropertyValue, "Invalid property value"); }
[[noreturn]] void InvalidIndex() { throw RuntimeError(kInvalidArrayIndex, "Invalid property array index"); }

const std::string kEmpty;

// Every fourth year except centuries, but every fourth century: 2000 is leap, 1900 is not.
bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Callers check that month is 1 to 12 first, since the table is indexed by month - 1.
    return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

// The number a text starts with, read the way an amount is typed: blanks, a sign, digits and
// one decimal point; characters in `skip` are passed over.
double LeadingNumber(const std::string& text, const char* skip) {
    std::string digits;
    bool point = false, any = false, sign_done = false;
    for (char c : text) {
        // Skipped characters are passed over anywhere, so "$1,234.50" with skip "$," reads 1234.5.
        if (std::strchr(skip, c)) continue;
        // Blanks count only before the sign or first digit.
        if (!any && !sign_done && (c == ' ' || c == '\t')) continue;
        if (!any && !sign_done && (c == '-' || c == '+')) {
            digits += c;
            sign_done = true;
            continue;
        }
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digits += c;
            any = true;
        } else if (c == '.' && !point) {
            digits += c;
            point = true;
        } else {
            // Reading stops at the first other character or at a second point: "12.3.4" reads
            // 12.3.
            break;
        }
    }
    // A text with no digit, such as "-" or ".", reads 0 without calling strtod.
    if (!any) return 0;
    return std::strtod(digits.c_str(), nullptr);
}

}  // namespace

// ---- Label

Label::Label(Form& form, std::string name, std::string caption)
    : Control(form, std::move(name), ControlKind::Label) {
    s_.caption = std::move(caption);
}

void Label::SetCaption(const std::string& caption) { s_.caption = caption; Changed(); }
// At least one line: 0 or a negative count becomes 1.
void Label::SetLines(int lines) { s_.lines = std::max(1, lines); Changed(); }
void Label::SetAlignment(Align align) { s_.align = align; Changed(); }

// ---- TextBox

TextBox::TextBox(Form& form, std::string name, ControlKind kind) : Control(form, std::move(name), kind) {}

void TextBox::SetText(const std::string& text) {
    s_.text = text;
    const int size = static_cast<int>(text.size());
    // When the box has focus and has not been typed in since it was entered, the new text is
    // proposed fully selected, so typing replaces it. Otherwise the caret goes to the end: "abc"
    // gives start 0, length 3 or start 3, length 0.
    const bool proposed = s_.untouched && HasFocus();
    s_.sel_start = proposed ? 0 : size;
    s_.sel_length = proposed ? size : 0;
    Changed();
}

void TextBox::SetMaxLength(int n) { s_.max_length = std::max(0, n); Changed(); }
void TextBox::SetLocked(bool locked) { s_.locked = locked; Changed(); }
void TextBox::SetAlignment(Align align) { s_.align = align; Changed(); }

void TextBox::SetSelection(int start, int length) {
    Select(start, length);
    Changed();
}

void TextBox::Select(int start, int length) {
    // Clamps against the edit text, which for a date box may be pending typing: with 5 characters,
    // Select(3, 10) gives start 3, length 2.
    int size = static_cast<int>(EditText().size());
    start = std::clamp(start, 0, size);
    length = std::clamp(length, 0, size - start);
    s_.sel_start = start;
    s_.sel_length = length;
}

void TextBox::ReplaceEdit(const std::string& text) { s_.text = text; }

void TextBox::TypeChar(char c) {
    if (s_.locked) return;
    s_.untouched = false;
    std::string text = EditText();
    // The stored selection is clamped first, since the text may have shrunk since it was set.
    Select(s_.sel_start, s_.sel_length);
    text.erase(s_.sel_start, s_.sel_length);
    // The check comes after the selection is erased, so typing over a selection still works in a
    // full box. When full, the method returns before ReplaceEdit, so nothing is lost. A max_length
    // of 0 means no limit.
    if (s_.max_length > 0 && static_cast<int>(text.size()) >= s_.max_length) return;  // full
    text.insert(text.begin() + s_.sel_start, c);
    int caret = s_.sel_start + 1;
    ReplaceEdit(text);
    s_.sel_start = caret;
    s_.sel_length = 0;
    Changed();
}

void TextBox::Backspace() {
    if (s_.locked) return;
    s_.untouched = false;
    std::string text = EditText();
    Select(s_.sel_start, s_.sel_length);
    int caret = s_.sel_start;
    // A selection is deleted whole; otherwise the character before the caret goes. At the start
    // with nothing selected, nothing changes and no redraw is asked.
    if (s_.sel_length > 0) {
        text.erase(s_.sel_start, s_.sel_length);
    } else if (s_.sel_start > 0) {
        text.erase(s_.sel_start - 1, 1);
        caret = s_.sel_start - 1;
    } else {
        return;
    }
    ReplaceEdit(text);
    s_.sel_start = caret;
    s_.sel_length = 0;
    Changed();
}

void TextBox::UserEdit(const std::string& text, int caret) {
    if (s_.locked) {
        // Locked means the edit is refused; the redraw makes the backend show the stored text
        // again.
        Changed();  // the box shows its text again
        return;
    }
    s_.untouched = false;
    std::string t = text;
    // A longer pasted text is cut to max_length; Select then clamps the caret to the kept text.
    if (s_.max_length > 0 && static_cast<int>(t.size()) > s_.max_length) t.resize(s_.max_length);
    ReplaceEdit(t);
    Select(caret, 0);
}

void TextBox::UserSelect(int start, int length) {
    s_.untouched = false;
    Select(start, length);
}

void TextBox::DefaultKey(int key) {
    if (key == key::Backspace) {
        Backspace();
    } else if (key >= 32 && key < 256 && key != 127) {
        TypeChar(static_cast<char>(key));
    }
    // Enter, Esc and Tab do nothing in a one-line box.
}

void TextBox::FocusEntered(bool by_mouse) {
    // Only keyboard or code entry marks the box untouched, so a later SetText proposes a
    // selection.
    s_.untouched = !by_mouse;
    if (by_mouse) return;  // the caret stays where the click put it
    SelectAll();
}

// ---- EditBox, CurrencyBox

double EditBox::Value() const { return LeadingNumber(Text(), ""); }

CurrencyBox::CurrencyBox(Form& form, std::string name)
    : TextBox(form, std::move(name), ControlKind::CurrencyBox) {
    // Right alignment is set in the constructor; Changed does nothing yet because the form is not
    // loaded.
    SetAlignment(Align::Right);
}

// Dollar signs and commas are skipped, so "$1,250.00" reads 1250.
double CurrencyBox::Value() const { return LeadingNumber(Text(), "$,"); }

void CurrencyBox::SetValue(double value) {
    char buf[64];
    // Two decimals and no symbol or separators: 1250 becomes "1250.00".
    std::snprintf(buf, sizeof buf, "%.2f", value);
    SetText(buf);
}

// ---- DateBox

DateBox::DateBox(Form& form, std::string name) : TextBox(form, std::move(name), ControlKind::DateBox) {}

bool DateBox::Normalize(const std::string& text, std::string& out) {
    // Blanks, tabs and NUL characters are trimmed at both ends; the explicit length keeps the NUL
    // in the set. An all-blank text normalizes to empty and counts as valid.
    size_t b = text.find_first_not_of(std::string(" \t\0", 3));
    if (b == std::string::npos) {
        out.clear();
        return true;
    }
    size_t e = text.find_last_not_of(std::string(" \t\0", 3));
    std::string t = text.substr(b, e - b + 1);

    std::vector<std::string> parts;
    bool all_digits = std::all_of(t.begin(), t.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    if (all_digits) {
        // Bare digits must number 6 or 8 and are read month, day, year: "070423" splits into 07,
        // 04, 23.
        if (t.size() != 6 && t.size() != 8) return false;
        parts = {t.substr(0, 2), t.substr(2, 2), t.substr(4)};
    } else {
        char sep = 0;
        std::string cur;
        for (char c : t) {
            if (std::isdigit(static_cast<unsigned char>(c))) {
                cur += c;
            } else if (c == '-' || c == '/' || c == '.') {
                // The first separator is the only one allowed. Mixing separators or leaving a part
                // empty rejects: "7/4-23" and "7//23" both fail.
                if (sep == 0) sep = c;
                if (c != sep || cur.empty()) return false;
                parts.push_back(cur);
                cur.clear();
            } else {
                return false;
            }
        }
        // The last part is pushed even when empty, so "7/4/" fails on the year length check.
        parts.push_back(cur);
        if (parts.size() != 3) return false;
    }
    const std::string& ms = parts[0];
    const std::string& ds = parts[1];
    const std::string& ys = parts[2];
    if (ms.empty() || ms.size() > 2 || ds.empty() || ds.size() > 2) return false;
    if (ys.size() != 2 && ys.size() != 4) return false;
    int month = std::atoi(ms.c_str());
    int day = std::atoi(ds.c_str());
    int year = std::atoi(ys.c_str());
    // Two-digit years 80 to 99 fall in the 1900s and 00 to 79 in the 2000s: "23" becomes 2023,
    // "85" becomes 1985.
    if (ys.size() == 2) year += year >= 80 ? 1900 : 2000;
    // The day is checked against that month in that year. "02/29/2023" fails, while "2/29/24"
    // becomes "02-29-2024".
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return false;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", month, day, year);
    out = buf;
    return true;
}

void DateBox::SetText(const std::string& text) {
    std::string normal;
    // An invalid text throws before anything is changed.
    if (!Normalize(text, normal)) InvalidValue();
    editing_ = false;
    edit_.clear();
    TextBox::SetText(normal);
}

// While typing is pending, the pending text is what is shown and edited, not the stored date.
const std::string& DateBox::EditText() const { return editing_ ? edit_ : Text(); }

void DateBox::ReplaceEdit(const std::string& text) {
    editing_ = true;
    edit_ = text;
}

void DateBox::UserEdit(const std::string& text, int caret) {
    if (Locked()) {
        Changed();
        return;
    }
    // Typed text is kept as pending and not validated until CommitEdit.
    Touched();
    ReplaceEdit(text);
    Select(caret, 0);
}

void DateBox::CommitEdit() {
    if (!editing_) return;
    std::string normal;
    bool ok = Normalize(edit_, normal);
    editing_ = false;
    edit_.clear();
    if (ok) {
        // Assigns the normalized date through raw_text rather than SetText, so it is not
        // normalized a second time and cannot throw.
        raw_text() = normal;
    }  // else: refused; the box keeps the date it held
    // Whether the date was taken or refused, the caret goes to the start with nothing selected,
    // and the redraw shows the date now held.
    SetSelection(0, 0);
}

// ---- Button

Button::Button(Form& form, std::string name, std::string caption)
    : Control(form, std::move(name), ControlKind::Button) {
    s_.caption = std::move(caption);
}

void Button::SetCaption(const std::string& caption) { s_.caption = caption; Changed(); }
void Button::SetPicture(const std::string& picture) { s_.picture = picture; Changed(); }

void Button::SetValue(bool value) {
    // True clicks the button; false does nothing, and no value is stored.
    if (value) RaiseClick();
}

void Button::RaiseClick() {
    app().log().Add("click " + FullName());
    if (click_) app().RunEvent(click_);
}

void Button::DefaultKey(int key) {
    // Enter and the space bar both click.
    if (key == key::Enter || key == ' ') RaiseClick();
}

// ---- OptionButton

OptionButton::OptionButton(Form& form, std::string name, std::string caption)
    : Control(form, std::move(name), ControlKind::OptionButton) {
    s_.caption = std::move(caption);
}

void OptionButton::SetCaption(const std::string& caption) { s_.caption = caption; Changed(); }

void OptionButton::SetValue(bool value) {
    // Clearing affects only this button and raises no click.
    if (!value) {
        if (s_.value) {
            s_.value = false;
            Changed();
        }
        return;
    }
    // A button already set raises no second click.
    if (s_.value) return;
    for (Control* c : form().controls()) {
        // The group is the option buttons of the same form with the same parent container; the
        // others are cleared without click events.
        if (c == this || c->kind() != ControlKind::OptionButton || c->parent() != parent()) continue;
        auto* other = static_cast<OptionButton*>(c);
        if (other->s_.value) {
            other->s_.value = false;
            other->Changed();
        }
    }
    s_.value = true;
    Changed();
    app().log().Add("click " + FullName());
    if (click_) app().RunEvent(click_);
}

void OptionButton::DefaultKey(int key) {
    if (key == ' ') SetValue(true);
}

// ---- Frame

Frame::Frame(Form& form, std::string name, std::string caption, ControlKind kind)
    : Control(form, std::move(name), kind) {
    s_.caption = std::move(caption);
}

void Frame::SetCaption(const std::string& caption) { s_.caption = caption; Changed(); }

// ---- ComboBox

ComboBox::ComboBox(Form& form, std::string name, Style style)
    : Control(form, std::move(name), ControlKind::ComboBox), style_(style) {}

void ComboBox::AddItem(const std::string& item) {
    s_.items.push_back(item);
    Changed();
}

void ComboBox::Clear() {
    s_.items.clear();
    s_.list_index = -1;
    // A drop-down list loses its text with its items; the other styles keep the typed text.
    if (style_ == Style::DropDownList) s_.text.clear();
    Changed();
}

const std::string& ComboBox::List(int index) const {
    if (index < 0 || index >= ListCount()) InvalidIndex();
    return s_.items[index];
}

void ComboBox::SetListIndex(int index) {
    // -1, meaning no item, is allowed; any other index outside the list throws the invalid-value
    // error, not the index error.
    if (index < -1 || index >= ListCount()) InvalidValue();
    bool changed = index != s_.list_index;
    s_.list_index = index;
    if (index >= 0) s_.text = s_.items[index];
    else if (style_ == Style::DropDownList) s_.text.clear();
    Changed();
    // Clicks only when the index moves to an item. Setting -1 or the same index still redraws but
    // raises no click.
    if (changed && index >= 0) {
        app().log().Add("click " + FullName());
        if (click_) app().RunEvent(click_);
    }
}

void ComboBox::SetText(const std::string& text) {
    s_.text = text;
    auto it = std::find(s_.items.begin(), s_.items.end(), text);
    // A text equal to an item selects the first match, case included; any other text sets the
    // index to -1.
    s_.list_index = it == s_.items.end() ? -1 : static_cast<int>(it - s_.items.begin());
    Changed();
}

void ComboBox::UserChoose(int index) {
    // Out-of-range choices from the backend are ignored; choosing the current item again still
    // clicks.
    if (index < 0 || index >= ListCount()) return;
    s_.list_index = index;
    s_.text = s_.items[index];
    Changed();
    app().log().Add("click " + FullName());
    if (click_) app().RunEvent(click_);
}

// ---- Spinner

Spinner::Spinner(Form& form, std::string name) : Control(form, std::move(name), ControlKind::Spinner) {}

void Spinner::SetValue(int value) {
    // Clamped into the range: with 0 to 10, SetValue(15) gives 10.
    s_.value = std::clamp(value, s_.min, s_.max);
    Changed();
}

void Spinner::SetRange(int min, int max) {
    s_.min = min;
    // A max below min is raised to min: SetRange(5, 2) gives 5 to 5, and the value is clamped to
    // it.
    s_.max = std::max(min, max);
    s_.value = std::clamp(s_.value, s_.min, s_.max);
    Changed();
}

void Spinner::UserSetValue(int value) {
    int before = s_.value;
    SetValue(value);
    // Change runs only when the clamped value actually moved.
    if (s_.value != before && change_) app().RunEvent(change_);
}

// ---- Grid

Grid::Grid(Form& form, std::string name) : Control(form, std::move(name), ControlKind::Grid) {}

void Grid::SetCaption(const std::string& caption) { s_.caption = caption; Changed(); }
void Grid::SetColumns(const std::vector<Column>& columns) { s_.columns = columns; Changed(); }

void Grid::SetColumnVisible(int column, bool visible) {
    if (column < 0 || column >= ColumnCount()) InvalidIndex();
    s_.columns[column].visible = visible;
    Changed();
}

void Grid::SetColumnEditable(int column, bool editable) {
    if (column < 0 || column >= ColumnCount()) InvalidIndex();
    s_.columns[column].editable = editable;
    Changed();
}

bool Grid::TakesTyping() const {
    // A grid takes typing when at least one column is editable.
    return std::any_of(s_.columns.begin(), s_.columns.end(), [](const Column& c) { return c.editable; });
}

void Grid::SetFieldSeparator(char separator) { s_.separator = separator; }
void Grid::SetFontSize(double size) { s_.font_size = size; Changed(); }

void Grid::AddItem(const std::string& row_text) {
    std::vector<std::string> cells;
    std::string cur;
    for (char c : row_text) {
        // Text is split on the separator, so "a|" gives "a" and an empty cell. Short rows are
        // padded to the column count; longer rows are kept whole.
        if (c == s_.separator) {
            cells.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    cells.push_back(cur);
    if (cells.size() < s_.columns.size()) cells.resize(s_.columns.size());
    s_.cells.push_back(std::move(cells));
    Changed();
}

void Grid::RemoveAll() {
    s_.cells.clear();
    s_.row = -1;
    Changed();
}

void Grid::SetRow(int row) {
    // -1 is allowed and means no current row.
    if (row < -1 || row >= Rows()) InvalidIndex();
    s_.row = row;
    s_.cell_entered = true;
    Changed();
}

void Grid::SetCol(int column) {
    // With no columns defined, any non-negative column is accepted.
    if (column < 0 || (ColumnCount() > 0 && column >= ColumnCount())) InvalidIndex();
    s_.col = column;
    s_.cell_entered = true;
    Changed();
}

const std::string& Grid::CellText(int row, int column) const {
    // Reads outside the grid give the shared empty string instead of throwing.
    if (row < 0 || row >= Rows() || column < 0) return kEmpty;
    const auto& cells = s_.cells[row];
    return column < static_cast<int>(cells.size()) ? cells[column] : kEmpty;
}

void Grid::SetCellText(int row, int column, const std::string& text) {
    if (row < 0 || row >= Rows() || column < 0) InvalidIndex();
    auto& cells = s_.cells[row];
    // The row grows to reach the column: a row of 2 cells written at column 4 ends with 5.
    if (column >= static_cast<int>(cells.size())) cells.resize(column + 1);
    cells[column] = text;
    Changed();
}

std::string Grid::ColumnText(int column) const { return CellText(s_.row, column); }

void Grid::SetColumnText(int column, const std::string& text) {
    // Writing by column needs a current row.
    if (s_.row < 0) InvalidIndex();
    SetCellText(s_.row, column, text);
}

void Grid::UserSelect(int row, int column) {
    if (row >= -1 && row < Rows()) s_.row = row;
    // With no columns defined, only column 0 is accepted.
    if (column >= 0 && column < std::max(1, ColumnCount())) s_.col = column;
    s_.cell_entered = true;
    Changed();
}

void Grid::UserChooseRow(int row) {
    // An invalid row leaves the current row as it was; the event is still logged and raised with
    // that row.
    if (row >= -1 && row < Rows()) s_.row = row;
    Changed();
    app().log().Add("rowchosen " + FullName() + " " + std::to_string(s_.row));
    if (row_chosen_) app().RunEvent(row_chosen_);
}

void Grid::DefaultKey(int key) {
    if (key == key::Tab) {
        // Next visible column; past the last, the first visible column of the next row.
        int n = ColumnCount();
        // With four visible columns, Tab from column 3 of row 0 moves to column 0 of row 1. On the
        // last row the loop stops and the column stays.
        for (int step = 1; step <= n; ++step) {
            int c = s_.col + step;
            if (c >= n) {
                if (s_.row + 1 >= Rows()) break;
                s_.row += 1;
                c -= n;
            }
            if (s_.columns[c].visible) {
                s_.col = c;
                break;
            }
        }
        s_.cell_entered = true;
        Changed();
    } else if (key == key::Enter) {
        // Enter chooses the current row only in a list with no editable column.
        if (!TakesTyping()) UserChooseRow(s_.row);
    } else if (key == key::Backspace || (key >= 32 && key < 256 && key != 127)) {
        TypeIntoCell(key);
    }
}

// A character or Backspace typed into the current cell. A cell just made current is replaced
// (as a field's selected text is); a list that takes no typing at all ignores the key.
void Grid::TypeIntoCell(int key) {
    if (!TakesTyping()) return;
    // Typing needs a current row and a current column that is editable; anything else beeps.
    const bool editable = s_.row >= 0 && s_.col >= 0 && s_.col < ColumnCount() && s_.columns[s_.col].editable;
    if (!editable) {
        app().Beep(*this);
        return;
    }
    // The first key after a cell is entered replaces its content. A cell holding "12" becomes "5"
    // when 5 is typed, then "56" when 6 follows; Backspace first empties it.
    std::string t = s_.cell_entered ? std::string() : CellText(s_.row, s_.col);
    s_.cell_entered = false;
    if (key == key::Backspace) {
        if (!t.empty()) t.pop_back();
    } else {
        t += static_cast<char>(key);
    }
    SetCellText(s_.row, s_.col, t);
}

void Grid::FocusEntered(bool by_mouse) {
    (void)by_mouse;
    if (!TakesTyping()) return;
    // A typing grid makes its first row current on focus when no row is current.
    if (s_.row < 0 && Rows() > 0) s_.row = 0;
    s_.cell_entered = true;
    Changed();
}

std::string Grid::DisplayText() const {
    // Two rows with row 1 current under caption "Items" give "Items (2 rows, row 1)". Each row
    // then follows on its own indented line, visible cells joined by " | ".
    std::string out = s_.caption + " (" + std::to_string(Rows()) + " rows";
    if (s_.row >= 0) out += ", row " + std::to_string(s_.row);
    out += ")";
    for (int r = 0; r < Rows(); ++r) {
        out += "\n    ";
        bool first = true;
        for (int c = 0; c < ColumnCount(); ++c) {
            if (!s_.columns[c].visible) continue;
            if (!first) out += " | ";
            out += CellText(r, c);
            first = false;
        }
    }
    return out;
}

// ---- MonthCalendar

MonthCalendar::MonthCalendar(Form& form, std::string name)
    : Control(form, std::move(name), ControlKind::Calendar) {}

void MonthCalendar::SetDay(int day) {
    // The day must fit the month and year currently shown.
    if (day < 1 || day > DaysInMonth(s_.year, s_.month)) InvalidValue();
    s_.day = day;
    Changed();
}

void MonthCalendar::SetMonth(int month) {
    if (month < 1 || month > 12) InvalidValue();
    s_.month = month;
    // The day is trimmed to fit: January 31 moved to month 2 of 2023 becomes February 28.
    s_.day = std::min(s_.day, DaysInMonth(s_.year, month));
    Changed();
}

void MonthCalendar::SetYear(int year) {
    if (year < 1 || year > 9999) InvalidValue();
    s_.year = year;
    s_.day = std::min(s_.day, DaysInMonth(year, s_.month));
    Changed();
}

void MonthCalendar::UserShowMonth(int year, int month) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return;
    // Keeps the day, trimmed to the new month, and goes through UserMoveDay so the page event
    // fires.
    UserMoveDay(year, month, std::min(s_.day, DaysInMonth(year, month)));
}

void MonthCalendar::UserMoveDay(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return;
    // The page event runs only when the year or month differ.
    const bool new_page = year != s_.year || month != s_.month;
    s_.year = year;
    s_.month = month;
    s_.day = day;
    Changed();
    if (new_page && page_changed_) app().RunEvent(page_changed_);
}

void MonthCalendar::UserClickDay(int year, int month, int day) {
    // An invalid date is ignored: no move, no log line and no event.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return;
    UserMoveDay(year, month, day);
    // The log carries the date in the same "MM-DD-YYYY" form a date box stores.
    app().log().Add("dayclicked " + FullName() + " " + DisplayText());
    if (day_clicked_) app().RunEvent(day_clicked_);
}

std::string MonthCalendar::DisplayText() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", s_.month, s_.day, s_.year);
    return buf;
}

// ---- Timer

Timer::Timer(Form& form, std::string name, int interval_ms)
    : Control(form, std::move(name), ControlKind::Timer) {
    s_.interval = interval_ms;
}

// A negative interval becomes 0.
void Timer::SetInterval(int ms) { s_.interval = std::max(0, ms); Changed(); }

void Timer::RaiseTimer() {
    // Ticks are ignored while the form is not loaded or the timer is disabled.
    if (!form().IsLoaded() || !TimerEnabled()) return;
    if (timer_) app().RunEvent(timer_);
}

}  // namespace corvane
