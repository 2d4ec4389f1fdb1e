#pragma once
// The yard's period summary, filed under the yard summary lot ("MISCZZZZ"): one MAINTAIN.DAT
// record a billing run, chained newest first from the lot's BMISC.DAT record.
#include <cstdint>
#include <functional>
#include <string>

#include "lots/period_records.h"
#include "periodclose_core/billing/feed_use.h"
#include "periodclose_core/billing/yard_movements.h"

namespace corvane::billing {

// What the billing loop hands to the summary.
struct YardRunTotals {
    int16_t period_end_day = 0;
    int16_t period_start_day = 0;
    int16_t last_updated_day = 0;
    int32_t selected_head_total = 0;
    int32_t billed_lot_value_total = 0;
};

// The Long at characters 15-18 of the first PENS.DAT record whose ID is "999999"; 0 without one.
double MiscPenValue(const std::string& folder);

// The summary record of one run, SummaryPrevious left 0.
LotSummaryRecord BuildLotSummary(const YardRunTotals& run, const FeedUseTotals& feed, const YardMovements& moves,
                                 double misc_pen, int16_t lot, int16_t owner, int32_t info_record);

// Adds a summary to lot `lot`'s chain: sets up its BMISC.DAT record with `seed` when its flag is
// blank or NUL, appends the summary at MAINTAIN.DAT's count + 1 linked to the chain's head and
// makes it the new head. Returns the new record's number.
int32_t AddLotSummary(const std::string& folder, int32_t lot, int32_t seed, LotSummaryRecord summary);

// The yard summary stage: finds the yard summary lot (the lowest LOTLIST.DAT record up to the
// LOTDATA.DAT count + 1 holding exactly "MISCZZZZ"), shows its ID, and files the summary with
// the movement totals. A yard without such a lot gets none. A summary lot without a valid main
// billing record is filed with 0 as seed and as its billing record.
void WriteYardSummary(const std::string& folder, const YardRunTotals& run, const FeedUseTotals& feed,
                      const std::function<void(const std::string&)>& shown);

}  // namespace corvane::billing
