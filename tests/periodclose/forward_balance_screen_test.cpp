// The forward-balance screen driven headless on a small demo yard: the proposed period, the
// options of block 204, the Ok's refusals, the YES and NO roads to a whole close, and the
// inputs locked while the close runs.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "common/records/record_io.h"
#include "common/settings/report_options.h"
#include "periodclose_core/screen/period_close_program.h"
#include "periodclose_core/close/next_period.h"
#include "platform/forms/application.h"
#include "platform/forms/driver.h"
#include "platform/forms/scenario.h"
#include "platform/print/recording_print_services.h"
#include "platform/runtime/end_program.h"
#include "platform/runtime/msgbox.h"
#include "support/demo_yard.h"
#include "support/temp_folder.h"

namespace corvane::testing {
namespace {

// Inputs use dashes and outputs use slashes. A whole month proposes the next month, and 2012 gets
// 02/29. A first half (01-01 to 01-15) proposes the rest of the month. 12-16 to 12-31 rolls into
// the next year's first half. 03-01 to 03-30 proposes 03/31 with an empty end.
TEST(NextPeriod, ProposedFromTheCurrentPeriod) {
    struct Case { const char* start; const char* end; const char* new_start; const char* new_end; };
    for (const Case& c : {Case{"01-01-11", "01-31-11", "02/01/11", "02/28/11"},
                          Case{"01-01-12", "01-31-12", "02/01/12", "02/29/12"},
                          Case{"01-01-11", "01-15-11", "01/16/11", "01/31/11"},
                          Case{"12-16-11", "12-31-11", "01/01/12", "01/15/12"},
                          Case{"01-01-11", "01-18-11", "01/19/11", "01/31/11"},
                          Case{"03-01-11", "03-30-11", "03/31/11", ""}}) {
        const ProposedPeriod next = ProposeNextPeriod(c.start, c.end);
        EXPECT_EQ(next.start, c.new_start) << c.start;
        EXPECT_EQ(next.end, c.new_end) << c.start;
    }
    // A two-digit year widens to four digits (11 to 2011, 95 to 1995), and an empty date stays
    // empty.
    EXPECT_EQ(WideYearDate("02/01/11"), "02/01/2011");
    EXPECT_EQ(WideYearDate("02/01/95"), "02/01/1995");
    EXPECT_EQ(WideYearDate(""), "");
}

// Builds a demo yard in a temporary folder, with PRINTERS.DAT record 1 naming "Dot". The recording
// print services know only Dot and Laser, with Laser as the default.
class ForwardBalance : public ::testing::Test {
protected:
    ForwardBalance() {
        SetProgramName("periodclose");
        WriteDemoYard(dir.path(), 3, YardSize::Small);
        WriteRecordBytes(dir.path(), {"PRINTERS.DAT", 32, Access::ReadWrite, Share::Default}, 1, Field("Dot"));
        WriteRecordBytes(dir.path(), {"PRINTERS.DAT", 32, Access::ReadWrite, Share::Default}, 2, Field("0"));
        printers.SetPrinters({"Dot", "Laser"});
        printers.SetDefaultPrinter("Laser");
        app.SetDataFolder(dir.path());
    }
    // Pads the text to the 32-byte PRINTERS.DAT record width, so "Dot" becomes "Dot" followed by
    // 29 spaces.
    static std::string Field(const std::string& text) { return text + std::string(32 - text.size(), ' '); }
    // The transcript is cleared on each call, so a failure message shows only this script.
    // program.Start is passed only until started is set; later scripts drive the screen already
    // open instead of starting it again.
    bool Run(const std::string& script) {
        std::istringstream in(script);
        out.str("");
        return RunScenario(driver, in, out, started ? nullptr : std::function<void()>([&] { program.Start(); }), false);
    }
    // Record 2 holds the current period's start and record 3 its end. After a close they read
    // 04-01-11 and 04-30-11.
    std::string DateMaster(int n) {
        return ReadRecordBytes(dir.path(), {"DATEMAST.DAT", 8, Access::Read, Share::Default}, n);
    }

    TempFolder dir;
    ScopedRecordingPrintServices printers;
    // app must be declared before driver and program, because both are built from it in
    // declaration order.
    Application app;
    HeadlessDriver driver{app};
    PeriodCloseProgram program{app, kLedgerForwardBalance};
    std::ostringstream out;
    bool started = false;
};

// With option block 204 holding "2", "2", "4", Load selects Option4 and Option2 and sets CSSpin3
// to 8. The demo yard's March period leads to a proposed April. The question frame and the second
// Ok stay hidden until Ok is pressed.
TEST_F(ForwardBalance, LoadProposesTheNextPeriodAndReadsTheOptions) {
    ReportOptionFile options(dir.path());
    options.Write(204, 1, "2");
    options.Write(204, 2, "2");
    options.Write(204, 3, "4");
    // Closed before Run, so the screen reads the values just written.
    options.Close();
    ASSERT_TRUE(Run("expect CSDate 04/01/2011\nexpect CSDATE2 04/30/2011\nexpect txtPntr Dot\n")) << out.str();
    auto& f = program.frmPernd;
    EXPECT_TRUE(f.Option4.Value());
    EXPECT_TRUE(f.Option2.Value());
    EXPECT_EQ(f.CSSpin3.Value(), 8);
    EXPECT_FALSE(f.Frame3.Visible());
    EXPECT_FALSE(f.SSCommand1.Visible());
    EXPECT_FALSE(f.Text1.Visible());
}

// A date picked in the calendar lands in the box of the button that gets the focus back; a
// blank buffer changes nothing.
TEST_F(ForwardBalance, TheCalendarButtonsTakeThePickedDate) {
    ASSERT_TRUE(Run("expect CSDate 04/01/2011\n")) << out.str();
    // Set after the first script, so later Runs do not call Start again.
    started = true;
    // Month 5, day 3, year 2011 yields 05/03/2011. Focusing SSCommand4 puts it into CSDATE2 and
    // leaves CSDate untouched.
    program.pickedDate.Store(5, 3, 2011);
    ASSERT_TRUE(Run("focus SSCommand4\nexpect CSDATE2 05/03/2011\nexpect CSDate 04/01/2011\n")) << out.str();
    EXPECT_EQ(program.callerCode, "1");
    program.pickedDate.Set("");
    ASSERT_TRUE(Run("focus SSCommand3\nexpect CSDate 04/01/2011\n")) << out.str();
}

// An end before the start, or none, is refused at Ok and can be corrected; then the question.
TEST_F(ForwardBalance, AnEndBeforeTheStartIsRefusedAndCanBeCorrected) {
    // Each "answer OK" is queued before the click so the error box gets dismissed. 03/31/2011 lies
    // before the 04/01/2011 start, which sends focus back to CSDATE2. A valid end moves focus on
    // to the question in Text2.
    ASSERT_TRUE(Run("type CSDATE2 03/31/2011\nanswer OK\nclick SSCommand5\nexpect-msg \"Program Error\"\n"
                    "expect-focus CSDATE2\n"
                    "type CSDATE2 \"\"\nanswer OK\nclick SSCommand5\nexpect-msg \"Program Error\"\n"
                    "type CSDATE2 04/30/2011\nclick SSCommand5\nexpect-focus Text2\n"))
        << out.str();
    EXPECT_TRUE(program.frmPernd.Frame3.Visible());
    EXPECT_FALSE(program.frmPernd.SSCommand5.Visible());
    // Nothing is closed yet, so the start date in DATEMAST is still March.
    EXPECT_EQ(DateMaster(2), "03-01-11");
}

// 03/30/2011 lies before the current period's 03-31 end. The program ends at once without touching
// DATEMAST.
TEST_F(ForwardBalance, ANewStartBeforeTheCurrentEndEndsTheProgram) {
    ASSERT_TRUE(Run("type CSDate 03/30/2011\n"
                    "answer OK\nclick SSCommand5\n"
                    "expect-msg \"You CANNOT start new billing period prior to end of current period!!!\"\n"
                    "expect-ended\n"))
        << out.str();
    EXPECT_EQ(DateMaster(2), "03-01-11");
}

TEST_F(ForwardBalance, YesRunsTheWholeCloseWithTheInputsLocked) {
    auto& f = program.frmPernd;
    bool checked = false;
    // Declared before it is assigned, so the lambda can capture itself by reference and re-arm for
    // the next pump.
    std::function<void()> check_during_run;
    check_during_run = [&] {
        // The pumps before the run (the Ok's, the answer's) pass; the first pump of the run finds
        // every input and Exit disabled, so that a second start is not possible.
        if (!f.running()) {
            app.DuringNextDoEvents(check_during_run);
            return;
        }
        checked = true;
        for (Control* c : std::initializer_list<Control*>{&f.CSDate, &f.CSDATE2, &f.SSCommand3, &f.SSCommand4,
                                                          &f.Option1, &f.Option3, &f.CSSpin3, &f.Text2, &f.SSCommand2,
                                                          &f.SSCommand1, &f.SSPrint})
            EXPECT_FALSE(c->Enabled()) << c->name();
    };
    app.DuringNextDoEvents(check_during_run);
    // A lowercase "yes" is not taken, and focus stays on Text2. Only "YES" starts the close, which
    // ends the program.
    ASSERT_TRUE(Run("click Option2\nclick SSCommand5\ntype Text2 yes\nkey Enter\nexpect-focus Text2\n"
                    "type Text2 YES\nkey Enter\nexpect-ended\n"))
        << out.str();
    EXPECT_TRUE(checked);
    EXPECT_EQ(DateMaster(2), "04-01-11");
    EXPECT_EQ(DateMaster(3), "04-30-11");
    // With Option2 clicked, the report goes as one raw job to Dot, the PRINTERS.DAT printer, not
    // to the default Laser. Its heading names the period just closed.
    ASSERT_EQ(printers.raw_jobs().size(), 1u);
    EXPECT_EQ(printers.raw_jobs()[0].printer, "Dot");
    EXPECT_NE(printers.raw_jobs()[0].bytes.find("FORWARD BALANCED FOR PERIOD 03-01-11 through 03-31-11"),
              std::string::npos);
    // The options were saved at Ok.
    EXPECT_EQ(ReportOptionFile(dir.path()).Text(204, 2), "2");
}

// Answering "NO" reveals the second Ok and focuses it, and clicking it completes the close. The
// period still advances, and the report becomes one page document on the default Laser.
TEST_F(ForwardBalance, NoOffersTheSecondOkForTheOlderRollForward) {
    ASSERT_TRUE(Run("click SSCommand5\ntype Text2 NO\nkey Enter\nexpect-focus SSCommand1\n"
                    "click SSCommand1\nexpect-ended\n"))
        << out.str();
    EXPECT_EQ(DateMaster(2), "04-01-11");
    EXPECT_TRUE(printers.raw_jobs().empty());
    ASSERT_EQ(printers.page_documents().size(), 1u);
    EXPECT_EQ(printers.page_documents()[0].printer, "Laser");
}

TEST_F(ForwardBalance, APrinterThatCannotBeOpenedLeavesTheScreenForAnotherTry) {
    // "Gone" is not one of the recorded printers, so opening it fails. The message returns focus
    // to Ok, DATEMAST is unchanged, and the inputs are enabled again for another try.
    WriteRecordBytes(dir.path(), {"PRINTERS.DAT", 32, Access::ReadWrite, Share::Default}, 1, Field("Gone"));
    ASSERT_TRUE(Run("click Option2\nclick SSCommand5\ntype Text2 YES\n"
                    "answer OK\nkey Enter\nexpect-msg \"The Printer Name you typed wasn't recognized.\"\nexpect-focus SSCommand5\n"))
        << out.str();
    EXPECT_EQ(DateMaster(2), "03-01-11");
    EXPECT_TRUE(program.frmPernd.SSCommand2.Enabled());
    EXPECT_FALSE(program.frmPernd.running());
}

}  // namespace
}  // namespace corvane::testing
