// The settings the payments program reads at start-up.
#include "acctpayments_core/payment_settings.h"

#include <gtest/gtest.h>

#include "payments_yard.h"

namespace corvane::testing {
namespace {

using PaymentSettingsTest = PaymentsYard;

// Pads a name with spaces to 40 characters, the width the Quicken account names are compared at.
std::string PaddedName(std::string name) {
    name.resize(40, ' ');
    return name;
}

// The interface flag is 'Y', so the Quicken names are read. The account types hold one byte per
// account (1, 3, 2, 2), and AccountType returns 0 for account 0 and for account 5, which is past
// the end.
TEST_F(PaymentSettingsTest, StartUpReadsPrinterSystemRecordAccountTypesAndDates) {
    const PaymentSettings s = Settings();
    EXPECT_EQ(s.folder, folder());
    EXPECT_EQ(s.printer.device, "yard-office");
    EXPECT_EQ(s.printer.index, "0");
    EXPECT_EQ(s.system_record.size(), 256u);
    EXPECT_TRUE(s.InterfaceOn());
    EXPECT_FALSE(s.NumericLotIds());
    EXPECT_EQ(s.quicken_accounts[1], PaddedName("Undeposited Funds"));
    EXPECT_EQ(s.quicken_accounts[3], PaddedName("Cattle Notes Receivable"));
    EXPECT_EQ(s.account_types, std::string("\x01\x03\x02\x02", 4));
    EXPECT_EQ(s.AccountType(2), 3);
    EXPECT_EQ(s.AccountType(0), 0);
    EXPECT_EQ(s.AccountType(5), 0);
    EXPECT_EQ(s.dates.processing, "03-17-11");
    EXPECT_EQ(s.dates.period_start, "03-01-11");
    EXPECT_EQ(s.dates.period_end, "03-31-11");
}

// An "N" at system position 255 turns the interface off, so no Quicken name is read. Position 1
// switches on numeric lot ids.
TEST_F(PaymentSettingsTest, WithoutTheInterfaceNoQuickenNamesAreRead) {
    yard.SystemText(1, 255, "N");
    yard.SystemText(1, 1, "N");
    const PaymentSettings s = Settings();
    EXPECT_FALSE(s.InterfaceOn());
    EXPECT_TRUE(s.NumericLotIds());
    EXPECT_EQ(s.quicken_accounts[1], "");
}

// With SYSTEM.DAT gone, the read fails with error 53 at the trap. Continue lets the later steps
// run, so the load still returns true with the dates read. LeaveOnError stops there, returning
// false with the printer already read and the dates empty.
TEST_F(PaymentSettingsTest, AFailedReadGoesToTheTrapAndTheLoadGoesOnOrLeaves) {
    ::unlink(DataFile(folder(), "SYSTEM.DAT").c_str());
    PaymentSettings s;
    int errors = 0;
    GuardedSteps go_on([&](const RuntimeError& e) {
        EXPECT_EQ(e.number(), 53);
        ++errors;
        return TrapAction::Continue;
    });
    EXPECT_TRUE(LoadPaymentSettings(folder(), s, go_on));
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(s.dates.period_end, "03-31-11");  // read after the failure

    PaymentSettings left;
    GuardedSteps leave(LeaveOnError);
    EXPECT_FALSE(LoadPaymentSettings(folder(), left, leave));
    EXPECT_EQ(left.printer.device, "yard-office");
    EXPECT_TRUE(left.dates.period_end.empty());
}

}  // namespace
}  // namespace corvane::testing
