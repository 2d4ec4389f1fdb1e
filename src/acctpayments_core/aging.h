#pragma once
// The aging amounts of a billing record (current, previous period, older) and a payment's
// reduction of them, oldest first.
#include <cstdint>

#include "lots/lot_records.h"

namespace corvane {

struct AgingAmounts {
    int32_t current = 0;   // a1
    int32_t previous = 0;  // a2
    int32_t older = 0;     // a3
};

AgingAmounts ReadAging(const LotInfoRecord& info);
void WriteAging(LotInfoRecord& info, const AgingAmounts& aging);

// The balance the aging amounts must add up to: the to-date charges less the to-date receipts
// and credits, less the receipts already taken this period (elements (1) and (2) of the three
// received figures), which earlier payments have already taken off the amounts.
int32_t AgingBalance(const LotInfoRecord& info);

// Reconciles the amounts with the balance (the current amount takes the difference), then
// takes the payment off the older amount, the previous period's, and the current one, which
// never goes below 0. A negative payment raises the first of them that is not 0.
AgingAmounts ApplyPayment(AgingAmounts aging, int32_t balance, int32_t cents);

// The same on the billing record's own amounts.
void ApplyPaymentToAging(LotInfoRecord& info, int32_t cents);

}  // namespace corvane
