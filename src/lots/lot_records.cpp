/*
 * Rolls lot and billing amounts one period on, reads and writes the Longs packed in InfoTail, and
 * builds an invoice's LOTSTAT.DAT record.
 */
#include "lots/lot_records.h"

#include "common/records/codecs.h"
#include "common/text/text_helpers.h"
#include "platform/runtime/conversions.h"

namespace corvane {

// Sums that leave the Long range are the runtime's overflow (error 6); every sum is worked out
// before anything is assigned, so a roll that fails leaves its record as it was.
void RollThreeSlot(ThreeSlot& amount) {
    // Adding in 64 bits lets CLng see the true sum. For example, {100, 40, 1000} becomes {40, 0,
    // 1100}.
    const int32_t earlier = CLng(int64_t{amount[2]} + amount[0]);
    amount = {amount[1], 0, earlier};
}

void RollLotRecord(LotRecord& lot) {
    std::array<int32_t, 17> earlier = lot.CategoryEarlier;
    // Element 0 is skipped, so it keeps its value in all three arrays.
    for (size_t i = 1; i < earlier.size(); ++i) earlier[i] = CLng(int64_t{earlier[i]} + lot.CategoryBilled[i]);
    const int32_t value_earlier = CLng(int64_t{lot.PeriodValueEarlier} + lot.PeriodValueBilled);
    lot.CategoryEarlier = earlier;
    for (size_t i = 1; i < earlier.size(); ++i) {
        lot.CategoryBilled[i] = lot.CategoryFollowing[i];
        lot.CategoryFollowing[i] = 0;
    }
    lot.PeriodValueEarlier = value_earlier;
    lot.PeriodValueBilled = lot.PeriodValueFollowing;
    lot.PeriodValueFollowing = 0;
}

void RollLotInfoRecord(LotInfoRecord& info) {
    // Rolling a copy means that an overflow in a later triple also leaves the earlier triples in
    // info unrolled.
    LotInfoRecord rolled = info;
    for (ThreeSlot* amount : {&rolled.ChargeAmounts, &rolled.ChargePaid, &rolled.FeedFinanceAmounts,
                              &rolled.FeedFinancePaid, &rolled.CattleFinanceAmounts,
                              &rolled.CattleFinancePaid, &rolled.CreditAmounts}) {
        RollThreeSlot(*amount);
    }
    info = rolled;
}

namespace {
constexpr int kInfoTailAt = 227;
}

int32_t InfoTailLong(const LotInfoRecord& info, int position) {
    // Position minus 227 is the offset into InfoTail: 229 reads characters 2 to 5, and 237 reads
    // characters 10 to 13.
    return CVL(info.InfoTail.substr(static_cast<size_t>(position - kInfoTailAt), 4));
}

void SetInfoTailLong(LotInfoRecord& info, int position, int32_t value) {
    info.InfoTail.replace(static_cast<size_t>(position - kInfoTailAt), 4, MKL(value));
}

LotStatRecord InvoiceStatRecord(int32_t invoice) {
    LotStatRecord stat;
    stat.Carried1 = "   ";
    stat.LotStatFlag = "N";
    stat.LotStatCount = 0;
    // Invoice 1234 becomes "1234  ".
    stat.LotInvoiceNo = PadRight(std::to_string(invoice), 6);
    stat.Carried13 = std::string(52, ' ');
    return stat;
}

}  // namespace corvane
