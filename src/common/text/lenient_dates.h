#pragma once
// Date routines for dates that people typed into date boxes (one-digit months and days,
// four-digit years, blank boxes) and for turning day numbers back into printed dates, as the
// period close and the payments program use them. On well-formed "MM-DD-YY" dates they agree
// with JulianDay and DayNumber. A run-time error (an overflow) goes to the caller's trap.
#include <cstdint>
#include <string>

namespace corvane {

// Julian day number of a date text whose month, day and year are cut at its first and second
// "-" (3-5-2011, 03-15-11, 12-31-1988). 0 for a blank text or one of 10 NULs; a text without
// "-" counts as month, day and year 0. An "MM-DD-YY" text has its year widened (80 up is
// 19YY); a text without a second "-" reads its day from behind the first and year 0.
int32_t JulianDayLenient(const std::string& text);

// Day number (0 to 31999) of a date text: a text that reads as a date is first rewritten
// "MM-DD-YY" (3-5-2011 becomes 03-05-11); days up to 12-31-1988, and a blank date, give 1.
int16_t DayNumberLenient(const std::string& date);

// "MM/DD/YY" of a Julian day number written as text (its value rounded to a whole number,
// a half to the even one); "00/00/0000" when the value is 0.
std::string JulianToDate(const std::string& text);

// "MM/DD/YY" of a day number (day 1 is 01/01/89, day 0 is 12/31/88), held as a Single or as
// an Integer.
std::string DayToDate(float day);
std::string DayToDateI(int16_t day);

}  // namespace corvane
