#include "common/text/lenient_dates.h"

#include <unordered_map>

#include "common/text/day_numbers.h"
#include "common/text/text_helpers.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/date_text.h"
#include "platform/runtime/number_text.h"

namespace corvane {

int32_t JulianDayLenient(const std::string& text) {
    if (text == std::string(10, '\0') || TrimBoth(text).empty()) return 0;
    std::string t = text;
    size_t p1 = t.find('-');
    size_t p2 = p1 == std::string::npos ? std::string::npos : t.find('-', p1 + 1);
    // Widen a two-digit year; a text of eight characters that already ends in a four-digit
    // year behind its second "-" (3-5-2011) keeps it.
    const bool four_digit_year = p2 != std::string::npos && t.size() - (p2 + 1) == 4;
    if (t.size() == 8 && !four_digit_year) {
        t = t.substr(0, 6) + (Val(t.substr(6, 2)) >= 80 ? "19" : "20") + t.substr(6, 2);
        p1 = t.find('-');
        p2 = p1 == std::string::npos ? std::string::npos : t.find('-', p1 + 1);
    }
    double month = 0, day = 0, year = 0;
    if (p1 != std::string::npos) {
        month = Val(t.substr(0, 2));
        if (p2 != std::string::npos) {
            day = Val(t.substr(p1 + 1, p2 - p1));
            year = Val(t.substr(p2 + 1, 4));
        } else {
            day = Val(t.substr(p1 + 1));
        }
    }
    return JulianFromParts(month, day, year);
}

int16_t DayNumberLenient(const std::string& date) {
    // The day of a text depends on the text alone, and a long run (the period close) reads the
    // same few hundred dates over and over: each is worked out once.
    thread_local std::unordered_map<std::string, int16_t> known;
    if (auto it = known.find(date); it != known.end()) return it->second;
    static const int32_t kDayZero = JulianDayLenient("12-31-1988");
    const std::string t = FormatDateText(date, "mm-dd-yy");
    int32_t d = JulianDayLenient(t) - kDayZero;
    if (d <= 0) d = 1;
    const auto day = static_cast<int16_t>(d % 32000);
    if (known.size() >= 4096) known.clear();
    known.emplace(date, day);
    return day;
}

std::string JulianToDate(const std::string& text) {
    const int32_t n = CLng(Val(text));
    if (n == 0) return "00/00/0000";
    return SlashDateFromJulian(n);
}

std::string DayToDate(float day) {
    return JulianToDate(Str(static_cast<double>(day) + JulianDayLenient("12-31-88")));
}

std::string DayToDateI(int16_t day) {
    return JulianToDate(Str(static_cast<int32_t>(day) + JulianDayLenient("12-31-88")));
}

}  // namespace corvane
