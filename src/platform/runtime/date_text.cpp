/*
 * Reads and writes month-day-year date texts. ParseDateText trims blanks, reads the three numbers
 * with ReadNumber, expands a short year at the 30 pivot and checks the day against DaysInMonth.
 * FormatDate walks a mask in runs of m, d or y letters. FormatDateText joins the two and passes
 * text that does not read as a date through unchanged.
 */
#include "platform/runtime/date_text.h"

#include <cctype>
#include <stdexcept>

namespace corvane {
namespace {

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

// Reads 1 to max_digits digits at pos; returns the count read (0 when none or too many).
size_t ReadNumber(std::string_view text, size_t pos, size_t max_digits, int& value) {
    size_t end = pos;
    value = 0;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) {
        value = value * 10 + (text[end] - '0');
        ++end;
        // Stops as soon as one digit too many is seen, so "123" in a two-digit field yields 0 and
        // the caller rejects it.
        if (end - pos > max_digits) return 0;
    }
    return end - pos;
}

std::string ZeroPadded(int value, size_t width) {
    std::string digits = std::to_string(value);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

}  // namespace

std::optional<CivilDate> ParseDateText(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    // Trailing blanks go too; find_last_not_of cannot be npos here because a non-blank was found.
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);

    CivilDate date;
    size_t pos = 0;
    size_t n = ReadNumber(text, pos, 2, date.month);
    // Each separator is checked on its own, so a mixed text such as "3-5/11" is accepted.
    if (n == 0 || pos + n >= text.size() || (text[pos + n] != '-' && text[pos + n] != '/')) return std::nullopt;
    pos += n + 1;
    n = ReadNumber(text, pos, 2, date.day);
    if (n == 0 || pos + n >= text.size() || (text[pos + n] != '-' && text[pos + n] != '/')) return std::nullopt;
    pos += n + 1;
    n = ReadNumber(text, pos, 4, date.year);
    // A three-digit year is refused, as is anything after the year.
    if (n == 0 || n == 3 || pos + n != text.size()) return std::nullopt;
    // With two digits, 29 becomes 2029 and 30 becomes 1930; a single digit 5 becomes 2005.
    if (n <= 2) date.year += date.year < 30 ? 2000 : 1900;
    // Rejects a four-digit year below 100, such as "0099", which reads as 99 and is not expanded.
    if (date.year < 100 || date.month < 1 || date.month > 12) return std::nullopt;
    if (date.day < 1 || date.day > DaysInMonth(date.year, date.month)) return std::nullopt;
    return date;
}

std::string FormatDate(const CivilDate& date, std::string_view mask) {
    std::string out;
    for (size_t i = 0; i < mask.size();) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(mask[i])));
        if (c != 'm' && c != 'd' && c != 'y') {
            out += mask[i++];
            continue;
        }
        size_t run = 1;
        while (i + run < mask.size() && std::tolower(static_cast<unsigned char>(mask[i + run])) == c) ++run;
        if (c == 'm' && run <= 2) {
            out += ZeroPadded(date.month, run);
        } else if (c == 'd' && run <= 2) {
            out += ZeroPadded(date.day, run);
        } else if (c == 'y' && run == 4) {
            out += ZeroPadded(date.year, 4);
        } else if (c == 'y' && run == 2) {
            out += ZeroPadded(date.year % 100, 2);
        } else {
            throw std::invalid_argument("date mask: " + std::string(mask));
        }
        i += run;
    }
    return out;
}

std::string FormatDateText(std::string_view text, std::string_view mask) {
    const auto date = ParseDateText(text);
    return date ? FormatDate(*date, mask) : std::string(text);
}

}  // namespace corvane
