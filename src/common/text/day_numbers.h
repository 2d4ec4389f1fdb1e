#pragma once
// Dates as numbers. A date text is "MM-DD-YY" or "MM-DD-YYYY"; a two-digit year from 80 up is
// 19YY, below 80 it is 20YY. The Julian day number (a Long) is the astronomical day count of
// ACM Algorithm 199 (1 January 2000 is 2451545); it is what ticket and journal records store.
// The day number (an Integer) counts days from 31 December 1988 (1 January 1989 is day 1),
// is at least 1 and is taken modulo 32000; it numbers the day calendar and the daily files.
#include <cstdint>
#include <string>

namespace corvane {

// Julian day number of a date text read at fixed positions: month from characters 1-2, day
// from 4-5, year from 7-10, each the number those characters begin with. An 8-character text
// first has its two-digit year widened. Nothing is checked: 13-01-11 gives the number of
// 01-01-12, an empty text 1721028.
int32_t JulianDay(const std::string& text);

// Day number of a date text: JulianDay(text) - JulianDay("12-31-88"), at least 1, mod 32000.
int16_t DayNumber(const std::string& text);

// The day count of ACM Algorithm 199 for a month, day and year as read from a text (whole
// numbers in practice); error 6 when it does not fit a Long.
int32_t JulianFromParts(double month, double day, double year);

// The calendar date of a Julian day number, by the inverse of ACM Algorithm 199.
struct CalendarDay {
    int64_t year = 0;
    int64_t month = 0;
    int64_t day = 0;
};
CalendarDay CalendarFromJulian(int64_t julian);

// "MM/DD/YY" of a Julian day number: each part the last two characters of "00" followed by
// its digits.
std::string SlashDateFromJulian(int64_t julian);

}  // namespace corvane
