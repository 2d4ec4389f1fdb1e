#pragma once
// The next billing period proposed from the current one: it starts the day after the current
// end; a period of more than 17 days is followed by one to the end of the new start's month,
// a shorter one by one to the 15th when the new start is before the 10th, else to the month's
// end.
#include <string>

namespace corvane {

struct ProposedPeriod {
    std::string start;  // "MM/DD/YY"
    std::string end;    // "MM/DD/YY"; empty when the new start is the last day of its month and
                        // the month's end was asked for
};

ProposedPeriod ProposeNextPeriod(const std::string& current_start, const std::string& current_end);

// "MM/DD/YY" with its year widened to four digits (80 up is 19YY), as the date boxes show it;
// an empty text stays empty.
std::string WideYearDate(const std::string& date);

}  // namespace corvane
