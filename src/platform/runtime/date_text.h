#pragma once
// Calendar dates as the platform read and wrote them in text: a date text is read in month,
// day, year order ("3-5-2011", "03/05/11"), and written through a date mask ("mm-dd-yy",
// "MM-DD-YYYY", "m-d-yyyy"). A two-digit year from 30 up is 19YY, below 30 it is 20YY.
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

struct CivilDate {
    int year = 0;
    int month = 0;
    int day = 0;
    bool operator==(const CivilDate&) const = default;
};

// Month, day and year separated by "-" or "/", blanks at either end allowed; month and day of
// one or two digits, the year of one, two or four. Only a real calendar date reads.
std::optional<CivilDate> ParseDateText(std::string_view text);

// Writes a date through a mask: "mm" two-digit month, "m" month without leading zero, "dd"
// and "d" the same for the day, "yyyy" four-digit year, "yy" its last two digits (letters in
// either case); any other character stands for itself. Throws std::invalid_argument for
// another run of those letters.
std::string FormatDate(const CivilDate& date, std::string_view mask);

// A text that reads as a date, written through the mask; any other text unchanged.
std::string FormatDateText(std::string_view text, std::string_view mask);

}  // namespace corvane
