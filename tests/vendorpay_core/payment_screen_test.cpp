// The payment screen around the payment: start-up, the saved options and Exit, the vendor
// pop-up, the pop-up switch, and the date paid taken once at Ok.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/text/day_numbers.h"
#include "payment_fixture.h"
#include "support/raw_bytes.h"

namespace corvane::testing {
namespace {

class PaymentScreenTest : public PaymentTest {};

TEST_F(PaymentScreenTest, AnUnconvertedContractIndexEndsTheProgramAtStartUp) {
    BuildYard();
    for (int records : {59, 60}) {
        SCOPED_TRACE(records);
        std::filesystem::resize_file(dir.path() + "CONTLIST.DAT", 256 * records);
        Application a;
        a.SetDataFolder(dir.path());
        HeadlessDriver d(a);
        VendorPayment p(a, kLedgerPayments);
        std::istringstream in(records == 59 ? "answer OK\nexpect-msg \"COMMODITY CONTRACT CONVERSION\"\nexpect-ended\n"
                                            : "expect-focus txtVch\n");
        std::ostringstream out;
        EXPECT_TRUE(RunScenario(d, in, out, [&] { p.Start(); }, true)) << out.str();
        CloseAllFiles();
    }
}

TEST_F(PaymentScreenTest, ExitSavesEachEditionsTwoOptionsInItsOwnBlock) {
    BuildYard();
    Run("click optPopN\nclick optVno\nclick cmdExit\nexpect-ended\n");
    EXPECT_EQ(Record("WRPTDFLT.DAT", 32, 6081), PadTo("2", 32));
    EXPECT_EQ(Record("WRPTDFLT.DAT", 32, 6082), PadTo("2", 32));
    Application a;
    a.SetDataFolder(dir.path());
    HeadlessDriver d(a);
    VendorPayment bridge(a, kQuickenPayments);
    std::istringstream in("expect optIyes \"(*) YES\"\nexpect optVyes \"(*) Yes\"\nclick optIno\nclick cmdExit\nexpect-ended\n");
    std::ostringstream out;
    EXPECT_TRUE(RunScenario(d, in, out, [&] { bridge.Start(); }, false)) << out.str();
    EXPECT_EQ(Record("WRPTDFLT.DAT", 32, 6913), PadTo("2", 32));
    EXPECT_EQ(Record("WRPTDFLT.DAT", 32, 6914), PadTo("1", 32));
    EXPECT_EQ(Record("WRPTDFLT.DAT", 32, 6081), PadTo("2", 32));  // the other block untouched
}

TEST_F(PaymentScreenTest, TheVendorPopUpFillsTheIdAndLooksTheVendorUp) {
    BuildYard();
    Run("click SSCommand2\nchoose popVEND6 0\nexpect-focus txtAmnt\nexpect txtId AGRI\nexpect txtAmnt \" 500.00\"\n");
    EXPECT_EQ(program->frmPycvr.State.VendorSlot, 1);
}

TEST_F(PaymentScreenTest, WithoutThePopUpNoListIsBuiltAndItsButtonGoes) {
    BuildYard();
    yard.ReportOption(191, 1, "2");
    Run(PaymentLines("100", {}) + "expect-focus txtTck\n");
    EXPECT_FALSE(program->frmPycvr.SSCommand1.Visible());
    EXPECT_EQ(program->popTck1.SSDBGrid1.Rows(), 0);
    EXPECT_TRUE(program->frmPycvr.State.OpenTicketList.empty());
}

// A date paid changed after the tickets were entered reaches the tickets, the journal and the
// check alike: the payment carries one date.
TEST_F(PaymentScreenTest, TheDatePaidIsTakenOnceAtOk) {
    BuildYard();
    Run(PaymentLines("119", {{"2001", "", ""}}) + "type txtDate 03-20-11\nclick cmdOk\nexpect-focus txtVch\n");
    const int32_t march20 = JulianDay("03-20-11");
    EXPECT_EQ(RawLong(Record("TICKET.DAT", 164, 1), 114), march20);
    EXPECT_EQ(RawLong(LedgerRecord("GENJRNL.DAT", 165, 2), 9), march20);
    EXPECT_EQ(RawText(LedgerRecord("BATCHA.DAT", 128, 4), 5 + 61, 8), "03-20-11");
}

TEST_F(PaymentScreenTest, ThePickedDateReachesTheDateBox) {
    BuildYard();
    Run("click SSCommand3\nday frmDateT.CSCalendar1 5\nclick frmDateT.cmdExit\nexpect txtDate 03-05-2011\n");
}

// The printer button: the Windows print dialog when the system prints on the Windows printer,
// otherwise the product's default printer selection, which writes the printer box.
TEST_F(PaymentScreenTest, ThePrinterButtonOpensTheDialogTheSystemAsksFor) {
    BuildYard();
    printers.SetPrinters({"back-office", "yard-office"});
    Run("click SSprint\nitem frmPt277.Combo1 0\nexpect txtPntr back-office\nclick frmPt277.cmdExit\n");
    EXPECT_EQ(program->printer.device, "back-office");
    EXPECT_EQ(Record("PRINTERS.DAT", 32, 1), PadTo("back-office", 32));

    TempFolder other;
    YardBuilder y(other.path());
    BuildPaymentYard(y);
    y.SystemText(1, kWindowsPrinterFlag, "Y");
    printers.AnswerPrintDialog(std::string("back-office"));
    Application a;
    a.SetDataFolder(other.path());
    HeadlessDriver d(a);
    VendorPayment p(a, kLedgerPayments);
    std::istringstream in("click SSprint\nexpect txtPntr back-office\n");
    std::ostringstream out;
    EXPECT_TRUE(RunScenario(d, in, out, [&] { p.Start(); }, false)) << out.str();
    EXPECT_EQ(printers.print_dialogs().size(), 1u);
    CloseAllFiles();
}

}  // namespace
}  // namespace corvane::testing
