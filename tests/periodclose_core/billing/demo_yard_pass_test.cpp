/*
 * Runs the billing pass twice on a freshly written demo yard, once for each edition, and checks
 * LOTSTAT.DAT's invoice texts against the pass's counts and the next-invoice counter. The first
 * run's invoice text for each record is kept so the second run can be compared with it record by
 * record. The hand-over callback only counts its calls.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "common/yard_fixture.h"
#include "lots/lot_files.h"
#include "periodclose_core/billing/billing_pass.h"
#include "platform/runtime/msgbox.h"
#include "platform/runtime/number_text.h"
#include "support/demo_yard.h"

namespace corvane::billing {
namespace {

// The pass of each edition over makeyard's small yard: no message, one hand-over, every new
// invoice number issued once and the counter left at the last, one yard summary; a second run
// changes no invoice number.
class BillingPassOnTheDemoYard : public ::testing::TestWithParam<bool> {
protected:
    // false gives the ledger edition and true the Quicken edition; the instance names below use
    // the same mapping.
    static BillingEdition Edition() { return GetParam() ? QuickenEdition() : LedgerEdition(); }
};

TEST_P(BillingPassOnTheDemoYard, NumbersEveryBilledRecordOnceAndFilesTheSummary) {
    TempFolder dir;
    WriteDemoYard(dir.path(), 3, YardSize::Small);
    YardBuilder yard(dir.path());
    // Counted before the pass so the check afterwards can require exactly one new summary record.
    const int64_t summaries = yard.RecordCount(kLotSummaryFile);
    // Records every message box, so any box the pass shows makes the emptiness check fail.
    ScopedRecordingMessageBoxes boxes;
    int handed_over = 0;
    const BillingOutcome first = RunBillingPass(dir.path(), Edition(), {}, [&] { ++handed_over; });
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(handed_over, 1);
    EXPECT_GT(first.counts.billed, 10);
    EXPECT_GT(first.counts.invoices, 10);

    std::set<int> numbers;
    const int64_t records = yard.RecordCount(kLotStatFile);
    // One slot more than the record count, so index n matches the 1-based record number and slot 0
    // stays unused.
    std::vector<std::string> stat(static_cast<size_t>(records) + 1);
    for (int64_t n = 1; n <= records; ++n) {
        stat[static_cast<size_t>(n)] = yard.Get<LotStatRecord>(kLotStatFile, n).LotInvoiceNo;
        const int number = static_cast<int>(Val(stat[static_cast<size_t>(n)]));
        // A text that reads as 0 carries no invoice and is skipped.
        if (number == 0) continue;
        EXPECT_GE(number, 1000);
        EXPECT_TRUE(numbers.insert(number).second) << "invoice " << number << " issued twice";
    }
    EXPECT_EQ(static_cast<int>(numbers.size()), first.counts.invoices);
    // The set is ordered, so rbegin is the largest number issued, and the counter must stop there.
    EXPECT_EQ(yard.Get<NextInvoiceRecord>(kNextInvoiceFile, 1).InvoiceCounter, *numbers.rbegin());
    EXPECT_EQ(yard.RecordCount(kLotSummaryFile), summaries + 1);

    const BillingOutcome second = RunBillingPass(dir.path(), Edition(), {}, [&] { ++handed_over; });
    EXPECT_EQ(second.counts.invoices, first.counts.invoices);
    for (int64_t n = 1; n <= records; ++n) {
        EXPECT_EQ(yard.Get<LotStatRecord>(kLotStatFile, n).LotInvoiceNo, stat[static_cast<size_t>(n)]) << n;
    }
    EXPECT_EQ(yard.Get<NextInvoiceRecord>(kNextInvoiceFile, 1).InvoiceCounter, *numbers.rbegin());
    // The IIF file appears only after a Quicken run.
    EXPECT_EQ(std::filesystem::exists(dir.path() + "TRANSACT.IIF"), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Editions, BillingPassOnTheDemoYard, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Quicken" : "Ledger");
                         });

}  // namespace
}  // namespace corvane::billing
