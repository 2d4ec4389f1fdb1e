#pragma once
// The picked-date buffer: one per program, exactly 10 characters, through which the date
// pickers hand back the chosen date. It holds 10 NULs until a date is picked, then the month
// without a leading zero, "-", the two-digit day, "-", the four-digit year, left-justified and
// blank-padded ("3-05-2011 "). The asking screen's date button takes the date out when it gets
// the focus back from the picker, and leaves the buffer blank.
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

class TextBox;

class PickedDate {
public:
    static constexpr size_t kLength = 10;

    PickedDate() : text_(kLength, '\0') {}
    const std::string& Text() const { return text_; }
    // Any text, left-justified and blank-padded or cut to 10 characters.
    void Set(const std::string& text);
    // The date as the pickers store it: "M-DD-YYYY".
    void Store(int month, int day, int year);
    // 10 blanks.
    void Clear() { Set(""); }
    // What a date button does when it gets the focus: the buffer's NULs become blanks; when
    // anything but blanks is left, the date is returned and the buffer set to blanks.
    std::optional<std::string> Take();

private:
    std::string text_;
};

// The GotFocus of an asking screen's date button: takes a picked date into the date box,
// reformatted through `mask` ("mm-dd-yy") when one is given, and lets pending events run.
// Nothing happens when the buffer holds only blanks or NULs.
void TakePickedDate(PickedDate& picked, TextBox& box, std::string_view mask = {});

}  // namespace corvane
