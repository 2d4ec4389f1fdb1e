/*
 * Turns a date's year into a code counted from 1900 and widens a two-digit year in the caller's
 * date to four digits. Digits drops a leading blank that Str may put before the number.
 */
#include "common/text/year_code.h"

#include "platform/runtime/number_text.h"

namespace corvane {
namespace {

// A whole number as text without blanks.
std::string Digits(double value) {
    std::string text = Str(value);
    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    return text;
}

}  // namespace

std::string YearCode(std::string& date) {
    if (date == "00-00-00") {
        date = "00-00-0000";
        return "00";
    }
    if (date.size() == 8) {
        const std::string yy = date.substr(6, 2);
        // The pivot is 80: "12-31-85" becomes "12-31-1985" with code "85", and "03-05-11" becomes
        // "03-05-2011" with code "111".
        if (Val(yy) >= 80) {
            date = date.substr(0, 6) + "19" + yy;
            return yy;
        }
        date = date.substr(0, 6) + "20" + yy;
        return Digits(100 + Val(yy));
    }
    if (date.size() == 10) {
        const std::string century = date.substr(6, 2);
        // Ten-character dates keep their text. Centuries other than 19 and 20 fall through to "".
        if (century == "20") return Digits(100 + Val(date.substr(8, 2)));
        if (century == "19") return Digits(Val(date.substr(8, 2)));
    }
    return "";
}

std::string CONVYR(std::string& date) { return YearCode(date); }

}  // namespace corvane
