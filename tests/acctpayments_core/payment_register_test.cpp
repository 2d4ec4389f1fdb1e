// The payments register: its heading, entry lines and check totals, the page break after 46
// counted lines, the counters running on over the Saves of a run, raw printing at Save and the
// grand total at Exit, raw and on the page printer.
#include "acctpayments_core/payment_register.h"

#include <gtest/gtest.h>

#include "acctpayments_core/grand_total.h"
#include "acctpayments_core/payment_save.h"
#include "common/text/lenient_dates.h"
#include "payments_yard.h"
#include "platform/files/text_file.h"
#include "platform/files/write_faults.h"
#include "platform/print/recording_print_services.h"
#include "platform/runtime/clock.h"

namespace corvane::testing {
namespace {

std::string Heading(int page) {
    const std::string rule = std::string(31, ' ') + std::string(37, '=');
    return rule + "\r\n" + std::string(31, ' ') + "P A Y M E N T S   A S   E N T E R E D\r\n" + rule + "\r\n" +
           std::string(81, ' ') + "09:07   03-18-2011\r\n" + std::string(91, ' ') + "Page " + std::to_string(page) +
           "\r\n" + std::string(100, '-') + "\r\n" +
           "PAYMENT  LOT       CHECK                                           \r\n"
           "DATE     ID        NUMBER       AMOUNT  DESCRIPTION                \r\n" +
           std::string(100, '-') + "\r\n";
}

class PaymentRegisterTest : public PaymentsYard {
protected:
    PaymentRegisterTest() {
        SetClock([] { return LocalDateTime{{2011, 3, 18}, 9, 7, 30}; });
        printers.SetPrinters({"yard-office"});
    }
    ~PaymentRegisterTest() override { SetClock({}); }
    ScopedRecordingPrintServices printers;
};

TEST_F(PaymentRegisterTest, EntryLinesNameTheDayLotCheckAmountAndPayer) {
    AccountRecord payer;
    payer.AccountId = "B001";
    payer.AccountName = "BAKER RANCH";
    payer.AccountAddress1 = "JOE BAKER";
    const int16_t day = DayNumberLenient("03-17-2011");
    EXPECT_EQ(RegisterEntryLine(day, "1234    ", "5678  ", 123450, 'C', RegisterPayer(payer)),
              "03/17/11 1234      5678        1234.50  Paid on Lot charges B001 BAKER RANCH, JOE BAKER");
    payer.AccountAddress1 = "   ";
    EXPECT_EQ(RegisterEntryLine(day, "1234    ", "5678  ", 5000, 'P', RegisterPayer(payer)),
              "03/17/11 1234      5678          50.00  Paid on Cattle principle note #1234     B001 BAKER RANCH");
    EXPECT_EQ(RegisterEntryLine(day, "77      ", "1     ", -500, 'I', RegisterPayer(payer)).substr(26),
              "       -5.00  Paid on Cattle interest note #77       B001 BAKER RANCH");
}

TEST_F(PaymentRegisterTest, ThePageBreaksAfterFortySixCountedLinesAndTheCountersRunOn) {
    RegisterText first(RegisterCounters{}, "03-18-2011");
    for (int i = 0; i < 46; ++i) first.Entry("line " + std::to_string(i));
    EXPECT_EQ(first.counters().lines, 56);
    EXPECT_EQ(first.text().find('\f'), std::string::npos);
    first.Entry("line 46");
    EXPECT_EQ(first.counters().pages, 2);
    EXPECT_EQ(first.counters().lines, 11);
    const std::string& text = first.text();
    EXPECT_NE(text.find("line 45\r\n\f\r\n" + Heading(2) + "line 46\r\n"), std::string::npos);

    // A later Save goes on with the page: no heading at the top of its text.
    RegisterText second(first.counters(), "03-18-2011");
    second.Entry("next");
    second.CheckTotal(123450);
    EXPECT_EQ(second.text(), "next\r\n" + std::string(100, '-') + "\r\n" + std::string(26, ' ') + "     1234.50\r\n\r\n");
    EXPECT_EQ(second.counters().lines, 15);
}

TEST_F(PaymentRegisterTest, ADotMatrixSavePrintsItsRegisterRawAndDeletesIt) {
    std::vector<PaymentRow> rows;
    PaymentRun run = RunAfterOk(Header(1, "50"), rows);
    rows[0].to_pay = "30";
    rows[1].to_pay = "20";
    SaveOutcome out = SavePayment(run, rows, "yard-office");
    ASSERT_EQ(out.result, SaveOutcome::Result::Posted);
    EXPECT_TRUE(out.notices.empty());
    ASSERT_EQ(printers.raw_jobs().size(), 1u);
    const RecordedRawJob& job = printers.raw_jobs()[0];
    EXPECT_EQ(job.printer, "yard-office");
    EXPECT_EQ(job.title, "AAAAAA");
    const std::string tail = "  Paid on Lot charges A001 SMITH FARMS\r\n";
    EXPECT_EQ(job.bytes, "\x0f" + Heading(1) +
                             "03/17/11 1001      5678          30.00  Paid on Lot charges A001 SMITH FARMS\r\n"
                             "03/17/11 1001      5678          20.00  Paid on Feed finance charges A001 SMITH FARMS\r\n" +
                             std::string(100, '-') + "\r\n" + std::string(26, ' ') + "       50.00\r\n\r\n");
    EXPECT_EQ(::access(DataFile(folder(), "ACCPLIST.RPT").c_str(), F_OK), -1);
    EXPECT_EQ(run.counters.pages, 1);
    EXPECT_EQ(run.counters.lines, 15);

    // Exit: the grand total alone, raw, then the file deleted.
    GrandTotalOutcome exit = PrintGrandTotal(run, "yard-office");
    EXPECT_TRUE(exit.end_program);
    ASSERT_EQ(printers.raw_jobs().size(), 2u);
    EXPECT_EQ(printers.raw_jobs()[1].bytes, "\x0f" + std::string(100, '=') + "\r\n" +
                                                "GRAND TOTAL PAID" + std::string(10, ' ') + "       50.00\r\n\f");
    EXPECT_EQ(::access(DataFile(folder(), "ACCPLIST.RPT").c_str(), F_OK), -1);
}

TEST_F(PaymentRegisterTest, AnUnknownPrinterAtExitKeepsTheProgramAndTheFile) {
    std::vector<PaymentRow> rows;
    PaymentRun run = RunAfterOk(Header(1, "12.34"), rows);
    rows[0].to_pay = "12.34";
    SavePayment(run, rows, "yard-office");
    GrandTotalOutcome exit = PrintGrandTotal(run, "elsewhere");
    EXPECT_FALSE(exit.end_program);
    ASSERT_TRUE(exit.notice);
    EXPECT_EQ(exit.notice->prompt, "The Printer Name you typed wasn't recognized.");
    EXPECT_EQ(ReadTextFile(DataFile(folder(), "ACCPLIST.RPT")),
              std::string(100, '=') + "\r\n" + "GRAND TOTAL PAID          " + "       12.34\r\n\f\r\n");
    // Nothing to print without the register asked for.
    PaymentRun quiet;
    EXPECT_TRUE(PrintGrandTotal(quiet, "elsewhere").end_program);
}

TEST_F(PaymentRegisterTest, ARegisterThatDidNotPrintGoesOutWithTheNextOne) {
    std::vector<PaymentRow> rows;
    PaymentRun run = RunAfterOk(Header(1, "50"), rows);
    rows[0].to_pay = "50";
    ASSERT_EQ(SavePayment(run, rows, "elsewhere").notices.size(), 2u);
    const std::string kept = ReadTextFile(DataFile(folder(), "ACCPLIST.RPT"));
    EXPECT_EQ(kept.find(Heading(1)), 0u);
    EXPECT_EQ(run.unprinted_register, kept);

    // The next Save's register follows the kept one on the page it began; both print.
    OkInto(run, Header(3, "60"), rows);
    rows[0].to_pay = "60";
    SaveOutcome out = SavePayment(run, rows, "yard-office");
    EXPECT_TRUE(out.notices.empty());
    ASSERT_EQ(printers.raw_jobs().size(), 1u);
    const std::string& bytes = printers.raw_jobs()[0].bytes;
    EXPECT_EQ(bytes.find("" + Heading(1) + "03/17/11 1001      5678          50.00"), 0u);
    EXPECT_NE(bytes.find("       50.00\r\n\r\n03/17/11 1002      5678          60.00"), std::string::npos);
    EXPECT_EQ(bytes.find("Page 2"), std::string::npos);
    EXPECT_TRUE(run.unprinted_register.empty());

    // Exit then prints the grand total alone.
    EXPECT_TRUE(PrintGrandTotal(run, "yard-office").end_program);
    EXPECT_EQ(printers.raw_jobs()[1].bytes.substr(1, 100), std::string(100, '='));
}

// The register printed, but its file could not be removed after the job: the clerk is told it
// printed, and the next Save's register goes out alone, not behind the one already printed.
TEST_F(PaymentRegisterTest, ARegisterPrintedWhoseFileCannotBeRemovedIsNotPrintedAgain) {
    std::vector<PaymentRow> rows;
    PaymentRun run = RunAfterOk(Header(1, "50"), rows);
    rows[0].to_pay = "50";
    printers.AfterEachPrint([] { ArmWriteFault(1, WriteFaultAction::Fail); });  // the removal fails
    SaveOutcome out = SavePayment(run, rows, "yard-office");
    DisarmWriteFault();
    printers.AfterEachPrint({});
    ASSERT_EQ(out.result, SaveOutcome::Result::Posted);
    ASSERT_EQ(out.notices.size(), 1u);
    EXPECT_EQ(out.notices[0].prompt,
              "The payments are posted and their register printed, but its file could not be removed (run-time "
              "error 57: Device I/O error). It stays in ACCPLIST.RPT in the data folder and is not printed again.");
    ASSERT_EQ(printers.raw_jobs().size(), 1u);
    EXPECT_TRUE(run.unprinted_register.empty());

    OkInto(run, Header(3, "60"), rows);
    rows[0].to_pay = "60";
    EXPECT_TRUE(SavePayment(run, rows, "yard-office").notices.empty());
    ASSERT_EQ(printers.raw_jobs().size(), 2u);
    const std::string& second = printers.raw_jobs()[1].bytes;
    EXPECT_EQ(second.find("50.00"), std::string::npos) << "the first register printed again";
    EXPECT_NE(second.find("03/17/11 1002      5678          60.00"), std::string::npos);

    // Exit: the grand total prints and its file cannot be removed either: the clerk is told,
    // and the program ends as after any print (no run-time error, no Exit to try twice).
    printers.AfterEachPrint([] { ArmWriteFault(1, WriteFaultAction::Fail); });
    const GrandTotalOutcome exit = PrintGrandTotal(run, "yard-office");
    DisarmWriteFault();
    printers.AfterEachPrint({});
    EXPECT_TRUE(exit.end_program);
    ASSERT_TRUE(exit.notice);
    EXPECT_EQ(exit.notice->prompt, "The register and its grand total printed, but its file could not be removed "
                                   "(run-time error 57: Device I/O error). It stays in ACCPLIST.RPT in the data "
                                   "folder and is not printed again.");
    EXPECT_EQ(printers.raw_jobs().size(), 3u);
}

TEST_F(PaymentRegisterTest, ExitPrintsAnUnprintedRegisterBeforeTheGrandTotal) {
    std::vector<PaymentRow> rows;
    PaymentRun run = RunAfterOk(Header(1, "50"), rows);
    rows[0].to_pay = "50";
    SavePayment(run, rows, "elsewhere");
    const std::string kept = run.unprinted_register;
    EXPECT_FALSE(PrintGrandTotal(run, "elsewhere").end_program);
    const std::string with_total = kept + std::string(100, '=') + "\r\nGRAND TOTAL PAID" + std::string(10, ' ') +
                                   "       50.00\r\n\f\r\n";
    EXPECT_EQ(ReadTextFile(DataFile(folder(), "ACCPLIST.RPT")), with_total);
    // A second Exit writes the same file again, and prints it.
    EXPECT_TRUE(PrintGrandTotal(run, "yard-office").end_program);
    ASSERT_EQ(printers.raw_jobs().size(), 1u);
    EXPECT_EQ(printers.raw_jobs()[0].bytes.substr(1, kept.size() - 2), kept.substr(0, kept.size() - 2));
    EXPECT_TRUE(run.unprinted_register.empty());
}

TEST_F(PaymentRegisterTest, LaserSavesGatherTheRegisterForExitsPageDocument) {
    std::vector<PaymentRow> rows;
    PaymentHeader h = Header(1, "75");
    h.dot_matrix = false;
    PaymentRun run = RunAfterOk(h, rows);
    rows[0].to_pay = "75";
    ASSERT_EQ(SavePayment(run, rows, "yard-office").result, SaveOutcome::Result::Posted);
    PaymentHeader h2 = Header(3, "60");
    h2.dot_matrix = false;
    OkInto(run, h2, rows);
    rows[0].to_pay = "60";
    ASSERT_EQ(SavePayment(run, rows, "yard-office").result, SaveOutcome::Result::Posted);
    EXPECT_TRUE(printers.raw_jobs().empty());
    const std::string text = ReadTextFile(DataFile(folder(), "ACCPLIST.RPT"));
    EXPECT_EQ(text.find(Heading(1)), 0u);
    EXPECT_NE(text.find("1002      5678          60.00  Paid on Lot charges B001 BAKER RANCH, JOE BAKER\r\n"),
              std::string::npos);
    EXPECT_EQ(run.grand_total_cents, 13500);

    GrandTotalOutcome exit = PrintGrandTotal(run, "yard-office");
    EXPECT_TRUE(exit.end_program);
    ASSERT_EQ(printers.page_documents().size(), 1u);
    EXPECT_EQ(::access(DataFile(folder(), "ACCPLIST.RPT").c_str(), F_OK), -1);
}

// On the page printer the run's Saves add to the register's file. One that printed at Exit but
// could not be removed is emptied, so that the next run's Exit does not print it again.
TEST_F(PaymentRegisterTest, ALaserRegisterPrintedWhoseFileCannotBeRemovedIsEmptied) {
    std::vector<PaymentRow> rows;
    PaymentHeader h = Header(1, "75");
    h.dot_matrix = false;
    PaymentRun run = RunAfterOk(h, rows);
    rows[0].to_pay = "75";
    ASSERT_EQ(SavePayment(run, rows, "yard-office").result, SaveOutcome::Result::Posted);
    printers.AfterEachPrint([] { ArmWriteFault(1, WriteFaultAction::Fail); });  // the removal fails
    const GrandTotalOutcome exit = PrintGrandTotal(run, "yard-office");
    DisarmWriteFault();
    printers.AfterEachPrint({});
    EXPECT_TRUE(exit.end_program);
    ASSERT_EQ(printers.page_documents().size(), 1u);
    ASSERT_TRUE(exit.notice);
    EXPECT_EQ(exit.notice->prompt, "The register and its grand total printed, but its file could not be removed "
                                   "(run-time error 57: Device I/O error). It stays in ACCPLIST.RPT in the data "
                                   "folder and is not printed again.");
    EXPECT_EQ(ReadTextFile(DataFile(folder(), "ACCPLIST.RPT")), "");
}

}  // namespace
}  // namespace corvane::testing
