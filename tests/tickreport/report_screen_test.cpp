// The options screen: its start-up, the saved options of block 41, the printer record, the
// three outputs of a run and the refusals.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "common/records/unit_of_work.h"
#include "common/text/text_helpers.h"
#include "platform/files/record_file.h"
#include "platform/files/text_file.h"
#include "platform/files/write_faults.h"
#include "platform/files/other_program.h"
#include "support/folder_bytes.h"
#include "platform/print/report_job.h"
#include "screen_fixture.h"

namespace corvane::testing {

// True while the report file ACCTLIST.RPT is in the test folder; runs that print directly are
// expected to leave it gone.
bool ScreenTest::ReportFileExists() const { return std::filesystem::exists(dir.path() + "ACCTLIST.RPT"); }

namespace {

// Option and printer records are 32 bytes, so expected values are padded with blanks to that
// width.
std::string Padded(const std::string& text) { return PadRight(text, 32); }

// The dot-matrix job of a report's text at font size 8: the pitch "C", PCODES.DAT record 3; the
// report's lines with CR LF, a page break as the form feed alone.
std::string RawJobOf(const std::string& text) {
    // The job opens with the pitch byte, then copies the text line by line, splitting at CR LF; a
    // line that is only a form feed goes out without its CR LF.
    std::string job = "\x0f";
    size_t from = 0;
    while (from < text.size()) {
        const size_t end = text.find("\r\n", from);
        const std::string line = text.substr(from, end - from);
        job += line == "\f" ? "\f" : line + "\r\n";
        from = end + 2;
    }
    return job;
}

// Every test here starts from the report yard, built before the test body runs.
class StartedScreenTest : public ScreenTest {
protected:
    StartedScreenTest() { BuildReportYard(yard); }

    // The screen started and set for March on the dot-matrix printer with no preview; the
    // report's text as the run will list it.
    std::string StartDotMatrixRunOfMarch() {
        Start();
        TypeMarch();
        driver.Click(screen.optDotm);
        driver.Click(screen.OptPntr);
        driver.Click(screen.optOno);
        // The text is built from the screen's own request with 54 lines a page, so it should match
        // what the run sends.
        return TicketReportText(screen.Request(), Session(), records, 54);
    }
};

TEST_F(StartedScreenTest, AFirstRunShowsTheDefaultsAndTheProcessingDate) {
    Start();
    // Both date boxes start at the yard's processing date, 03-17-11, and no saved option is on
    // file yet.
    EXPECT_EQ(screen.txtDate.Text(), "03-17-11");
    EXPECT_EQ(screen.txtDat1.Text(), "03-17-11");
    for (OptionButton* set : {&screen.optIyes, &screen.optOyes, &screen.OptAyes, &screen.optLyes, &screen.optLand,
                              &screen.OptScrn, &screen.optLaser, &screen.optBoy, &screen.optLtr}) {
        EXPECT_TRUE(set->Value()) << set->name();
    }
    EXPECT_EQ(screen.CSSpin1.Value(), 8);
    EXPECT_EQ(screen.txtCont.Text(), "");
    EXPECT_EQ(screen.txtPntr.Text(), "yard-office");
}

TEST_F(StartedScreenTest, SavedOptionsComeBackButTheDatesStartAtTheProcessingDate) {
    const std::pair<int, std::string> stored[] = {
        {1, "01-01-10"}, {2, "12-31-10"}, {4, "CORN"}, {5, "12"}, {9, "7"},  {10, "2"},
        {11, "0"},       {12, "2"},       {13, "2"},   {14, "2"}, {15, "2"}, {16, "2"},
        {17, "3"},       {18, "5"},
    };
    // Each pair is stored as key k of option block 41 before the screen starts, so start-up reads
    // them back.
    for (const auto& [k, value] : stored) yard.ReportOption(41, k, value);
    Start();
    EXPECT_EQ(screen.txtDate.Text(), "03-17-11");
    EXPECT_EQ(screen.txtComm.Text(), "CORN");
    EXPECT_EQ(screen.txtOwn.Text(), "12");
    EXPECT_TRUE(screen.optIyes.Value());   // layout 7: Standard
    EXPECT_TRUE(screen.optOno.Value());
    EXPECT_TRUE(screen.OptAyes.Value());   // 0: the first button
    for (OptionButton* set : {&screen.optLno, &screen.optPort, &screen.OptPntr, &screen.optDotm, &screen.optBon,
                              &screen.optDmp}) {
        EXPECT_TRUE(set->Value()) << set->name();
    }
    // A stored font size of 5 is not taken and the spinner keeps 8; size 6 is taken once block 41
    // is read again.
    EXPECT_EQ(screen.CSSpin1.Value(), 8);  // 5 is too small
    yard.ReportOption(41, 18, "6");
    screen.GetReportDefault(41);
    EXPECT_EQ(screen.CSSpin1.Value(), 6);
}

TEST_F(StartedScreenTest, APreviewRunSavesTheOptionsAndThePrinterAndKeepsTheReportFile) {
    Start();
    TypeMarch();
    driver.Click(screen.optLno);
    driver.Click(screen.cmdOk);
    // The Screen output with the default options opens the preview form, not a printer.
    ASSERT_TRUE(program.REPORT.IsVisible());
    const PreviewControl& preview = program.REPORT.vsPrinter1.preview();
    EXPECT_EQ(preview.PageCount(), 4);  // a page for each vendor, and the grand totals
    EXPECT_EQ(preview.CurrentPage(), 1);
    EXPECT_EQ(preview.Orientation(), PageOrientation::Landscape);
    EXPECT_TRUE(preview.Font().bold);
    EXPECT_EQ(preview.Font().size, 8);
    ASSERT_EQ(printers.previews().size(), 1u);
    EXPECT_TRUE(ReportFileExists());

    const std::pair<int, std::string> saved[] = {
        {1, "03-01-11"}, {2, "03-31-11"}, {3, ""},   {8, "1"},  {9, "1"},  {10, "1"}, {11, "1"},
        {12, "2"},       {13, "1"},       {14, "1"}, {15, "1"}, {16, "1"}, {17, "1"}, {18, "8"},
    };
    // Keys 1 to 18 are saved, apart from 4 to 7; the dates are saved as typed for the run, not as
    // the processing date.
    for (const auto& [k, value] : saved) EXPECT_EQ(Option(k), Padded(value)) << "option " << k;
    // 1299 = 40 × 32 + 19, which matches key 19 of block 41 if each block takes 32 records; its
    // bytes stay zero.
    EXPECT_EQ(Record("WRPTDFLT.DAT", 32, 1299), std::string(32, '\0'));  // 19 on: untouched
    EXPECT_EQ(Record("PRINTERS.DAT", 32, 1), Padded("yard-office"));
}

TEST_F(StartedScreenTest, ThePreviewPagesBackAndForthAndShowsPageOneAgainWhenActivated) {
    Start();
    TypeMarch();
    driver.Click(screen.cmdOk);
    FrmReport& report = program.REPORT;
    const PreviewControl& preview = report.vsPrinter1.preview();
    driver.Click(report.SSCommand2);
    EXPECT_EQ(preview.CurrentPage(), 1);  // not below the first page
    for (int i = 0; i < 3; ++i) driver.Click(report.SSCommand3);
    EXPECT_EQ(preview.CurrentPage(), 4);
    driver.Click(report.SSCommand3);
    EXPECT_EQ(preview.CurrentPage(), 4);  // and not past the last
    driver.Click(report.SSCommand2);
    EXPECT_EQ(preview.CurrentPage(), 3);
    // Showing the screen and then the report again sends the preview back to page 1.
    screen.Show();
    report.Show();
    EXPECT_EQ(preview.CurrentPage(), 1);
    driver.RunTimers(100);
    // After the timers run, the clock button shows the fixed test time.
    EXPECT_EQ(report.SSTimer.Caption(), "14:05:00");
    driver.Click(report.SSCommand7);
    EXPECT_FALSE(report.IsLoaded());
    EXPECT_TRUE(screen.IsVisible());
}

TEST_F(StartedScreenTest, ThePreviewsPrintButtonPrintsTheDocumentAndCloses) {
    Start();
    TypeMarch();
    driver.Click(screen.optBon);
    driver.Click(screen.cmdOk);
    // With bold off chosen on the screen, the preview font is not bold; the default shown in the
    // first test is bold.
    EXPECT_FALSE(program.REPORT.vsPrinter1.preview().Font().bold);
    driver.Click(program.REPORT.SSCommand1);
    ASSERT_EQ(printers.page_documents().size(), 1u);
    // The print button sends the whole document, all 4 pages, as one page document and then
    // unloads the preview.
    EXPECT_EQ(printers.page_documents()[0].document.pages.size(), 4u);
    EXPECT_FALSE(program.REPORT.IsLoaded());
}

TEST_F(StartedScreenTest, ADotMatrixRunSendsTheRawJobWithThePitchOfItsFontSize) {
    const std::string text = StartDotMatrixRunOfMarch();
    driver.Click(screen.cmdOk);
    ASSERT_EQ(printers.raw_jobs().size(), 1u);
    const RecordedRawJob& job = printers.raw_jobs()[0];
    EXPECT_EQ(job.printer, "yard-office");
    EXPECT_EQ(job.title, "AAAAAA");
    EXPECT_EQ(job.bytes, RawJobOf(text));
    // A direct print leaves no report file behind.
    EXPECT_FALSE(ReportFileExists());
}

// A save of another program killed in the middle of its commit while the screen stays open:
// the next run undoes it before it reads a ticket, and lists the tickets as they were.
TEST_F(StartedScreenTest, WorkAProgramStoppedSinceTheStartIsUndoneBeforeTheRun) {
    const std::string text = StartDotMatrixRunOfMarch();
    const std::string tickets = ReadBytes(dir.path() + "TICKET.DAT");
    // Ticket slot 1 rewritten and a second file of the save not yet, when the kill came.
    for (int64_t n = 1; ReadBytes(dir.path() + "TICKET.DAT") == tickets; ++n) {
        ASSERT_LT(n, 30);
        const pid_t child = fork();
        if (child == 0) {
            ArmWriteFault(n, WriteFaultAction::Kill);
            UnitOfWork unit;
            unit.HoldAll({{dir.path() + "TICKET.DAT", TicketRecord::kLength}, {dir.path() + "SECOND.DAT", 8}});
            unit.Describe("ticket 1001");
            unit.File(dir.path() + "TICKET.DAT").Put(1, std::string(TicketRecord::kLength, 'X'));
            unit.File(dir.path() + "SECOND.DAT").Put(1, "second");
            unit.Commit();
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // The child must have died from the kill; if it exits normally, the commit finished and
        // there is nothing to undo.
        ASSERT_TRUE(WIFSIGNALED(status));
    }
    // While another program holds a file of the save, the work cannot be undone: the run is
    // refused, naming it, and prints nothing.
    {
        OtherProgram other;
        // This holds SECOND.DAT open for shared reading until the end of the block, and that is
        // enough to stop the undo.
        ASSERT_EQ(other.Open(dir.path() + "SECOND.DAT", 8, Access::Read, Share::Shared), 0);
        // The answer is queued before the click so that the message box the run shows is closed.
        driver.Answer(mb::OK);
        driver.Click(screen.cmdOk);
        ASSERT_EQ(driver.Boxes().size(), 1u);
        EXPECT_EQ(driver.Boxes()[0].title, "WORK WAITING TO BE UNDONE");
        EXPECT_NE(driver.Boxes()[0].prompt.find("ticket 1001"), std::string::npos) << driver.Boxes()[0].prompt;
        EXPECT_TRUE(printers.raw_jobs().empty());
    }
    driver.Answer(mb::OK);
    // With the other program gone, the same click first undoes the work, which brings TICKET.DAT
    // back byte for byte, and then prints the job it would have printed before the kill.
    driver.Click(screen.cmdOk);
    ASSERT_EQ(driver.Boxes().size(), 2u);
    EXPECT_EQ(driver.Boxes()[1].title, "WORK UNDONE");
    EXPECT_EQ(ReadBytes(dir.path() + "TICKET.DAT"), tickets);
    ASSERT_EQ(printers.raw_jobs().size(), 1u);
    EXPECT_EQ(printers.raw_jobs()[0].bytes, RawJobOf(text));
}

TEST_F(StartedScreenTest, ALaserRunPrintsPagesInTheChosenPaperAndFont) {
    Start();
    TypeMarch();
    driver.Click(screen.OptPntr);
    driver.Click(screen.optPort);
    driver.Click(screen.optDmp);
    driver.SetSpinner(screen.CSSpin1, 10);
    driver.Click(screen.cmdOk);
    ASSERT_EQ(printers.page_documents().size(), 1u);
    const RecordedPageDocument& printed = printers.page_documents()[0];
    EXPECT_EQ(printed.printer, "yard-office");
    const Page& first = printed.document.pages.at(0);
    // Paper and orientation come from the Dmp and Port buttons; the font comes from the spinner,
    // at 10.
    EXPECT_EQ(first.paper, paper::Legal);  // the fanfold goes to a laser printer as Legal
    EXPECT_EQ(first.orientation, PageOrientation::Portrait);
    ASSERT_GE(first.lines.size(), 3u);
    EXPECT_EQ(first.lines[0].text, "");  // the empty line before the font is set
    EXPECT_EQ(first.lines[1].font.name, "Courier New");
    EXPECT_EQ(first.lines[1].font.size, 10);
    EXPECT_TRUE(first.lines[1].font.bold);
    EXPECT_FALSE(ReportFileExists());
}

TEST_F(StartedScreenTest, AnUnknownPrinterIsReportedAndTheReportFileKept) {
    // The yard's default printer is replaced with one the print services do not know, so the job
    // cannot be sent.
    yard.DefaultPrinter("gone-printer", 1);
    Start();
    driver.Click(screen.optDotm);
    driver.Click(screen.OptPntr);
    driver.Answer(mb::OK);
    driver.Click(screen.cmdOk);
    ASSERT_FALSE(driver.Boxes().empty());
    EXPECT_EQ(driver.Boxes().back().prompt, kPrinterNotRecognized);
    EXPECT_TRUE(printers.raw_jobs().empty());
    // The refused job leaves the report file in place.
    EXPECT_TRUE(ReportFileExists());
}

TEST_F(StartedScreenTest, ACommodityFilterThatNamesNoCommodityIsRefused) {
    Start();
    driver.TypeInto(screen.txtComm, "OATS");
    driver.Answer(mb::OK);
    driver.Click(screen.cmdOk);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].prompt, "Err....Invalid Commodity Id....Try again !!");
    EXPECT_EQ(driver.Boxes()[0].title, "INVALID COMMODITY ID");
    EXPECT_TRUE(screen.txtComm.HasFocus());
    EXPECT_FALSE(ReportFileExists());
    // Option 4 still reads as 32 zero bytes: a refused run saves no options, and it prints no
    // preview either.
    EXPECT_EQ(Option(4), std::string(32, '\0'));
    EXPECT_TRUE(printers.previews().empty());
}

TEST_F(StartedScreenTest, AReportFileHeldByAnotherProgramIsReportedAsInUse) {
    Start();
    int ready[2];
    int done[2];
    // The two pipes set the order: the child sends a byte on ready once it holds the report file
    // locked, and it lets go only after the parent writes to done. The click therefore always runs
    // while the file is held.
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t child = fork();
    if (child == 0) {
        RecordFile held(dir.path() + "ACCTLIST.RPT", 1, Access::Write, Share::LockReadWrite);
        held.Put(1, "X");
        char c = 1;
        (void)!write(ready[1], &c, 1);
        (void)!read(done[0], &c, 1);
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    driver.Answer(mb::OK);
    driver.Click(screen.cmdOk);
    (void)!write(done[1], &c, 1);
    waitpid(child, nullptr, 0);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].title, "REPORT FILE IN USE");
    EXPECT_EQ(ReadTextFile(dir.path() + "ACCTLIST.RPT"), "X");  // nothing written into it
    EXPECT_TRUE(printers.previews().empty());
}

TEST_F(StartedScreenTest, APickedDateReachesItsBoxAsShortDateAndIsTakenOnce) {
    Start();
    driver.Click(screen.Command1);
    DatePicker& picker = program.frmDat13;
    ASSERT_TRUE(picker.IsVisible());
    // Clicking day 5 in the calendar and closing the picker writes 03-05-11 into txtDate and moves
    // focus on to the second date box.
    driver.ClickDay(picker.CSCalendar1, 5);
    driver.Click(picker.cmdExit);
    EXPECT_EQ(screen.txtDate.Text(), "03-05-11");
    EXPECT_TRUE(screen.txtDat1.HasFocus());
    // Only a click on a picker button opens its picker; moving focus onto one leaves txtDat1 at
    // the processing date.
    driver.Focus(screen.Command2);  // tabbing onto the other picker button changes nothing
    EXPECT_EQ(screen.txtDat1.Text(), "03-17-11");
}

TEST_F(StartedScreenTest, ExitWritesThePrinterRecordsBack) {
    Start();
    yard.DefaultPrinter("someone-else", 3);
    // On exit, the name and number the screen read at start are written back over the newer
    // record, someone-else and 3.
    driver.Click(screen.cmdExit);
    EXPECT_EQ(Record("PRINTERS.DAT", 32, 1), Padded("yard-office"));
    EXPECT_EQ(Record("PRINTERS.DAT", 32, 2), Padded("0"));
    EXPECT_FALSE(screen.IsLoaded());
}

TEST_F(StartedScreenTest, WithTheWindowsPrinterFlagThePrinterButtonOpensThePrintDialog) {
    // System text record 1, key 17 set to "Y" makes start-up take laser-2 as the printer.
    yard.SystemText(1, 17, "Y");
    Start();
    EXPECT_EQ(screen.txtPntr.Text(), "laser-2");
    printers.AnswerPrintDialog(std::string("yard-office"));
    driver.Click(screen.SSprint);
    EXPECT_EQ(screen.txtPntr.Text(), "yard-office");
    // With this flag set, the print dialog picks the printer, and the printer form frmPrt59 is
    // never loaded.
    EXPECT_FALSE(program.frmPrt59.IsLoaded());
}

}  // namespace
}  // namespace corvane::testing
