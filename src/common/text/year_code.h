#pragma once
// The year of a date text counted from 1900, which numbers the month records of the ledger's
// month line ranges, with the date widened to a four-digit year.
#include <string>

namespace corvane {

// "MM-DD-YY": the date becomes "MM-DD-19YY" and the result is "YY" for years 80 up, else
// "MM-DD-20YY" and 100 + YY ("120" for 20). "MM-DD-YYYY" of the 1900s or 2000s stays and
// gives the same codes ("1995" gives "95", "1905" gives "5", "2011" gives "111").
// "00-00-00" becomes "00-00-0000" with the result "00". Anything else: "" and unchanged.
std::string YearCode(std::string& date);

// The forward-balance screen's name for the same conversion.
std::string CONVYR(std::string& date);

}  // namespace corvane
