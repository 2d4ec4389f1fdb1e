#pragma once
// The printed date of a stored Julian day number (ticket dates, payment dates).
#include <cstdint>
#include <string>

namespace corvane {

// "MM/DD/YY" of a Julian day number (the year's last two digits); "00-00-00" for 0, the
// stored value of a date never set.
std::string JulianToDateL(const int32_t& julian);

}  // namespace corvane
