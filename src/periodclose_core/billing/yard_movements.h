#pragma once
// The yard's cattle movements of the period for the yard summary: head in, out and dead over
// every lot of every account with an ID, and the average weights in and out.
#include <cstdint>
#include <string>

namespace corvane::billing {

inline constexpr int kYardMovementWalkLimit = 800;
inline constexpr int kYardMovementsPerLot = 400;

struct YardMovements {
    double HeadIn = 0;
    double HeadOut = 0;
    double HeadDead = 0;
    double AverageInWeight = 0;
    double AverageOutWeight = 0;
};

// Movements of kind "I", "O" and "D" dated from first_day to last_day (day numbers, both
// included). More than 400 such movements in one lot is run-time error 9.
YardMovements TotalYardMovements(const std::string& folder, int16_t first_day, int16_t last_day);

}  // namespace corvane::billing
