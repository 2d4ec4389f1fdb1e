/*
 * Stores each grid row's accepted amount in cents and judges a typed amount against the check.
 * EnterAmount puts the amount in the PayTable before testing it, so the total already replaces the
 * row's earlier amount.
 */
#include "acctpayments_core/allocation.h"

#include <numeric>

#include "common/text/formatters.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/msgbox.h"
#include "platform/runtime/number_text.h"

namespace corvane {
namespace {

constexpr const char* kPaymentsTitle = "PAYMENTS";

std::string CentsText(int64_t cents) { return FormatAmountNoCommas(static_cast<double>(cents) / 100.0, 2); }

}  // namespace

void PayTable::Reset(size_t rows) { cents_.assign(rows, 0); }

void PayTable::Set(size_t row, int64_t cents) {
    // A row past the end grows the table, and the rows added in between count 0.
    if (row >= cents_.size()) cents_.resize(row + 1, 0);
    cents_[row] = cents;
}

int64_t PayTable::Total() const { return std::accumulate(cents_.begin(), cents_.end(), int64_t{0}); }

int64_t TypedCents(const std::string& typed) {
    // Far beyond any check, and still a whole number of cents the sums can carry.
    constexpr double kLimit = 1e15;
    // Half to even: "0.125" gives 12.5 and then 12 cents. The clamp keeps the cast to int64 in
    // range.
    double cents = RoundHalfEven(Val(typed) * 100.0);
    if (cents > kLimit) cents = kLimit;
    if (cents < -kLimit) cents = -kLimit;
    return static_cast<int64_t>(cents);
}

AllocationStep EnterAmount(PayTable& table, size_t row, const std::string& typed, int32_t check_cents) {
    AllocationStep step;
    const int64_t amount = TypedCents(typed);
    table.Set(row, amount);
    const int64_t spread = table.Total();
    // The row alone over the check is tested first. Example: with a check of 10000 and 6000 on
    // another row, 5000 typed here spreads 11000, so INVALID AMOUNT; the row goes to 0, leaving
    // Paid 6000 and Remaining 4000.
    if (check_cents < amount) {
        step.result = AllocationStep::Result::OverPaid;
        step.refusal = PaymentNotice{"OVER PAID THIS LOT", mb::Refusal, kPaymentsTitle};
    } else if (check_cents < spread) {
        step.result = AllocationStep::Result::InvalidAmount;
        step.refusal = PaymentNotice{"INVALID AMOUNT", mb::Refusal, kPaymentsTitle};
    }
    if (step.refusal) {
        table.Set(row, 0);
        step.accepted = CentsText(0);
        step.to_pay.clear();
    } else {
        step.accepted = CentsText(amount);
        step.to_pay = step.accepted;
    }
    const int64_t total = table.Total();
    step.paid = CentsText(total);
    step.remaining = CentsText(check_cents - total);
    return step;
}

}  // namespace corvane
