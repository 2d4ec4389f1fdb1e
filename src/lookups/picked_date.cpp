/*
 * Holds the picked-date buffer. It keeps the text at exactly kLength characters, cut or padded
 * with blanks. Store writes a date as "M-DD-YYYY", and Take hands the date out once, then blanks
 * the buffer.
 */
#include "lookups/picked_date.h"

#include <cstdio>

#include "common/text/text_helpers.h"
#include "platform/forms/application.h"
#include "platform/forms/controls.h"
#include "platform/runtime/date_text.h"

namespace corvane {

void PickedDate::Set(const std::string& text) {
    text_ = text.substr(0, kLength);
    // "3-05-2011" is 9 characters and becomes "3-05-2011 ".
    text_.resize(kLength, ' ');
}

void PickedDate::Store(int month, int day, int year) {
    char buf[40];
    // 3, 5, 2011 gives "3-05-2011"; the month has no leading zero and the day has two digits.
    std::snprintf(buf, sizeof buf, "%d-%02d-%d", month, day, year);
    Set(buf);
}

std::optional<std::string> PickedDate::Take() {
    NulsToSpaces(text_);
    if (TrimBoth(text_).empty()) return std::nullopt;
    std::string date = text_;
    // Blanking after the copy means a second focus finds only blanks and leaves the box alone.
    Clear();
    return date;
}

void TakePickedDate(PickedDate& picked, TextBox& box, std::string_view mask) {
    std::optional<std::string> date = picked.Take();
    if (!date) return;
    box.SetText(mask.empty() ? *date : FormatDateText(*date, mask));
    DoEvents();
}

}  // namespace corvane
