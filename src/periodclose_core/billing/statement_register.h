#pragma once
// The statement register STATMENT.DAT: one record for each lot billed to the account being
// billed that has something to show, numbered from record 1 again for every account.
#include <optional>
#include <string>

#include "lots/lot_records.h"
#include "lots/period_records.h"

namespace corvane::billing {

// The working figures of a billing record, in currency units: slot 2 (earlier periods) and
// slot 0 (the period being closed). Each sum of Longs is formed as a Long (error 6 beyond its
// range) and then divided by 100.
struct StatementFigures {
    double PrevBilled = 0, PrevCredit = 0, PrevReceived = 0, PrevFinance = 0;
    double CurrentBilling = 0, CurrentCredit = 0, CurrentReceived = 0, CurrentFinance = 0;
};
StatementFigures FormStatementFigures(const LotInfoRecord& billing);

// Whether the lot gets a record: a payment or a charge of the period, head on hand, or an
// unpaid difference (finance amounts left out) of at least 0.01.
bool StatementWanted(const LotInfoRecord& billing, const StatementFigures& f, int16_t head_on_hand);

// A partner's share as the register shows it: the share with two decimals, right-justified in 7
// characters, and "%". An owner has no share text (blanks).
std::string ShareText(float share);

StatementRecord BuildStatementRecord(const std::string& lot_id, const StatementFigures& f,
                                     const std::string& pen, const std::optional<float>& share);

// Writes the lot's record at `counter` + 1 and raises counter, when the lot has something to
// show; otherwise nothing.
void WriteLotStatement(const std::string& folder, int& counter, const LotInfoRecord& billing,
                       const LotRecord& lot, const std::string& pen, const std::optional<float>& share);

}  // namespace corvane::billing
