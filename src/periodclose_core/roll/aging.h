#pragma once
// The aging of a billing record's balance at the period close: three buckets of cents, the
// newest (the closed period), the previous and the older ones. The stored buckets are first
// brought to the opening balance (the newest takes the difference, never below 0), then aged by
// one period (older += previous, previous = newest); negative older and previous buckets are
// pushed towards the newer ones; the newest takes what the closing balance leaves, never below
// 0. Long arithmetic: a result beyond the Long range is error 6.
#include <cstdint>

namespace corvane {

struct AgingBuckets {
    int32_t newest = 0;
    int32_t previous = 0;
    int32_t older = 0;
    bool operator==(const AgingBuckets&) const = default;
};

AgingBuckets AgeBalance(AgingBuckets stored, int32_t opening, int32_t closing);

}  // namespace corvane
