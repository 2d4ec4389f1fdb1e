/*
 * Turns a lot's billing record into one statement register record. FormStatementFigures converts
 * the cent amounts of slots 0 and 2 into currency units, and StatementWanted decides whether the
 * lot shows at all. BuildStatementRecord lays out the record. WriteLotStatement chains the three
 * and writes at the caller's counter, which the caller carries from lot to lot.
 */
#include "periodclose_core/billing/statement_register.h"

#include <cmath>
#include <initializer_list>

#include "common/records/file_layout.h"
#include "common/records/record_io.h"
#include "common/text/cent_rounding.h"
#include "common/text/formatters.h"
#include "common/text/text_helpers.h"
#include "lots/lot_files.h"
#include "platform/runtime/conversions.h"

namespace corvane::billing {
namespace {

double Units(std::initializer_list<int32_t> cents) {
    int32_t sum = 0;
    // The sum stays a Long through CLng before dividing; e.g. 150 and 25 cents give 175, which is
    // 1.75.
    for (int32_t c : cents) sum = CLng(static_cast<int64_t>(sum) + c);
    return static_cast<double>(sum) / 100;
}

}  // namespace

StatementFigures FormStatementFigures(const LotInfoRecord& b) {
    StatementFigures f;
    f.PrevBilled = Units({b.ChargeAmounts[2]});
    f.PrevCredit = Units({b.CreditAmounts[2]});
    f.PrevReceived = Units({b.ChargePaid[2], b.CattleFinancePaid[2], b.FeedFinancePaid[2]});
    f.PrevFinance = Units({b.FeedFinanceAmounts[2], b.CattleFinanceAmounts[2]});
    f.CurrentBilling = Units({b.ChargeAmounts[0]});
    f.CurrentCredit = Units({b.CreditAmounts[0]});
    f.CurrentReceived = Units({b.ChargePaid[0], b.CattleFinancePaid[0], b.FeedFinancePaid[0]});
    f.CurrentFinance = Units({b.FeedFinanceAmounts[0], b.CattleFinanceAmounts[0]});
    return f;
}

bool StatementWanted(const LotInfoRecord& b, const StatementFigures& f, int16_t head_on_hand) {
    const double unpaid = f.PrevBilled - f.PrevReceived + f.CurrentBilling - f.CurrentReceived -
                          f.PrevCredit - f.CurrentCredit;
    // Finance is left out of unpaid; e.g. with 10.00 billed and 10.00 received earlier, nothing
    // this period and no head, the lot is skipped even when finance is owed.
    return b.ChargePaid[0] != 0 || b.ChargeAmounts[0] != 0 || head_on_hand != 0 || std::fabs(unpaid) >= 0.01;
}

std::string ShareText(float share) {
    // E.g. 12.5 gives "  12.50%", 8 characters, the same width as the blanks an owner gets.
    return PadLeft(FormatAmountNoCommas(static_cast<double>(share), 2), 7) + "%";
}

StatementRecord BuildStatementRecord(const std::string& lot_id, const StatementFigures& f,
                                     const std::string& pen, const std::optional<float>& share) {
    StatementRecord r;
    r.StmtLotId = lot_id;
    r.StmtTotalFinance = RoundCents(f.PrevFinance + f.CurrentFinance);
    r.StmtPrevBilled = f.PrevBilled;
    r.StmtPrevCredit = f.PrevCredit;
    r.StmtReceived = RoundCents(f.PrevReceived + f.CurrentReceived);
    r.StmtCurrentBilling = f.CurrentBilling;
    r.StmtCurrentCredit = f.CurrentCredit;
    // Unlike unpaid, the balance includes finance; e.g. 100 billed earlier, 40 received, 20 billed
    // now and 5 finance give 85.
    r.StmtBalance = RoundCents(f.PrevBilled - f.PrevReceived + f.CurrentBilling - f.PrevCredit - f.CurrentCredit -
                               f.CurrentReceived + f.PrevFinance + f.CurrentFinance);
    r.StmtPenId = PadRight(pen, 6);
    r.StmtShareText = share ? ShareText(*share) : std::string(8, ' ');
    r.Filler79 = std::string(50, ' ');
    return r;
}

void WriteLotStatement(const std::string& folder, int& counter, const LotInfoRecord& billing,
                       const LotRecord& lot, const std::string& pen, const std::optional<float>& share) {
    const StatementFigures f = FormStatementFigures(billing);
    if (!StatementWanted(billing, f, lot.HeadOnHand)) return;
    LayoutFile file(folder, kStatementFile, kOpenPlain);
    const StatementRecord record = BuildStatementRecord(lot.LotId, f, pen, share);
    // The record goes at counter + 1, and counter is raised only after the write.
    PutRecord(file, counter + 1, record);
    ++counter;
    file.Close();
}

}  // namespace corvane::billing
