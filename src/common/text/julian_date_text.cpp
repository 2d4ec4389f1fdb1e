/*
 * Formats a stored Julian day number as printed date text, keeping 0 as the marker for a date
 * never set.
 */
#include "common/text/julian_date_text.h"

#include "common/text/day_numbers.h"

namespace corvane {

std::string JulianToDateL(const int32_t& julian) {
    if (julian == 0) return "00-00-00";
    return SlashDateFromJulian(julian);
}

}  // namespace corvane
