/*
 * Proposes the next billing period from the current one's day numbers: the start is the day after
 * the current end, and the end is either the 15th of the new start's month or that month's last
 * day, which MonthEnd finds by walking forward day by day. WideYearDate widens a proposed date's
 * year for the date boxes.
 */
#include "periodclose_core/close/next_period.h"

#include <cstdlib>

#include "common/text/lenient_dates.h"

namespace corvane {
namespace {

// The last day of the month of `start` ("MM/DD/YY") after it; "" when it is the month's last.
std::string MonthEnd(const std::string& start) {
    // The dashed copy is only for DayNumberLenient; the month test below still reads the slashed
    // start.
    std::string dashed = start;
    dashed[2] = dashed[5] = '-';
    const int day = DayNumberLenient(dashed);
    std::string end;
    // Keeps the last following day still in the start's month; 31 steps always reach the next
    // month.
    for (int i = 1; i <= 31; ++i) {
        const std::string next = DayToDateI(static_cast<int16_t>(day + i));
        if (next.substr(0, 2) != start.substr(0, 2)) break;
        end = next;
    }
    return end;
}

}  // namespace

ProposedPeriod ProposeNextPeriod(const std::string& current_start, const std::string& current_end,
                                 bool month_end_start_ends_there) {
    const int end_day = DayNumberLenient(current_end);
    const int start_day = DayNumberLenient(current_start);
    ProposedPeriod next;
    next.start = DayToDateI(static_cast<int16_t>(end_day + 1));
    const int length = end_day - start_day;
    // Example: a current period of 05-16 to 05-31 has length 15, and its next start 06/01 has day
    // 1 < 10, so the end is 06/15; one of 06-01 to 06-15 gives start 06/16 and runs to the month's
    // end.
    if (length <= 17 && std::atoi(next.start.substr(3, 2).c_str()) < 10) {
        next.end = next.start.substr(0, 3) + "15" + next.start.substr(5);
    } else {
        next.end = MonthEnd(next.start);
        // A start on its month's last day leaves MonthEnd empty.
        if (next.end.empty() && month_end_start_ends_there) next.end = next.start;
    }
    return next;
}

std::string WideYearDate(const std::string& date) {
    // A text of any other length, the empty one included, comes back unchanged.
    if (date.size() != 8) return date;
    const int year = std::atoi(date.substr(6, 2).c_str());
    // Example: "12/31/79" becomes "12/31/2079", while "01/05/85" becomes "01/05/1985".
    return date.substr(0, 6) + (year >= 80 ? "19" : "20") + date.substr(6, 2);
}

}  // namespace corvane
