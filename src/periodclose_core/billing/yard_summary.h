#pragma once
// The yard's period summary, filed under the yard summary lot ("MISCZZZZ"): one MAINTAIN.DAT
// record a billing run, chained newest first from the lot's BMISC.DAT record.
#include <cstdint>
#include <string>

#include "lots/lot_records.h"
#include "lots/period_records.h"
#include "platform/files/record_file.h"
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

// The summary record of one run, SummaryPrevious left 0. Its other charges are the other fees
// alone (other_fees_only) or fee kind 11 less the special rations plus the other fees.
LotSummaryRecord BuildLotSummary(const YardRunTotals& run, const FeedUseTotals& feed, const YardMovements& moves,
                                 double misc_pen, int16_t lot, int16_t owner, int32_t info_record,
                                 bool other_fees_only = false);

// Adds a summary to lot `lot`'s chain: sets up its BMISC.DAT record with `seed` when its flag is
// blank or NUL, appends the summary at MAINTAIN.DAT's count + 1 linked to the chain's head and
// makes it the new head. Returns the new record's number.
int32_t AddLotSummary(const std::string& folder, int32_t lot, int32_t seed, LotSummaryRecord summary);

// The yard summary lot: the lowest LOTLIST.DAT record, up to the LOTDATA.DAT count + 1, holding
// exactly "MISCZZZZ"; 0 when the yard has none.
int32_t FindYardSummaryLot(const std::string& folder);

// The summary lot's record, its billing record number (0 when MainInfoRecord names no
// LOTINFO.DAT record) and the seed of its summary chain (the Long at 227 of that billing
// record; 0 without one). lot_info is the pass's open LOTINFO.DAT.
struct SummaryLot {
    int32_t number = 0;
    LotRecord lot;
    int32_t info_record = 0;
    int32_t seed = 0;
};
SummaryLot ReadSummaryLot(const std::string& folder, int32_t number, const RecordFile& lot_info);

}  // namespace corvane::billing
