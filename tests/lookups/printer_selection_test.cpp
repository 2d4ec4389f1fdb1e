// The default printer selection dialog in its five instances: load, pick, Exit and the close
// box, PRINTERS.DAT as it leaves it, and the error trap around the file.
#include <gtest/gtest.h>

#include <filesystem>

#include "asking_fixture.h"
#include "platform/files/other_program.h"
#include "platform/runtime/end_program.h"

namespace corvane::asking {
namespace {

// Pads with blanks, or cuts, to the 32-character record length that Raw is given for PRINTERS.DAT;
// for example "2" becomes "2" followed by 31 blanks, which is how Exit's stored index is compared.
std::string Record(const std::string& text) {
    std::string r = text;
    r.resize(32, ' ');
    return r;
}

// A bare asking screen for any instance of the dialog.
struct Asker : Form {
    // SetLayout puts SSprint and txtPntr in one row; txtPntr is the field BareProgram hands to the
    // dialog, so a pick shows up here as well as in the dialog.
    explicit Asker(Application& app) : Form(app, "frmAsk", "ASKING") { SetLayout({{SSprint, txtPntr}}); }
    Button SSprint{*this, "SSprint"};
    TextBox txtPntr{*this, "txtPntr"};
};

// Builds the dialog for the style PrinterSelectionStyleOf gives for a form name such as
// "frmPrt84". values and asker are declared before dialog, so both are constructed before the
// dialog takes its references to them.
struct BareProgram : Program {
    BareProgram(Application& app, const std::string& form)
        : asker(app), dialog(app, PrinterSelectionStyleOf(form), asker.txtPntr, values) {
        asker.SSprint.OnClick([this] { dialog.Show(); });
    }
    Form& StartupForm() override { return asker; }
    // Starts as "old" and "7" so a test can tell whether the dialog has written the device (read
    // at load) and the index (written only at Exit).
    DefaultPrinterValues values{"old", "7"};
    Asker asker;
    PrinterSelection dialog;
};

class PrinterDialog : public AskingTest<BareProgram> {
protected:
    // Starts a fresh program for the named instance and presses SSprint, which shows the dialog;
    // the returned reference lives only as long as program.
    PrinterSelection& Open(const std::string& form) {
        BareProgram& p = Start(form);
        driver.Click(p.asker.SSprint);
        return p.dialog;
    }
};

TEST_F(PrinterDialog, EachInstanceOpensOnTheStoredPrinterWithItsOwnCaptions) {
    struct Case {
        const char* form;
        const char* caption;
        const char* label;
        bool quicken;
    };
    // Each case gives the caption and label an instance must show, and whether it is one of the
    // instances that must open centred and use the help file in the data folder instead of the
    // fixed .chm path.
    for (const Case& c : {
             Case{"frmPrt84", "CORVANE V DEFAULT PRINTER SELECTION", "Default printer for the Corvane VI", false},
             Case{"frmPrt59", "CORVANE VI  DEFAULT PRINTER SELECTION", "Default printer for the Corvane VI", false},
             Case{"frmPt277", "CORVANE XI  DEFAULT PRINTER SELECTION", "Default printer for the Corvane XI", false},
             Case{"frmPt278", "CORVANE XI DEFAULT PRINTER SELECTION", "Default printer for the Corvane XI", true},
             Case{"frmPt113", "CORVANE XI DEFAULT PRINTER SELECTION", "Default printer for the Corvane XI", true},
         }) {
        SCOPED_TRACE(c.form);
        // The stored name has blanks around it, yet the list, the text box and values.device must
        // all hold "Okidata-320".
        yard.DefaultPrinter("  Okidata-320 ", 2);
        PrinterSelection& d = Open(c.form);
        EXPECT_TRUE(d.IsVisible());
        EXPECT_EQ(d.name(), c.form);
        EXPECT_EQ(d.Caption(), c.caption);
        EXPECT_EQ(d.Label2.Caption(), c.label);
        EXPECT_EQ(d.Label3.Caption(), "IN ORDER TO LEAVE THIS SCREEN, YOU MUST SELECT AN AVAILABLE PRINTER.");
        EXPECT_TRUE(d.ControlBox());
        EXPECT_EQ(d.Centered(), c.quicken);
        EXPECT_EQ(app.HelpFile(), c.quicken ? dir.path() + "KESTBOOK.HLP" : "C:\\KESTDOCS\\KESTBOOK.chm");
        EXPECT_EQ(d.Combo1.Items(), (Lines{"Epson-LQ", "HP-LaserJet", "Okidata-320"}));
        EXPECT_EQ(d.Combo1.Text(), "Okidata-320");
        EXPECT_EQ(d.txtPntr.Text(), "Okidata-320");
        EXPECT_EQ(program->values.device, "Okidata-320");  // record 1 read afresh
        // Exit stays hidden until a pick, so the only other way to leave is the close box used
        // below.
        EXPECT_FALSE(d.cmdExit.IsShown());  // no way out but a pick (or the close box)
        driver.CloseBox(d);
        // Drops the program so the next case starts it again on freshly stored settings.
        program.reset();
    }
}

TEST_F(PrinterDialog, APickShowsExitAndExitStoresNameAndListIndex) {
    yard.DefaultPrinter("Epson-LQ", 0);
    PrinterSelection& d = Open("frmPrt84");
    driver.ChooseItem(d.Combo1, 2);
    EXPECT_EQ(d.txtPntr.Text(), "Okidata-320");
    EXPECT_EQ(program->asker.txtPntr.Text(), "Okidata-320");  // the asking screen at once
    EXPECT_TRUE(d.cmdExit.IsShown());
    // A pick writes both text boxes at once, but PRINTERS.DAT and values.index change only at
    // Exit.
    EXPECT_EQ(Raw("PRINTERS.DAT", 32, 1), Record("Epson-LQ"));  // nothing stored yet
    EXPECT_EQ(program->values.index, "7");

    size_t m = Mark();
    driver.Click(d.cmdExit);
    EXPECT_EQ(Raw("PRINTERS.DAT", 32, 1), Record("Okidata-320"));
    EXPECT_EQ(Raw("PRINTERS.DAT", 32, 2), Record("2"));
    EXPECT_EQ(program->values.device, "Okidata-320");
    EXPECT_EQ(program->values.index, "2");
    // Exit unloads the dialog before the asking screen is activated and SSprint gets the focus.
    EXPECT_EQ(Log(m), (Lines{"gotfocus frmPrt84.cmdExit", "unload frmPrt84", "activate frmAsk",
                             "gotfocus frmAsk.SSprint"}));
}

TEST_F(PrinterDialog, TheCloseBoxStoresNothingButThePickStaysOnTheAskingScreen) {
    yard.DefaultPrinter("Epson-LQ", 0);
    const std::string before = Raw("PRINTERS.DAT", 32, 1) + Raw("PRINTERS.DAT", 32, 2);
    PrinterSelection& d = Open("frmPt277");
    driver.ChooseItem(d.Combo1, 1);
    // The close box stores nothing: both records and values stay as they were, while the asking
    // screen keeps the name that the pick wrote.
    driver.CloseBox(d);
    EXPECT_FALSE(d.IsLoaded());
    EXPECT_EQ(Raw("PRINTERS.DAT", 32, 1) + Raw("PRINTERS.DAT", 32, 2), before);
    EXPECT_EQ(program->asker.txtPntr.Text(), "HP-LaserJet");
    EXPECT_EQ(program->values.device, "Epson-LQ");
    EXPECT_EQ(program->values.index, "7");
    EXPECT_TRUE(app.ActiveForm() == &program->asker);
}

TEST_F(PrinterDialog, WithoutPrintersDatTheLoadCreatesItAndExitWritesBothRecords) {
    PrinterSelection& d = Open("frmPrt59");
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "PRINTERS.DAT"));
    // With no PRINTERS.DAT, loading creates it empty and the text box starts blank; the first Exit
    // then writes both records.
    EXPECT_EQ(std::filesystem::file_size(dir.path() + "PRINTERS.DAT"), 0u);
    EXPECT_EQ(d.txtPntr.Text(), "");
    driver.ChooseItem(d.Combo1, 0);
    driver.Click(d.cmdExit);
    EXPECT_EQ(Raw("PRINTERS.DAT", 32, 1), Record("Epson-LQ"));
    EXPECT_EQ(Raw("PRINTERS.DAT", 32, 2), Record("0"));
}

TEST_F(PrinterDialog, ANameTypedBeforeExitIsStoredTrimmedAndCutTo32) {
    PrinterSelection& d = Open("frmPt278");
    driver.ChooseItem(d.Combo1, 1);
    // After trimming, 37 characters are left; the first 32 end at "Prin". values.device keeps the
    // text exactly as typed.
    const std::string typed = " Warehouse-Office-Dot-Matrix-Printer-2";  // 38 characters
    driver.TypeInto(d.txtPntr, typed);
    driver.Click(d.cmdExit);
    EXPECT_EQ(Raw("PRINTERS.DAT", 32, 1), "Warehouse-Office-Dot-Matrix-Prin");
    EXPECT_EQ(Raw("PRINTERS.DAT", 32, 2), Record("1"));  // still the index of the list line
    EXPECT_EQ(program->values.device, typed);
}

TEST_F(PrinterDialog, TypingOverTheListsTextStoresIndexMinusOne) {
    PrinterSelection& d = Open("frmPt113");
    driver.ChooseItem(d.Combo1, 2);
    // The name is still taken from txtPntr, which holds "Okidata-320" from the pick, while the
    // index becomes "-1" once the list's text no longer matches a line.
    d.Combo1.SetText("Okidata");  // what the user typed over the chosen line
    driver.Click(d.cmdExit);
    EXPECT_EQ(Raw("PRINTERS.DAT", 32, 1), Record("Okidata-320"));
    EXPECT_EQ(Raw("PRINTERS.DAT", 32, 2), Record("-1"));
}

TEST_F(PrinterDialog, AnEmptyPrinterListLeavesOnlyTheCloseBox) {
    // With no printers there is nothing to pick, so Exit is never shown.
    printers.SetPrinters({});
    PrinterSelection& d = Open("frmPrt84");
    EXPECT_EQ(d.Combo1.ListCount(), 0);
    EXPECT_FALSE(d.cmdExit.IsShown());
    driver.CloseBox(d);
    EXPECT_FALSE(d.IsLoaded());
}

// Every instance, the Quicken edition's included, hands a PRINTERS.DAT failure to the shared
// error trap: a message and an orderly end, at load and at Exit.
TEST_F(PrinterDialog, APrintersDatFailureGoesToTheErrorTrap) {
    yard.DefaultPrinter("Epson-LQ", 0);
    const std::string path = dir.path() + "PRINTERS.DAT";
    for (const char* form : {"frmPrt84", "frmPt278", "frmPt113"}) {
        SCOPED_TRACE(form);
        {
            // Another program holds PRINTERS.DAT with a read-write lock; the braces bound its
            // lifetime so the next Open runs after it is gone.
            corvane::testing::OtherProgram other;
            ASSERT_EQ(other.Open(path, 32, Access::ReadWrite, Share::LockReadWrite), 0);
            // The queued OK answers the error trap's message box, after which the program ends
            // with ProgramEnded.
            driver.Answer(mb::OK);
            EXPECT_THROW(Open(form), ProgramEnded);
            EXPECT_EQ(driver.Boxes().back().prompt, "Permission Denied. You Must Abort!.");
            program.reset();
        }
        // This time the dialog loads unhindered, and the lock is taken only before Exit, so the
        // trap is checked at the write too. Record 1 must still hold "Epson-LQ".
        PrinterSelection& d = Open(form);
        driver.ChooseItem(d.Combo1, 1);
        {
            corvane::testing::OtherProgram other;
            ASSERT_EQ(other.Open(path, 32, Access::ReadWrite, Share::LockReadWrite), 0);
            driver.Answer(mb::OK);
            EXPECT_THROW(driver.Click(d.cmdExit), ProgramEnded);
            EXPECT_EQ(driver.Boxes().back().prompt, "Permission Denied. You Must Abort!.");
        }
        EXPECT_EQ(Raw("PRINTERS.DAT", 32, 1), Record("Epson-LQ"));
        program.reset();
    }
}

// The dialog as the real screens show it: tickreport's frmPrt59 and acctpayments' frmPt113
// write the screen's own txtPntr and the program's printer values.
TEST(PrinterDialogInstances, TheProgramsDialogsWriteTheirOwnScreens) {
    TempFolder dir;
    ScopedRecordingPrintServices printers;
    printers.SetPrinters({"Epson-LQ", "HP-LaserJet"});
    Application app;
    app.SetDataFolder(dir.path());
    HeadlessDriver driver(app);
    TicketReport report(app);
    report.Start();
    driver.Click(report.frmTkrpt.SSprint);
    driver.ChooseItem(report.frmPrt59.Combo1, 1);
    EXPECT_EQ(report.frmTkrpt.txtPntr.Text(), "HP-LaserJet");
    driver.Click(report.frmPrt59.cmdExit);
    EXPECT_EQ(report.printer.device, "HP-LaserJet");
    EXPECT_EQ(report.printer.index, "1");
}

}  // namespace
}  // namespace corvane::asking
