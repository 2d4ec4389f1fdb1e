/*
 * Whole-number and range rules: CInt and CLng round half to even, then range-check, while CSng,
 * Divide and Checked raise error 6 when a result leaves the floating range.
 */
#include "platform/runtime/conversions.h"

#include <cmath>

namespace corvane {

double Int(double x) { return std::floor(x); }
double Fix(double x) { return std::trunc(x); }

double RoundHalfEven(double x) {
    const double below = std::floor(x);
    const double fraction = x - below;  // exact for every finite double
    if (fraction > 0.5) return below + 1.0;
    if (fraction < 0.5) return below;
    // An exact half keeps below when it is even, else goes up: 2.5 gives 2, 3.5 gives 4, and for
    // -2.5 below is -3, which is odd, so -2.
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

int16_t CInt(double x) {
    const double r = RoundHalfEven(x);
    // Written as a negation so that a NaN, which RoundHalfEven passes through, also raises
    // overflow.
    if (!(r >= -32768.0 && r <= 32767.0)) Raise(err::Overflow);
    return static_cast<int16_t>(r);
}

int32_t CLng(double x) {
    const double r = RoundHalfEven(x);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) Raise(err::Overflow);
    return static_cast<int32_t>(r);
}

float CSng(double x) {
    if (std::isnan(x)) Raise(err::Overflow);
    const float f = static_cast<float>(x);
    if (std::isinf(f)) Raise(err::Overflow);
    return f;
}

double Divide(double a, double b) {
    if (b == 0.0) Raise(a == 0.0 ? err::Overflow : err::DivisionByZero);
    return Checked(a / b);
}

double Checked(double x) {
    if (!std::isfinite(x)) Raise(err::Overflow);
    return x;
}

}  // namespace corvane
