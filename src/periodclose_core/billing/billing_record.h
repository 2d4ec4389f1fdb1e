#pragma once
// A billing record as the billing pass sees it: the LOTINFO.DAT record with slot 0 of its
// cattle-note and credit amounts replaced by the totals of its cattle-note and credit chains.
// LOTINFO.DAT itself is not changed.
#include <cstdint>
#include <string>

#include "lots/lot_records.h"

namespace corvane::billing {

// Chain limits of the two totals.
inline constexpr int kNoteChainLimit = 100;

// Record `number` of LOTINFO.DAT with the two totals in place; the empty record (every number 0,
// every text NUL) when the number is below 1 or beyond the file, without touching the chains.
LotInfoRecord ReadBillingRecord(const std::string& folder, int32_t number);

}  // namespace corvane::billing
