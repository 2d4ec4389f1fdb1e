#pragma once
// The payments program's state for its life: the settings read at start-up, the payment of
// the last Ok, the spreading of its check, the grand total the register ends with, and the
// register's line and page counters, which run on over every Save of the run.
#include <cstdint>
#include <optional>
#include <string>

#include "acctpayments_core/allocation.h"
#include "acctpayments_core/payment_selection.h"
#include "acctpayments_core/payment_settings.h"

namespace corvane {

struct RegisterCounters {
    int16_t lines = 0;  // lines counted on the current page
    int16_t pages = 0;  // pages begun
};

struct PaymentRun {
    PaymentSettings settings;
    std::optional<PaymentValues> values;  // the last Ok that reached the allocation form
    PayTable pay_table;                   // the rows of that Ok's grid
    int32_t grand_total_cents = 0;        // every printed Save's check
    RegisterCounters counters;
    // Dot matrix: the register of the run's Saves whose printing failed, kept in ACCPLIST.RPT
    // and sent again in front of the next register printed (a later Save's, or Exit's).
    std::string unprinted_register;
    uint64_t oks = 0;                     // Oks so far: the next Ok's serial is oks + 1
    uint64_t posted_serial = 0;           // the Ok whose rows the last Save posted
};

// Takes an accepted Ok into the run: its values kept, the pay table sized to its rows.
void TakeSelection(PaymentRun& run, const PaymentSelection& selection);

}  // namespace corvane
