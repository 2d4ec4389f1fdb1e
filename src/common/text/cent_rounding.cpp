/*
 * Rounds by formatting x with two decimals and reading that text back as a number.
 */
#include "common/text/cent_rounding.h"

#include "common/text/formatters.h"
#include "platform/runtime/number_text.h"

namespace corvane {

double RoundCents(double& x) {
    if (x < -10000000000.0 || x > 10000000000.0) x = 0.0;
    return Val(FormatAmountNoCommas(x, 2));
}

double RoundCents(double&& x) { return RoundCents(x); }

}  // namespace corvane
