// The Quicken export QARPAYMT.IIF: its header once, one balanced transaction per lot and kind
// with the lot's own ID, kinds netted with their sign, every lot of a large Save exported.
#include "acctpayments_core/payment_export.h"

#include <gtest/gtest.h>

#include "acctpayments_core/payment_save.h"
#include "payments_yard.h"
#include "platform/files/text_file.h"
#include "platform/print/recording_print_services.h"
#include "support/iif_reader.h"

namespace corvane::testing {
namespace {

// SaveRows takes the rows by copy, sets only the listed to_pay cells and saves. Quiet turns the
// register off, so no printing takes part.
class PaymentExportTest : public PaymentsYard {
protected:
    std::vector<IifLine> Export() { return ReadIif(ReadTextFile(DataFile(folder(), "QARPAYMT.IIF"))); }
    SaveOutcome SaveRows(PaymentRun& run, std::vector<PaymentRow> rows,
                         const std::vector<std::pair<int, std::string>>& amounts) {
        for (const auto& [row, amount] : amounts) rows[static_cast<size_t>(row)].to_pay = amount;
        return SavePayment(run, rows, "yard-office");
    }
    PaymentHeader Quiet(int16_t payer, const std::string& amount) {
        PaymentHeader h = Header(payer, amount);
        h.print_register = false;
        return h;
    }
    ScopedRecordingPrintServices printers;
};

// Builds the expected lines for payer SMITH FARMS, with the date in the export's two-digit-year
// form.
IifLine Trns(const std::string& amount, const std::string& lot) {
    return {"TRNS", "PAYMENT", "03-17-11", "Undeposited Funds", amount, "SMITH FARMS", lot};
}
IifLine Spl(const std::string& account, const std::string& amount) {
    return {"SPL", "PAYMENT", "03-17-11", account, amount, "SMITH FARMS"};
}

// 10 + 60 + 25 + 15 make the 110.00 check. The amounts are given out of order, yet the export
// follows grid order: lot 1001's C, F and P, then 1003. P goes to Cattle Notes Receivable; C and F
// go to Accounts Receivable.
TEST_F(PaymentExportTest, EachLotAndKindIsOneBalancedTransactionWithItsOwnLotId) {
    std::vector<PaymentRow> rows;
    PaymentRun run = RunAfterOk(Quiet(1, "110"), rows);
    // Rows: 0 1001 C, 1 1001 F, 2 1001 P, 3 1001 I, 4 1003 C.
    ASSERT_EQ(SaveRows(run, rows, {{4, "10"}, {0, "60"}, {2, "25"}, {1, "15"}}).result, SaveOutcome::Result::Posted);
    const std::vector<IifLine> lines = Export();
    const std::vector<IifLine> expected = {
        {"!TRNS", "TRNSTYPE", "DATE", "ACCNT", "AMOUNT", "NAME", "TRNSID"},
        {"!SPL", "TRNSTYPE", "DATE", "ACCNT", "AMOUNT", "NAME"},
        {"!ENDTRNS"},
        // Lot 1001 first: its first row comes first in the grid.
        Trns(" 60 ", "1001    "), Spl("Accounts Receivable", "-60 "), {"ENDTRNS"},
        Trns(" 15 ", "1001    "), Spl("Accounts Receivable", "-15 "), {"ENDTRNS"},
        Trns(" 25 ", "1001    "), Spl("Cattle Notes Receivable", "-25 "), {"ENDTRNS"},
        Trns(" 10 ", "1003    "), Spl("Accounts Receivable", "-10 "), {"ENDTRNS"},
    };
    EXPECT_EQ(lines, expected);

    // A second Save appends transactions only.
    OkInto(run, Quiet(1, "0.5"), rows);
    // The header is written once: a second Save adds only its one transaction of three lines.
    ASSERT_EQ(SaveRows(run, rows, {{0, ".5"}}).result, SaveOutcome::Result::Posted);
    const std::vector<IifLine> more = Export();
    ASSERT_EQ(more.size(), expected.size() + 3);
    EXPECT_EQ(more[expected.size()], Trns(" .5 ", "1001    "));
}

// 130 - 30 make the 100.00 check. The negative kind keeps its sign in TRNS, and its SPL is
// positive.
TEST_F(PaymentExportTest, KindsCarryTheirNetSoTheExportAddsUpToTheCheck) {
    std::vector<PaymentRow> rows;
    PaymentRun run = RunAfterOk(Quiet(1, "100"), rows);
    // 130.00 on lot 1001's charges, -30.00 taken back from lot 1003's.
    ASSERT_EQ(SaveRows(run, rows, {{0, "130"}, {4, "-30"}}).result, SaveOutcome::Result::Posted);
    std::vector<IifLine> lines = Export();
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[3], Trns(" 130 ", "1001    "));
    EXPECT_EQ(lines[6], Trns("-30 ", "1003    "));
    EXPECT_EQ(lines[7], Spl("Accounts Receivable", " 30 "));

    // 50.00 moved from one lot's charges to another's: both exported, with their signs.
    OkInto(run, Quiet(1, "0"), rows);
    // A check of 0 that moves 50.00 between two lots exports both: 9 + 6 = 15 lines.
    ASSERT_EQ(SaveRows(run, rows, {{0, "50"}, {4, "-50"}}).result, SaveOutcome::Result::Posted);
    EXPECT_EQ(Export().size(), 15u);
    // 50.00 and -50.00 on one lot's charges net to nothing: no transaction.
    OkInto(run, Quiet(1, "0"), rows);
    // Row 0 is copied as row 5, on the same lot and kind, so 50 and -50 net to zero and nothing is
    // added.
    rows.push_back(rows[0]);
    ASSERT_EQ(SaveRows(run, rows, {{0, "50"}, {5, "-50"}}).result, SaveOutcome::Result::Posted);
    EXPECT_EQ(Export().size(), 15u);
}

// Called directly, the export has no header lines. The account's tab and trailing spaces go, as
// does A/R's \r\n. The payer's NUL becomes a space, and lot ids are padded to 8. 100 cents prints
// as " 1 " and 5 cents as " .05 ".
TEST(PaymentExportLines, FieldsFromRecordsAreCleanedAndEveryLotOfALargeSaveIsExported) {
    LedgerAccountTable accounts;
    accounts[1] = std::string("Bank\tAccount") + std::string(30, ' ');
    accounts[2] = "A/R\r\n";
    ExportTotals totals;
    for (int lot = 0; lot < 400; ++lot) totals.Add(std::to_string(lot), "C", 100);
    totals.Add(std::string("X\0\0", 3), "F", 5);
    ASSERT_EQ(totals.entries().size(), 401u);
    const std::vector<IifLine> lines =
        ReadIif(PaymentExportLines(totals, "03-17-2011", accounts, std::string("O'NEIL\0 FARMS", 13)));
    ASSERT_EQ(lines.size(), 401u * 3);
    EXPECT_EQ(lines[0], (IifLine{"TRNS", "PAYMENT", "03-17-11", "BankAccount", " 1 ", "O'NEIL  FARMS", "0       "}));
    EXPECT_EQ(lines[1][3], "A/R");
    EXPECT_EQ(lines[399 * 3][6], "399     ");
    EXPECT_EQ(lines[400 * 3][6], "X       ");
    EXPECT_EQ(lines[400 * 3][4], " .05 ");
    // Each TRNS and its SPL carry the same figure, with opposite sign characters.
    for (size_t i = 0; i < lines.size(); i += 3) {
        EXPECT_EQ(lines[i][4].substr(1), lines[i + 1][4].substr(1));
        EXPECT_NE(lines[i][4][0], lines[i + 1][4][0]);
    }
}

}  // namespace
}  // namespace corvane::testing
