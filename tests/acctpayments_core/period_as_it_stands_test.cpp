// A payments program kept open while the office works goes by the files as they stand, not as it
// read them at its start or at the Ok: another workstation's close of March between the Ok and
// the Save refuses a payment dated in March (nothing written) and puts one dated in April into
// the new current period; an Ok after the close tests the date against the new period; the
// Quicken export follows the interface flag and names the accounts as they stand at the Save.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "acctpayments_core/payment_save.h"
#include "common/iif/iif_writer.h"
#include "common/settings/system_settings.h"
#include "common/text/text_helpers.h"
#include "payments_yard.h"
#include "platform/files/text_file.h"
#include "platform/print/recording_print_services.h"
#include "support/folder_bytes.h"
#include "support/iif_reader.h"

namespace corvane::testing {
namespace {

class PeriodAsItStands : public PaymentsYard {
protected:
    // DATEMAST.DAT as a close of March leaves it: the processing date as it was, the new period
    // April.
    void MarchClosed() { yard.Dates("03-17-11", "04-01-11", "04-30-11"); }

    // The run after an Ok of account A001's check of 50.00 dated `date`, 50.00 typed on lot
    // 1001's feedlot charges (row 0).
    PaymentRun ListedOn(const std::string& date, std::vector<PaymentRow>& rows) {
        PaymentHeader h = Header(1, "50", date);
        h.print_register = false;
        PaymentRun run = RunAfterOk(h, rows);
        rows[0].to_pay = "50";
        return run;
    }

    ScopedRecordingPrintServices printers;
};

// The close between the Ok and the Save.
struct CloseCase {
    const char* name;
    std::string date;
    int class_at_the_ok;
    SaveOutcome::Result result;
    ThreeSlot charge_paid;  // lot 1001's billing record after the Save (25.00 received before)
};

class TheSaveAfterAClose : public PeriodAsItStands, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(TheSaveAfterAClose, TestsTheDateAndTakesItsSlotFromThePeriodUnderItsHolds) {
    const CloseCase& c = GetParam();
    // The export's header lines are there already, as after the yard's first payment.
    WriteTextFile(DataFile(folder(), "QARPAYMT.IIF"), iif::PaymentExportHeader());
    std::vector<PaymentRow> rows;
    PaymentRun run = ListedOn(c.date, rows);
    ASSERT_EQ(run.values->date_class, c.class_at_the_ok);
    MarchClosed();
    const std::map<std::string, std::string> before = FolderBytes(folder());

    const SaveOutcome out = SavePayment(run, rows, "");
    EXPECT_EQ(out.result, c.result);
    EXPECT_EQ(yard.Get<LotInfoRecord>(kLotInfoFile, 1).ChargePaid, c.charge_paid);
    if (c.result == SaveOutcome::Result::DateBeforePeriod) {
        ASSERT_EQ(out.notices.size(), 1u);
        EXPECT_EQ(out.notices[0].prompt, "REFUSED....Date is PRIOR to the start of this billing period!!!");
        EXPECT_EQ(out.notices[0].title, "DATE ERROR");
        EXPECT_EQ(out.notices[0].style, 256);
        EXPECT_FALSE(out.close_form);
        EXPECT_TRUE(FolderBytes(folder()) == before);
        EXPECT_NE(run.posted_serial, run.values->serial);
    } else {
        EXPECT_TRUE(out.close_form);
        EXPECT_EQ(yard.Get<PaymentRecord>(kPaymentFile, 1).PayAmount, 5000);
        EXPECT_EQ(run.settings.dates.period_start, "04-01-11");
    }
}

INSTANTIATE_TEST_SUITE_P(
    PeriodAsItStands, TheSaveAfterAClose,
    ::testing::Values(
        // March: before the new period, refused in the Ok's words.
        CloseCase{"March", "03-17-2011", 1, SaveOutcome::Result::DateBeforePeriod, {2500, 0, 0}},
        // April: carried to the following period at the Ok, the current one now.
        CloseCase{"April", "04-02-2011", 2, SaveOutcome::Result::Posted, {7500, 0, 0}},
        // May: after the new period's end too, carried forward as before.
        CloseCase{"May", "05-02-2011", 2, SaveOutcome::Result::Posted, {2500, 5000, 0}}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

// A program started in March: an Ok made after the close tests the date against April.
TEST_F(PeriodAsItStands, AnOkTestsTheDateAgainstThePeriodAsItStands) {
    const PaymentSettings started = Settings();
    MarchClosed();
    GuardedSteps step(LeaveOnError);
    const PaymentSelection march = SelectPayment(started, Header(1, "50", "03-17-2011"), 1, step);
    ASSERT_TRUE(march.refusal);
    EXPECT_EQ(march.refusal->kind, SelectionRefusal::Kind::DateBeforePeriod);
    EXPECT_TRUE(march.rows.empty());
    const PaymentSelection april = SelectPayment(started, Header(1, "50", "04-02-2011"), 2, step);
    EXPECT_FALSE(april.refusal);
    EXPECT_EQ(april.values.date_class, 1);
    EXPECT_EQ(april.dates.period_end, "04-30-11");
    EXPECT_FALSE(step.left());
}

// The export as SYSTEM.DAT and QLEDGACT.DAT stand at the Save: turned on since a start without
// it (which read no account names), it is held and started, and names the accounts; with the
// receivable account renamed since the start, it names it as renamed.
class TheExportAtTheSave : public PeriodAsItStands, public ::testing::WithParamInterface<char> {};

TEST_P(TheExportAtTheSave, NamesTheQuickenAccountsAsTheyStand) {
    SystemSettings system;
    system.InterfaceFlag = GetParam();
    yard.System(system);
    std::vector<PaymentRow> rows;
    PaymentRun run = ListedOn("03-17-2011", rows);
    ASSERT_EQ(run.settings.InterfaceOn(), GetParam() == 'Y');
    system.InterfaceFlag = 'Y';
    yard.System(system);
    QuickenNames("A/R Feedlot");

    ASSERT_EQ(SavePayment(run, rows, "").result, SaveOutcome::Result::Posted);
    const std::vector<IifLine> expected = {
        {"!TRNS", "TRNSTYPE", "DATE", "ACCNT", "AMOUNT", "NAME", "TRNSID"},
        {"!SPL", "TRNSTYPE", "DATE", "ACCNT", "AMOUNT", "NAME"},
        {"!ENDTRNS"},
        {"TRNS", "PAYMENT", "03-17-11", "Undeposited Funds", " 50 ", "SMITH FARMS", "1001    "},
        {"SPL", "PAYMENT", "03-17-11", "A/R Feedlot", "-50 ", "SMITH FARMS"},
        {"ENDTRNS"},
    };
    EXPECT_EQ(ReadIif(ReadTextFile(DataFile(folder(), "QARPAYMT.IIF"))), expected);
    EXPECT_TRUE(run.settings.InterfaceOn());
    EXPECT_EQ(TrimBoth(run.settings.quicken_accounts[2]), "A/R Feedlot");
}

INSTANTIATE_TEST_SUITE_P(PeriodAsItStands, TheExportAtTheSave, ::testing::Values('N', 'Y'),
                         [](const ::testing::TestParamInfo<char>& info) {
                             return std::string(info.param == 'Y' ? "OnAtTheStart" : "TurnedOnSinceTheStart");
                         });

}  // namespace
}  // namespace corvane::testing
