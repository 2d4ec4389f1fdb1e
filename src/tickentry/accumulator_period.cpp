/*
 * Compares the dates as day numbers: a processing date after the period end gives 2, any other
 * gives 1.
 */
#include "tickentry/accumulator_period.h"

#include "common/text/day_numbers.h"

namespace corvane {

int16_t AccumulatorPeriodOf(const DateMaster& dates) {
    return JulianDay(dates.period_end) < JulianDay(dates.processing) ? 2 : 1;
}

}  // namespace corvane
