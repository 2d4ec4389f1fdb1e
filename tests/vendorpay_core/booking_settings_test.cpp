// The Ok books a payment by the settings as they stand at the Ok, not as the screen read them at its
// start: another program of the product changes them while the payment screen stays open all day.
#include <gtest/gtest.h>

#include "common/settings/system_settings.h"
#include "payment_fixture.h"
#include "support/folder_bytes.h"
#include "support/raw_bytes.h"

namespace corvane::testing {
namespace {

class BookingSettingsTest : public PaymentTest {
protected:
    // The payment typed up to its Ok: one ticket paid as proposed.
    void TypeUpToTheOk(const std::string& amount, const std::string& ticket, const PaymentEdition& edition) {
        Run(PaymentLines(amount, {{ticket, "", ""}}) + "expect-focus cmdOk\n", edition);
    }
    void Ok(const PaymentEdition& edition) { Run("click cmdOk\nexpect-focus txtVch\n", edition); }
};

// A commodity added after the screen started, with its accounts: its ticket's debit goes to its
// own account, not to the fallback account of a commodity the key list lacks.
TEST_F(BookingSettingsTest, ACommodityAddedSinceTheStartIsPostedToItsOwnAccount) {
    BuildYard();
    yard.AddTicket(PaymentTicket("2004", "AGRI    ", "OATS", 5000, 0));
    TypeUpToTheOk("50", "2004", kLedgerPayments);
    const int oats = yard.AddCommodity(MakeCommodity("OATS", "OATS"));
    yard.CommodityAccounts(oats, {"130000", "131000", "132000"});
    Ok(kLedgerPayments);
    ASSERT_EQ(LedgerRecords("GENJRNL.DAT", 165), 3);
    const std::string debit = LedgerRecord("GENJRNL.DAT", 165, 2);
    EXPECT_EQ(RawLong(debit, 13), 2);  // 131000, chart 2; the fallback 140000 is chart 3
    EXPECT_DOUBLE_EQ(RawDouble(debit, 17), 50.00);
}

// The interface turned on after the screen started: the payment is posted with the fixed
// accounts, which the start did not read.
TEST_F(BookingSettingsTest, TheInterfaceTurnedOnSinceTheStartPostsThePayment) {
    BuildYard('N');
    TypeUpToTheOk("119", "2001", kLedgerPayments);
    std::string system = yard.ReadRecordBytes("SYSTEM.DAT", kSystemRecordLength, 1);
    system[kInterfaceFlag - 1] = 'Y';
    yard.WriteRecordBytes("SYSTEM.DAT", kSystemRecordLength, 1, system);
    Ok(kLedgerPayments);
    ASSERT_EQ(LedgerRecords("GENJRNL.DAT", 165), 3);
    const std::string credit = LedgerRecord("GENJRNL.DAT", 165, 3);
    EXPECT_EQ(RawLong(credit, 13), 1);  // the payable account 101000 of LEDGACCT.DAT
    EXPECT_EQ(credit[24], 'C');
    EXPECT_DOUBLE_EQ(RawDouble(credit, 17), 119.00);
}

// The Quicken bank account renamed after the screen started: the check is exported on it.
TEST_F(BookingSettingsTest, ABankAccountRenamedSinceTheStartIsExportedAsItIsNow) {
    BuildYard();
    TypeUpToTheOk("119", "2001", kQuickenPayments);
    std::vector<std::string> quicken(25, "");
    quicken[0] = "Farm Savings";
    yard.QuickenAccounts(quicken);
    Ok(kQuickenPayments);
    const std::string exported = ReadBytes(dir.path() + "QCOMVPAY.IIF");
    EXPECT_NE(exported.find("TRNS\tCHECK\t03-17-11\tFarm Savings\tAGRI SUPPLY\t"), std::string::npos) << exported;
    EXPECT_EQ(exported.find("Farm Checking"), std::string::npos) << exported;
}

}  // namespace
}  // namespace corvane::testing
