#pragma once
// What the demo yard writers share: deterministic choices from a seed (the standard
// distributions differ between libraries, so the same seed gives the same yard everywhere),
// whole cents, and the "MM-DD-YY" text of a Julian day number.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "common/text/day_numbers.h"

namespace corvane {

class Dice {
public:
    explicit Dice(uint32_t seed) : engine_(seed) {}
    int Between(int low, int high) { return low + static_cast<int>(engine_() % static_cast<uint32_t>(high - low + 1)); }
    double Real(double low, double high) { return low + (high - low) * (engine_() / 4294967296.0); }
    bool Chance(double p) { return Real(0, 1) < p; }

private:
    std::mt19937 engine_;
};

inline double Cents(double dollars) { return std::round(dollars * 100); }

inline std::string DateText(int32_t julian) {
    CalendarDay d = CalendarFromJulian(julian);
    char text[32];
    std::snprintf(text, sizeof text, "%02d-%02d-%02d", static_cast<int>(d.month), static_cast<int>(d.day),
                  static_cast<int>(d.year % 100));
    return text;
}

}  // namespace corvane
