/*
 * Recomputes a billing record's current feedlot charges from its ration and fee chains, walking at
 * most 300 records of each.
 */
#include "periodclose_core/billing/charge_totals.h"

#include "lots/lot_files.h"

namespace corvane::billing {

void TotalLotCharges(const std::string& folder, LotInfoRecord& record) {
    const int32_t rations = ChainTotal<LotRationRecord>(folder, kRationChainFile, record.RationHead, kChargeChainLimit,
                                                        [](const LotRationRecord& r) { return r.RationAmount[0]; });
    const int32_t fees = ChainTotal<LotFeeRecord>(folder, kFeeChainFile, record.FeeHead, kChargeChainLimit,
                                                  [](const LotFeeRecord& r) { return r.FeeAmount[0]; });
    // The sum is widened to 64 bits so that CLng raises error 6 instead of letting it wrap.
    record.ChargeAmounts[0] = CLng(static_cast<int64_t>(rations) + fees);
}

}  // namespace corvane::billing
