// The Quicken edition's forward-balance screen driven headless on a small demo yard: its fixed
// options, the class name of CLASS.DAT, its date proposal, the print dialog in place of the
// printer selection, Ok's refusals made before anything is written (the clerk corrects the dates),
// Exit saving nothing, and the YES road through the Quicken close with the class name in
// TRANSACT.IIF.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "common/text/lenient_dates.h"
#include "common/records/record_io.h"
#include "common/settings/report_options.h"
#include "periodclose_core/close/next_period.h"
#include "periodclose_core/screen/period_close_program.h"
#include "platform/forms/application.h"
#include "platform/forms/driver.h"
#include "platform/forms/scenario.h"
#include "platform/print/printer_list.h"
#include "platform/print/recording_print_services.h"
#include "platform/runtime/end_program.h"
#include "support/demo_yard.h"
#include "support/folder_bytes.h"
#include "support/iif_reader.h"
#include "support/temp_folder.h"

namespace corvane::testing {
namespace {

// A next start on its month's last day: the ledger edition proposes no end, the Quicken edition
// that same day; otherwise the two propose alike.
TEST(NextPeriod, AStartOnTheMonthsLastDayEndsThereInTheQuickenEdition) {
    EXPECT_EQ(ProposeNextPeriod("03-01-11", "03-30-11").end, "");
    EXPECT_EQ(ProposeNextPeriod("03-01-11", "03-30-11", true).end, "03/31/11");
    EXPECT_EQ(ProposeNextPeriod("02-01-11", "02-28-11", true).end, "03/31/11");
    EXPECT_EQ(ProposeNextPeriod("02-16-11", "02-28-11", true).end, "03/15/11");
}

class QuickenForwardBalance : public ::testing::Test {
protected:
    QuickenForwardBalance() {
        SetProgramName("periodclosebridge");
        WriteDemoYard(dir.path(), 3, YardSize::Small);
        // Options stored for the ledger edition's screen, which this one does not read.
        ReportOptionFile options(dir.path());
        options.Write(204, 1, "1");
        options.Write(204, 2, "2");
        options.Write(204, 3, "12");
        options.Close();
        WriteRecordBytes(dir.path(), {"CLASS.DAT", 30, Access::ReadWrite, Share::Default}, 1,
                         "  Feedyard                    ");
        printers.SetPrinters({"Dot", "Laser"});
        printers.SetDefaultPrinter("Laser");
        app.SetDataFolder(dir.path());
    }
    bool Run(const std::string& script) {
        std::istringstream in(script);
        out.str("");
        const bool ok =
            RunScenario(driver, in, out, started ? nullptr : std::function<void()>([&] { program.Start(); }), false);
        started = true;
        return ok;
    }
    std::string DateMaster(int n) { return ReadRecordBytes(dir.path(), {"DATEMAST.DAT", 8, Access::Read, Share::Default}, n); }
    std::string ClassRecord() { return ReadBytes(dir.path() + "CLASS.DAT"); }

    TempFolder dir;
    ScopedRecordingPrintServices printers;
    Application app;
    HeadlessDriver driver{app};
    PeriodCloseProgram program{app, kQuickenForwardBalance};
    std::ostringstream out;
    bool started = false;
};

TEST_F(QuickenForwardBalance, LoadProposesThePeriodWithFixedOptionsAndTheClassName) {
    ASSERT_TRUE(Run("expect CSDate 04/01/2011\nexpect CSDATE2 04/30/2011\nexpect Text3 Feedyard\n"
                    "expect Label10 Laser\n"))
        << out.str();
    auto& f = program.frmPernd;
    EXPECT_EQ(f.name(), "periodclosebridge");
    EXPECT_EQ(f.Option3.name(), "SSOption1");
    EXPECT_EQ(f.Option4.name(), "SSOption2");
    EXPECT_TRUE(f.Option4.Value());  // no audit trail
    EXPECT_TRUE(f.Option1.Value());  // laser
    EXPECT_EQ(f.CSSpin3.Value(), 8);
    EXPECT_FALSE(f.txtPntr.Visible());
    EXPECT_TRUE(f.Text3.Visible());
}

// The print dialog chooses the program's current printer; Cancel changes nothing.
TEST_F(QuickenForwardBalance, ThePrintDialogChoosesTheCurrentPrinter) {
    printers.AnswerPrintDialog(std::string("Dot"));
    printers.AnswerPrintDialog(std::nullopt);
    ASSERT_TRUE(Run("click SSPrint\nexpect Label10 Dot\nclick SSPrint\nexpect Label10 Dot\n")) << out.str();
    EXPECT_EQ(printers.print_dialogs(), (std::vector<std::string>{"Laser", "Dot"}));
    EXPECT_EQ(CurrentPrinter(), "Dot");
}

// A new start before the current end, an empty end and an end before the start are refused
// before anything is written; the clerk corrects the dates, and Ok then stores the class name
// trimmed and asks the question. Exit then leaves every other file as it was.
TEST_F(QuickenForwardBalance, RefusedDatesWriteNothingAndCanBeCorrected) {
    const std::string class_before = ClassRecord();
    const std::string options_before = ReadBytes(dir.path() + "WRPTDFLT.DAT");
    const std::string printers_before = ReadBytes(dir.path() + "PRINTERS.DAT");
    ASSERT_TRUE(Run("type Text3 \"  Pens 1-40 \"\n"
                    "type CSDate 03/30/2011\nanswer OK\nclick SSCommand5\n"
                    "expect-msg \"You CANNOT start new billing period prior to end of current period!!!\"\n"
                    "expect-focus CSDate\n"
                    "type CSDate 04/01/2011\ntype CSDATE2 X\nkey Backspace\nexpect CSDATE2 \"\"\nanswer OK\nclick SSCommand5\n"
                    "expect-msg \"Program Error\"\nexpect-focus CSDATE2\n"
                    "type CSDATE2 03/31/2011\nanswer OK\nclick SSCommand5\nexpect-msg \"Program Error\"\n"))
        << out.str();
    EXPECT_EQ(ClassRecord(), class_before);
    EXPECT_TRUE(program.frmPernd.SSCommand5.Visible());
    ASSERT_TRUE(Run("type CSDATE2 04/15/2011\nclick SSCommand5\nexpect-focus Text2\n")) << out.str();
    EXPECT_EQ(ClassRecord(), "Pens 1-40" + std::string(21, ' '));
    ASSERT_TRUE(Run("click SSCommand2\nexpect-ended\n")) << out.str();
    EXPECT_EQ(DateMaster(2), "03-01-11");
    EXPECT_EQ(ReadBytes(dir.path() + "WRPTDFLT.DAT"), options_before);
    EXPECT_EQ(ReadBytes(dir.path() + "PRINTERS.DAT"), printers_before);
}

// A day of the current period not updated ends the program without writing the class name.
TEST_F(QuickenForwardBalance, ADayNotUpdatedEndsTheProgramBeforeAnythingIsWritten) {
    WriteRecordBytes(dir.path(), {"CALENDAR.DAT", 9, Access::ReadWrite, Share::Default},
                     DayNumberLenient("03-15-11"), "03-15-11N");
    const std::string class_before = ClassRecord();
    ASSERT_TRUE(Run("type Text3 Other\nanswer OK\nclick SSCommand5\n"
                    "expect-msg \"YOU CAN'T FORWARD BALANCE....SOME DAYS NOT UPDATED\"\nexpect-ended\n"))
        << out.str();
    EXPECT_EQ(ClassRecord(), class_before);
}

// YES: the whole Quicken close, its inputs and Exit held while it runs; the class name as typed
// (blanks kept) in every transaction of TRANSACT.IIF, the audit trail raw on the current printer.
TEST_F(QuickenForwardBalance, YesRunsTheQuickenCloseWithTheClassAsTyped) {
    UseOlderJournal(dir.path());
    auto& f = program.frmPernd;
    bool checked = false;
    std::function<void()> check_during_run;
    check_during_run = [&] {
        if (!f.running()) {
            app.DuringNextDoEvents(check_during_run);
            return;
        }
        checked = true;
        for (Control* c : std::initializer_list<Control*>{&f.CSDate, &f.CSDATE2, &f.Option3, &f.Text3, &f.Option1,
                                                          &f.CSSpin3, &f.Text2, &f.SSCommand2, &f.SSPrint})
            EXPECT_FALSE(c->Enabled()) << c->name();
    };
    app.DuringNextDoEvents(check_during_run);
    printers.AnswerPrintDialog(std::string("Dot"));
    ASSERT_TRUE(Run("click SSPrint\ntype Text3 \" Pen A \"\nclick SSOption1\nclick Option2\nclick SSCommand5\n"
                    "type Text2 YES\nkey Enter\nexpect-ended\n"))
        << out.str();
    EXPECT_TRUE(checked);
    EXPECT_EQ(DateMaster(2), "04-01-11");
    ASSERT_EQ(printers.raw_jobs().size(), 1u);
    EXPECT_EQ(printers.raw_jobs()[0].printer, "Dot");
    const std::vector<IifLine> lines = ReadIif(ReadBytes(dir.path() + "TRANSACT.IIF"));
    int transactions = 0;
    for (const IifLine& line : lines) {
        if (line[0] == "TRNS") {
            ++transactions;
            ASSERT_EQ(line.size(), 9u);
            EXPECT_EQ(line[6], " Pen A ");
        }
        if (line[0] == "SPL") {
            EXPECT_EQ(line[6], " Pen A ");
        }
    }
    EXPECT_GT(transactions, 10);
    EXPECT_EQ(ClassRecord(), "Pen A" + std::string(25, ' '));
}

}  // namespace
}  // namespace corvane::testing
