// The payment is booked by the settings as they stand at its Ok, not as the screen read them at
// its start: the ledger interface turned on since (the journal and the check batch held and
// written, the fixed accounts read then) or off (nothing booked), a fixed account changed since.
#include <gtest/gtest.h>

#include <unistd.h>

#include "common/commodity/current_records.h"
#include "common/settings/system_settings.h"
#include "payment_fixture.h"
#include "support/raw_bytes.h"
#include "vendorpay_core/payment_posting.h"

namespace corvane::testing {
namespace {

class SettingsAsTheyStand : public PaymentTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SettingsAsTheyStand, BookThePayment) {
    const bool on_at_start = GetParam();
    BuildYard(on_at_start ? 'Y' : 'N', 'Y');
    CurrentRecords cur;
    LoadCommodityList(dir.path(), cur);
    // 10.00 on ticket 2002 (milo, whose commodity account is not usable: the fixed fallback debit),
    // the settings as the screen read them at its start.
    PaymentRequest r;
    r.folder = dir.path();
    r.vendor_slot = 1;
    r.vendor_key = "AGRI    ";
    r.entries = {{"2002    ", 2, 10.0}};
    r.payment_amount = 10.0;
    r.commodity_key_list = cur.CommodityKeyList;
    r.voucher_text = "V9";
    r.check_text = "7009";
    r.date_text = "03-17-2011";
    r.system_record = yard.ReadRecordBytes("SYSTEM.DAT", 256, 1);
    if (on_at_start) r.fixed_accounts = LoadLedgerAccounts(dir.path());
    r.print_voucher = false;

    // Meanwhile: the interface switched, the fallback debit moved from 140000 to 131000.
    SystemSettings system;
    system.InterfaceFlag = on_at_start ? 'N' : 'Y';
    system.CheckQueueFlag = 'Y';
    system.VoucherCode = "KS01";
    yard.System(system);
    std::vector<std::string> fixed(25, "");
    fixed[0] = "101000";
    fixed[5] = "131000";
    yard.LedgerAccounts(fixed);

    const PaymentOutcome outcome = ApplyPayment(r);
    ASSERT_FALSE(outcome.refusal) << outcome.refusal->prompt;
    EXPECT_EQ(RawLong(Record("TICKET.DAT", 164, 2), 110), 1000);
    EXPECT_EQ(outcome.system_record, yard.ReadRecordBytes("SYSTEM.DAT", 256, 1));
    const bool batch = ::access((yard.ledger_folder() + "BATCHA.DAT").c_str(), F_OK) == 0;
    if (on_at_start) {
        EXPECT_EQ(LedgerRecords("GENJRNL.DAT", 165), 1);
        EXPECT_FALSE(batch);
        return;
    }
    // The debit on 131000 (chart 2), the credit on the cash account (chart 1); the check queued.
    ASSERT_EQ(LedgerRecords("GENJRNL.DAT", 165), 3);
    EXPECT_EQ(RawLong(LedgerRecord("GENJRNL.DAT", 165, 2), 13), 2);
    EXPECT_DOUBLE_EQ(RawDouble(LedgerRecord("GENJRNL.DAT", 165, 2), 17), 10.0);
    EXPECT_EQ(RawLong(LedgerRecord("GENJRNL.DAT", 165, 3), 13), 1);
    ASSERT_TRUE(batch);
    EXPECT_EQ(RawInteger(LedgerRecord("BATCHA.DAT", 128, 1), 1), 1);
    EXPECT_EQ(outcome.fixed_accounts[6], "131000");
}

INSTANTIATE_TEST_SUITE_P(PaymentPosting, SettingsAsTheyStand, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "InterfaceTurnedOff" : "InterfaceTurnedOn");
                         });

}  // namespace
}  // namespace corvane::testing
