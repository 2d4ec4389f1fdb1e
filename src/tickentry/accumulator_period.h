#pragma once
// Which of a commodity's two period accumulators a ticket goes to: the current period's (1) or,
// while the processing date lies after the end of the billing period DATEMAST.DAT holds (the
// office's days gone on past a period not closed yet), the following period's (2). A close on
// another workstation moves the period on while the ticket screen is open, so the screen works it
// out from the dates as they stand wherever it adds a ticket: with the commodity its cost check
// starts from, and under the save's holds.
#include <cstdint>

#include "common/settings/date_master.h"

namespace corvane {

int16_t AccumulatorPeriodOf(const DateMaster& dates);

}  // namespace corvane
