#pragma once
// The spreading of the check over the allocation grid's rows: the amount typed on a row is
// accepted or refused against the check, and the figures the form shows (the row's accepted
// amount, Paid, Total Amount Paid, Remaining) are derived from the accepted amounts of every
// row at each change, in cents.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "acctpayments_core/payment_notice.h"

namespace corvane {

// The accepted amount of each grid row, in cents, by the row's number (column 9). Sized to
// the grid: every row counts.
class PayTable {
public:
    // Every entry 0, one per row.
    void Reset(size_t rows);
    size_t size() const { return cents_.size(); }
    int64_t at(size_t row) const { return row < cents_.size() ? cents_[row] : 0; }
    void Set(size_t row, int64_t cents);
    int64_t Total() const;

private:
    std::vector<int64_t> cents_;
};

struct AllocationStep {
    enum class Result { Accepted, OverPaid, InvalidAmount };
    Result result = Result::Accepted;
    std::optional<PaymentNotice> refusal;  // "OVER PAID THIS LOT" or "INVALID AMOUNT"
    std::string accepted;   // the row's column 3
    std::string to_pay;     // the row's column 4 (emptied after a refusal)
    std::string remaining;  // sicrEdit1: the check less every accepted amount
    std::string paid;       // sicrEdit2 and sicrEdit3: every accepted amount
};

// Enter on column 4 of the row numbered `row` (its column 9) with `typed` there, for a check
// of `check_cents`. A refusal sets the row's entry to 0, so the figures drop its earlier amount.
AllocationStep EnterAmount(PayTable& table, size_t row, const std::string& typed, int32_t check_cents);

// Cents of an amount typed in currency units: its leading number times 100, a half to the
// even cent.
int64_t TypedCents(const std::string& typed);

}  // namespace corvane
