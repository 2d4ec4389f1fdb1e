/*
 * Converts date texts to Julian day numbers and day numbers, and back again. JulianDay widens a
 * two-digit year and hands the fixed-position parts to JulianFromParts. DayNumber offsets the
 * Julian number from 31 December 1988. CalendarFromJulian inverts the count for
 * SlashDateFromJulian.
 */
#include "common/text/day_numbers.h"

#include <cstdlib>

#include "platform/runtime/conversions.h"
#include "platform/runtime/number_text.h"

namespace corvane {
namespace {

// Characters from..from+count-1 (counted from 1), as much of them as the text has.
std::string Mid(const std::string& text, size_t from, size_t count) {
    if (from > text.size()) return {};
    return text.substr(from - 1, count);
}

int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    // Rounds the quotient towards minus infinity: FloorDiv(-7, 2) gives -4 where C++ division
    // gives -3.
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

std::string TwoDigits(int64_t v) {
    // llabs drops any sign, so a negative part prints as its digits alone.
    const std::string digits = "00" + std::to_string(std::llabs(v));
    return digits.substr(digits.size() - 2);
}

}  // namespace

int32_t JulianFromParts(double month, double day, double year) {
    double m = month;
    double y = year;
    // Counts months from March so that February and its leap day fall last: January 2000 becomes
    // month 10 of 1999.
    if (m > 2) {
        m -= 3;
    } else {
        m += 9;
        y -= 1;
    }
    const double c = Int(y / 100);
    const double r = y - 100 * c;
    // For 01-01-2000: c=19, r=99, m=10, which gives 693960 + 36159 + 306 + 1 + 1721119 = 2451545.
    return CLng(Int(146097 * c / 4) + Int(1461 * r / 4) + Int((153 * m + 2) / 5) + day + 1721119);
}

int32_t JulianDay(const std::string& text) {
    std::string t = text;
    if (t.size() == 8) t = t.substr(0, 6) + (Val(t.substr(6, 2)) >= 80 ? "19" : "20") + t.substr(6, 2);
    return JulianFromParts(Val(Mid(t, 1, 2)), Val(Mid(t, 4, 2)), Val(Mid(t, 7, 4)));
}

int16_t DayNumber(const std::string& text) {
    int32_t n = JulianDay(text) - JulianDay("12-31-88");
    if (n <= 0) n = 1;
    // n <= 0 is forced to 1 before the wrap, and day 32000 wraps to 0.
    return static_cast<int16_t>(n % 32000);
}

CalendarDay CalendarFromJulian(int64_t julian) {
    int64_t j = julian - 1721119;
    int64_t y = FloorDiv(4 * j - 1, 146097);
    j = 4 * j - 1 - 146097 * y;
    int64_t d = FloorDiv(j, 4);
    j = FloorDiv(4 * d + 3, 1461);
    d = 4 * d + 3 - 1461 * j;
    d = FloorDiv(d + 4, 4);
    int64_t m = FloorDiv(5 * d - 3, 153);
    d = 5 * d - 3 - 153 * m;
    d = FloorDiv(d + 5, 5);
    y = 100 * y + j;
    if (m < 10) {
        m += 3;
    } else {
        m -= 9;
        y += 1;
    }
    return {y, m, d};
}

std::string SlashDateFromJulian(int64_t julian) {
    const CalendarDay c = CalendarFromJulian(julian);
    return TwoDigits(c.month) + "/" + TwoDigits(c.day) + "/" + TwoDigits(c.year);
}

}  // namespace corvane
