/*
 * Keeps a billing record's three aging amounts in step with a payment. ReadAging takes the amounts
 * from the record's tail, and AgingBalance works out what they must add up to. ApplyPayment
 * reconciles the amounts and reduces them, and WriteAging stores the result.
 */
#include "acctpayments_core/aging.h"

#include "platform/runtime/conversions.h"

namespace corvane {
namespace {

// Sums are taken in 64 bits, so the added 32-bit fields cannot overflow before the conversion
// back.
int32_t Long(int64_t sum) { return CLng(static_cast<double>(sum)); }

// Takes what it can of the rest off one amount.
void TakeOff(int64_t& amount, int64_t& rest) {
    // A larger rest empties the amount and keeps the excess: amount 500 with rest 800 leaves 0 and
    // 300.
    if (rest > amount) {
        rest -= amount;
        amount = 0;
    } else {
        amount -= rest;
        rest = 0;
    }
}

}  // namespace

AgingAmounts ReadAging(const LotInfoRecord& info) {
    return {InfoTailLong(info, kAgingNewestAt), InfoTailLong(info, kAgingPreviousAt), InfoTailLong(info, kAgingOlderAt)};
}

void WriteAging(LotInfoRecord& info, const AgingAmounts& aging) {
    SetInfoTailLong(info, kAgingOlderAt, aging.older);
    SetInfoTailLong(info, kAgingPreviousAt, aging.previous);
    SetInfoTailLong(info, kAgingNewestAt, aging.current);
}

int32_t AgingBalance(const LotInfoRecord& i) {
    const int32_t to_date = Long(int64_t{i.ChargeAmounts[2]} + i.FeedFinanceAmounts[2] + i.CattleFinanceAmounts[2] -
                                 i.ChargePaid[2] - i.FeedFinancePaid[2] - i.CattleFinancePaid[2] - i.CreditAmounts[2]);
    const int32_t this_period = Long(int64_t{i.ChargePaid[0]} + i.ChargePaid[1] + i.FeedFinancePaid[0] +
                                     i.FeedFinancePaid[1] + i.CattleFinancePaid[0] + i.CattleFinancePaid[1]);
    return Long(int64_t{to_date} - this_period);
}

AgingAmounts ApplyPayment(AgingAmounts aging, int32_t balance, int32_t cents) {
    int64_t a1 = aging.current;
    int64_t a2 = aging.previous;
    int64_t a3 = aging.older;
    // Example: 100, 200, 300 against balance 600, payment 450: older goes to 0 leaving 150,
    // previous falls to 50, current stays 100.
    if (a1 + a2 + a3 != balance) a1 = int64_t{balance} - a2 - a3;
    int64_t rest = cents;
    if (a3 != 0) TakeOff(a3, rest);
    if (a2 != 0 && rest != 0) TakeOff(a2, rest);
    a1 -= rest;
    if (a1 < 0) a1 = 0;
    return {Long(a1), Long(a2), Long(a3)};
}

void ApplyPaymentToAging(LotInfoRecord& info, int32_t cents) {
    WriteAging(info, ApplyPayment(ReadAging(info), AgingBalance(info), cents));
}

}  // namespace corvane
