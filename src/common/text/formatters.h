#pragma once
// Fixed-decimal text of amounts and quantities, as every screen, report and record text of
// the system shows them: a blank or "-" first, the whole digits (at least one), "." and the
// decimals. Values beyond plus or minus 1,000,000,000 show as zero, and a half rounds up,
// towards plus infinity (-1.125 with 2 decimals gives "-1.12").
#include <string>

namespace corvane {

// x with n decimals (n from 0 up; n = 0 ends the text in a bare "."). Changes the caller's x
// to the scaled, rounded whole number: FormatFixed(x = 12.375, 2) gives " 12.38" and leaves
// x = 1238. Hand it a copy (or a temporary) when the value is used again.
std::string FormatFixed(double& x, int n);
std::string FormatFixed(double&& x, int n);

// x with Abs(n) decimals, x unchanged. A negative n adds thousands separators
// (FormatAmount(1234567.891, -2) gives " 1,234,567.89"); n = 0 gives the whole part of x
// (the largest whole number not above it) with no point, no range check and no rounding.
std::string FormatAmount(double x, int n);

// FormatAmount without thousands separators, whatever the sign of n.
std::string FormatAmountNoCommas(double x, int n);

// x, or 1 when x is 0: the divisor guard.
double NonZero(double x);

}  // namespace corvane
