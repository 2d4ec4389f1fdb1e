#pragma once
// Rounding of money amounts in currency units to whole cents.
#include <string>

namespace corvane {

// x rounded half up (towards plus infinity) to two decimals, through its two-decimal text.
// Beyond plus or minus 10,000,000,000 the caller's x is set to 0; beyond plus or minus
// 1,000,000,000 the result is 0.
double RoundCents(double& x);
double RoundCents(double&& x);

}  // namespace corvane
