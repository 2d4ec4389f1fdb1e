#pragma once
// Totals of a billing record's charge chains: slot 0 of one amount summed over a chain, and the
// current feedlot charges taken from the ration and fee chains.
#include <cstdint>
#include <string>

#include "common/records/file_layout.h"
#include "common/records/record_io.h"
#include "lots/lot_records.h"
#include "platform/runtime/conversions.h"

namespace corvane::billing {

inline constexpr int kChargeChainLimit = 300;

// amount(record) summed as a Long (error 6 beyond its range) over at most `limit` records of the
// chain from head, in the layout's file opened for reading. An empty chain opens nothing.
template <class R, class Amount>
int32_t ChainTotal(const std::string& folder, const FileLayout& layout, int32_t head, int limit, Amount amount) {
    if (head <= 0) return 0;
    LayoutFile file(folder, layout, kOpenRead);
    int32_t total = 0;
    WalkRecords<R>(file, head, limit, [&](int32_t, const R& r) {
        total = CLng(static_cast<int64_t>(total) + amount(r));
        return false;
    });
    file.Close();
    return total;
}

// Sets slot 0 of record.ChargeAmounts to the sum of slot 0 of RationAmount over the ration
// chain and of FeeAmount over the fee chain (error 6 beyond the Long range).
void TotalLotCharges(const std::string& folder, LotInfoRecord& record);

}  // namespace corvane::billing
