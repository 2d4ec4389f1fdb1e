#pragma once
// The next billing period proposed from the current one: it starts the day after the current
// end; a period of more than 17 days is followed by one to the end of the new start's month,
// a shorter one by one to the 15th when the new start is before the 10th, else to the month's
// end.
#include <string>

namespace corvane {

struct ProposedPeriod {
    std::string start;  // "MM/DD/YY"
    std::string end;    // "MM/DD/YY"; when the new start is the last day of its month and the
                        // month's end was asked for: empty, or the start itself
};

// `month_end_start_ends_there`: a new start on its month's last day is proposed as the end too
// (the Quicken edition), instead of no end.
ProposedPeriod ProposeNextPeriod(const std::string& current_start, const std::string& current_end,
                                 bool month_end_start_ends_there = false);

// "MM/DD/YY" with its year widened to four digits (80 up is 19YY), as the date boxes show it;
// an empty text stays empty.
std::string WideYearDate(const std::string& date);

}  // namespace corvane
