#pragma once
// Whole-number rules of the original runtime, used wherever a value is stored in an Integer
// (16 bits), a Long (32 bits) or a Single, or rounded to a whole number:
//  - CInt and CLng round to the nearest whole number, an exact half to the even one
//    (2.5 -> 2, 3.5 -> 4, -2.5 -> -2), and raise run-time error 6 (overflow) when the
//    result does not fit;
//  - Int takes the largest whole number not above its argument (Int(-2.5) = -3), Fix drops
//    the fraction (Fix(-2.5) = -2);
//  - Divide raises error 11 for a division by zero (error 6 for 0 / 0) and error 6 when the
//    quotient leaves the Double range.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <utility>

#include "platform/runtime/runtime_error.h"

namespace corvane {

double Int(double x);
double Fix(double x);

// Nearest whole number, an exact half to the even one; no range check.
double RoundHalfEven(double x);

int16_t CInt(double x);
int32_t CLng(double x);
// A whole number computed in a wider type, checked into an Integer or a Long.
template <std::integral T>
int16_t CInt(T x) {
    if (!std::in_range<int16_t>(x)) Raise(err::Overflow);
    return static_cast<int16_t>(x);
}
template <std::integral T>
int32_t CLng(T x) {
    if (!std::in_range<int32_t>(x)) Raise(err::Overflow);
    return static_cast<int32_t>(x);
}

// A Double stored as a Single: rounded to single precision; error 6 beyond its range.
float CSng(double x);

// a / b with the runtime's errors.
double Divide(double a, double b);

// The value itself, or error 6 when an arithmetic result has left the Double range.
double Checked(double x);

}  // namespace corvane
