// The date pickers of the commodity programs (frmDate4, frmDat13, frmDat14, frmDateT): load on
// the processing date, month list and year buttons, OK into PickedDate and the asking screen.
#include <gtest/gtest.h>

#include <filesystem>

#include "asking_fixture.h"
#include "platform/runtime/end_program.h"

namespace corvane::asking {
namespace {

std::string CalendarText(const DatePicker& picker) { return picker.CSCalendar1.DisplayText(); }

class TicketEntryPicker : public AskingTest<TicketEntry> {
protected:
    TicketEntry& OpenPicker(const std::string& processing) {
        yard.Dates(processing, "03-01-11", "03-31-11");
        TicketEntry& p = Start();
        driver.Click(p.frmTckt.SSCommand3);
        return p;
    }
};

TEST_F(TicketEntryPicker, OpensOnTheProcessingDateAndOkHandsItToTheTicketScreen) {
    TicketEntry& p = OpenPicker("03-05-11");
    DatePicker& picker = p.frmDate4;
    EXPECT_TRUE(picker.IsVisible());
    EXPECT_EQ(picker.Caption(), "CALENDAR");
    EXPECT_FALSE(picker.ControlBox());
    EXPECT_EQ(CalendarText(picker), "03-05-2011");
    EXPECT_EQ(picker.Combo1.Text(), "March");
    ASSERT_EQ(picker.Combo1.ListCount(), 12);
    EXPECT_EQ(picker.Combo1.List(0), "January");
    EXPECT_EQ(picker.Combo1.List(11), "December");
    EXPECT_EQ(picker.Text1.Text(), "2011");
    EXPECT_EQ(p.picked.Text(), std::string(10, '\0'));  // nothing picked yet

    size_t m = Mark();
    driver.Click(picker.cmdExit);
    EXPECT_EQ(p.picked.Text(), "3-05-2011 ");
    EXPECT_EQ(p.frmTckt.CSDate.Text(), "03-05-2011");
    EXPECT_FALSE(picker.IsLoaded());
    EXPECT_EQ(Log(m), (Lines{"gotfocus frmDate4.cmdExit", "unload frmDate4", "activate frmTckt",
                             "gotfocus frmTckt.txtCnt"}));
}

TEST_F(TicketEntryPicker, MonthListAndYearButtonsMoveTheCalendar) {
    TicketEntry& p = OpenPicker("12-05-11");
    DatePicker& picker = p.frmDate4;
    driver.Click(picker.SSCommand3);  // >
    driver.Click(picker.SSCommand3);  // >
    driver.Click(picker.SSCommand2);  // <
    EXPECT_EQ(picker.Text1.Text(), "2012");
    EXPECT_EQ(CalendarText(picker), "12-05-2012");
    driver.ChooseItem(picker.Combo1, 6);  // July: the month only
    EXPECT_EQ(CalendarText(picker), "07-05-2012");
    driver.ClickDay(picker.CSCalendar1, 31);  // only moves the day in this picker
    EXPECT_TRUE(picker.IsLoaded());
    driver.TypeInto(picker.Text1, "1999");    // typing alone changes nothing
    EXPECT_EQ(CalendarText(picker), "07-31-2012");
    driver.Click(picker.cmdExit);
    EXPECT_EQ(p.picked.Text(), "7-31-2012 ");
}

TEST_F(TicketEntryPicker, DecemberFillsAllTenCharacters) {
    TicketEntry& p = OpenPicker("12-05-11");
    driver.Click(p.frmDate4.cmdExit);
    EXPECT_EQ(p.picked.Text(), "12-05-2011");
}

// The calendar's century rule (above 80 is 19YY) and the platform's reading of the date for the
// year box and the month name (30 up is 19YY) are different windows, and stay so.
TEST_F(TicketEntryPicker, TwoDigitYearsFollowTheCalendarsOwnWindow) {
    struct Case {
        const char* processing;
        const char* calendar;
        const char* year_box;
    };
    for (const Case& c : {Case{"12-31-99", "12-31-1999", "1999"}, Case{"01-01-81", "01-01-1981", "1981"},
                          Case{"01-01-80", "01-01-2080", "1980"}, Case{"06-15-30", "06-15-2030", "1930"},
                          Case{"06-15-29", "06-15-2029", "2029"}, Case{"02-29-12", "02-29-2012", "2012"}}) {
        SCOPED_TRACE(c.processing);
        yard.Dates(c.processing, "", "");
        if (!program) Start();  // one program; each opening reads the date afresh
        driver.Click(program->frmTckt.SSCommand3);
        EXPECT_EQ(CalendarText(program->frmDate4), c.calendar);
        EXPECT_EQ(program->frmDate4.Text1.Text(), c.year_box);
        driver.Click(program->frmDate4.cmdExit);
    }
}

TEST_F(TicketEntryPicker, ABlankProcessingDateIsReportedAndThePickerStillOpensAfterYes) {
    // No DATEMAST.DAT at all: the open creates it and its records read as NULs.
    TicketEntry& p = Start();
    for (int i = 0; i < 3; ++i) driver.Answer(mb::Yes);
    size_t m = Mark();
    driver.Click(p.frmTckt.SSCommand3);
    // Setting the calendar, the month name and the year box each meet the type mismatch.
    EXPECT_EQ(Log(m, {"msgbox"}), Lines(3, "msgbox 4 \"\" \"Type Mismatch. Continue?\" -> 6"));
    EXPECT_TRUE(p.frmDate4.IsVisible());
    EXPECT_EQ(p.frmDate4.Combo1.Text(), "July");  // the clock's month, as the load's first step set it
    EXPECT_EQ(p.frmDate4.Combo1.ListCount(), 12);
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "DATEMAST.DAT"));
    driver.Click(p.frmDate4.cmdExit);  // OK takes whatever the calendar shows
    EXPECT_EQ(p.picked.Text(), "1-01-2000 ");
}

TEST_F(TicketEntryPicker, NoToTheBlankDateQuestionEndsTheProgram) {
    TicketEntry& p = Start();
    driver.Answer(mb::No);
    EXPECT_THROW(driver.Click(p.frmTckt.SSCommand3), ProgramEnded);
}

TEST_F(TicketEntryPicker, AnEmptiedYearBoxStepsFromTheCalendarsYear) {
    // Stepping an emptied year box once asked the calendar for year -1, and the error trap
    // ended the program with the ticket on the screen. Now it steps from the calendar's year.
    TicketEntry& p = OpenPicker("03-05-11");
    driver.Focus(p.frmDate4.Text1);
    driver.SelectAll();
    driver.Key(key::Backspace);
    driver.Click(p.frmDate4.SSCommand2);
    EXPECT_EQ(p.frmDate4.CSCalendar1.Year(), 2010);
    EXPECT_EQ(p.frmDate4.Text1.Text(), "2010");
    driver.Focus(p.frmDate4.Text1);
    driver.SelectAll();
    driver.Key(key::Backspace);
    driver.Click(p.frmDate4.SSCommand3);
    EXPECT_EQ(p.frmDate4.CSCalendar1.Year(), 2011);
    EXPECT_TRUE(driver.Boxes().empty());
}

class TicketReportPickers : public AskingTest<TicketReport> {};

TEST_F(TicketReportPickers, EachPickerFillsItsOwnDateAndMovesTheFocusOn) {
    yard.Dates("03-05-11", "03-01-11", "03-31-11");
    TicketReport& p = Start();
    driver.Click(p.frmTkrpt.Command1);
    driver.ClickDay(p.frmDat13.CSCalendar1, 9);
    size_t m = Mark();
    driver.Click(p.frmDat13.cmdExit);
    EXPECT_EQ(p.frmTkrpt.txtDate.Text(), "03-09-2011");
    EXPECT_EQ(Log(m), (Lines{"gotfocus frmDat13.cmdExit", "unload frmDat13", "activate frmTkrpt",
                             "gotfocus frmTkrpt.txtDat1"}));
    // The focus went to txtDat1, not back to Command1: the date still waits in PickedDate, and
    // the next picker button to get the focus takes it (as "mm-dd-yy") into its own box.
    EXPECT_EQ(p.picked.Text(), "3-09-2011 ");
    driver.Click(p.frmTkrpt.Command2);
    EXPECT_EQ(p.frmTkrpt.txtDat1.Text(), "03-09-2011");
    EXPECT_EQ(p.picked.Text(), std::string(10, ' '));
    driver.ClickDay(p.frmDat14.CSCalendar1, 20);
    m = Mark();
    driver.Click(p.frmDat14.cmdExit);
    EXPECT_EQ(p.frmTkrpt.txtDat1.Text(), "03-20-2011");
    EXPECT_EQ(Log(m, {"gotfocus"}), (Lines{"gotfocus frmDat14.cmdExit", "gotfocus frmTkrpt.txtCont"}));

    driver.Focus(p.frmTkrpt.Command1);
    EXPECT_EQ(p.frmTkrpt.txtDate.Text(), "03-20-2011");
    EXPECT_EQ(p.picked.Text(), std::string(10, ' '));
    driver.Focus(p.frmTkrpt.Command2);  // nothing waits now: the box stays
    EXPECT_EQ(p.frmTkrpt.txtDat1.Text(), "03-20-2011");
}

class VendorPayPicker : public AskingTest<VendorPay> {};

TEST_F(VendorPayPicker, ExitStoresPickedDateOnlyAndTheButtonTakesItWhenTheFocusComesBack) {
    yard.Dates("03-05-11", "03-01-11", "03-31-11");
    VendorPay& p = Start(false);
    p.VoucherDate = "stale";
    driver.Click(p.frmPycvr.SSCommand3);
    EXPECT_EQ(p.frmDateT.cmdExit.Caption(), "E&xit");
    EXPECT_EQ(p.VoucherDate, "03-05-11");  // the load refreshed the voucher date
    driver.ClickDay(p.frmDateT.CSCalendar1, 7);
    size_t m = Mark();
    driver.Click(p.frmDateT.cmdExit);
    EXPECT_EQ(Log(m), (Lines{"gotfocus frmDateT.cmdExit", "unload frmDateT", "activate frmPycvr",
                             "gotfocus frmPycvr.SSCommand3"}));
    EXPECT_EQ(p.frmPycvr.txtDate.Text(), "03-07-2011");
    EXPECT_EQ(p.picked.Text(), std::string(10, ' '));
}

}  // namespace
}  // namespace corvane::asking
