// A Save far beyond the 300 rows and lots the old tables held: every row is summed and posted,
// every lot exported.
#include <gtest/gtest.h>

#include "acctpayments_core/payment_save.h"
#include "payments_yard.h"
#include "platform/files/text_file.h"
#include "platform/print/recording_print_services.h"
#include "support/iif_reader.h"

namespace corvane::testing {
namespace {

using LargeSave = PaymentsYard;

// 350 lots, each with charge and feed finance amounts, give 700 rows, beyond the old tables' 300.
// The "L" pattern picks only the appended lots L1000 to L1349. Each row pays .01, so 700 cents
// make the 7.00 check.
TEST_F(LargeSave, EveryRowIsPostedAndEveryLotExported) {
    constexpr int kLots = 350;
    for (int i = 0; i < kLots; ++i) {
        LotInfoRecord info = Info(1);
        info.ChargeAmounts = {0, 0, 100};
        info.FeedFinanceAmounts = {0, 0, 100};
        const int32_t record = yard.Append(kLotInfoFile, info);
        yard.AddLot(Lot("L" + std::to_string(1000 + i) + "   ", 1, record));
    }
    ScopedRecordingPrintServices printers;
    std::vector<PaymentRow> rows;
    PaymentHeader h = Header(1, "7.00");
    h.lot_pattern = "L";
    h.print_register = false;
    PaymentRun run = RunAfterOk(h, rows);
    ASSERT_EQ(rows.size(), 2u * kLots);
    EXPECT_EQ(rows.back().row, " 699");
    for (PaymentRow& row : rows) row.to_pay = ".01";
    ASSERT_EQ(SavePayment(run, rows, "").result, SaveOutcome::Result::Posted);
    EXPECT_EQ(yard.RecordCount(kPaymentFile), 2 * kLots);
    const std::vector<IifLine> lines = ReadIif(ReadTextFile(DataFile(folder(), "QARPAYMT.IIF")));
    ASSERT_EQ(lines.size(), 3u + 3u * 2 * kLots);
    // Two transactions per lot means 600 come before the 301st lot, L1300. With the 3 header
    // lines, its TRNS line is at 3 + 3 * 600.
    EXPECT_EQ(lines[3 + 3 * 2 * 300][6], "L1300   ");  // the 301st lot
    EXPECT_EQ(lines.back()[0], "ENDTRNS");
    EXPECT_EQ(lines[lines.size() - 3][6], "L1349   ");
}

}  // namespace
}  // namespace corvane::testing
