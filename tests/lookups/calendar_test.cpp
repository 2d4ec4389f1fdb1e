// The calendar date picker of the period close and the payments program: a day click picks at
// once, the date goes back through PickedDate to the asking button, the load refreshes the
// program's dates, and acctpayments' OK fills its date box under caller code "8".
#include <gtest/gtest.h>

#include "asking_fixture.h"

namespace corvane::asking {
namespace {

class PeriodCloseCalendar : public AskingTest<PeriodClose> {
protected:
    PeriodClose& StartOn(const std::string& processing) {
        yard.Dates(processing, "11-01-10", "11-15-10");
        return Start();
    }
};

TEST_F(PeriodCloseCalendar, ADayClickPicksAtOnceAndTheButtonTakesTheDate) {
    PeriodClose& p = StartOn("11-30-10");
    driver.Click(p.screen.SSCommand3);  // GotFocus first: nothing to take yet
    EXPECT_EQ(p.calendar_code, "1");
    EXPECT_EQ(p.Calendar.CSCalendar1.DisplayText(), "11-30-2010");
    EXPECT_TRUE(p.Calendar.Combo1.Font().bold);
    size_t m = Mark();
    driver.ClickDay(p.Calendar.CSCalendar1, 5);
    EXPECT_FALSE(p.Calendar.IsLoaded());
    // The calendar has had the focus since the picker opened.
    EXPECT_EQ(Log(m), (Lines{"unload Calendar", "activate periodclose", "gotfocus periodclose.SSCommand3"}));
    EXPECT_EQ(p.screen.CSDate.Text(), "11-05-2010");
    EXPECT_EQ(p.picked.Text(), std::string(10, ' '));

    // The end date's button, through OK this time, after stepping to December.
    driver.Click(p.screen.SSCommand4);
    driver.ChooseItem(p.Calendar.Combo1, 11);
    driver.Click(p.Calendar.cmdExit);
    EXPECT_EQ(p.screen.CSDATE2.Text(), "12-30-2010");
    EXPECT_EQ(p.screen.CSDate.Text(), "11-05-2010");
}

TEST_F(PeriodCloseCalendar, OpeningItRefreshesTheProgramsDates) {
    PeriodClose& p = StartOn("11-30-10");
    yard.Dates("12-01-10", "11-16-10", "11-30-10");  // another program moved the period on
    driver.Click(p.screen.SSCommand3);
    EXPECT_EQ(p.dates.processing, "12-01-10");
    EXPECT_EQ(p.dates.period_start, "11-16-10");
    EXPECT_EQ(p.dates.period_end, "11-30-10");
    driver.Click(p.Calendar.cmdExit);
    EXPECT_EQ(p.screen.CSDate.Text(), "12-01-2010");
}

TEST_F(PeriodCloseCalendar, ABadProcessingDateIsReportedAndThePickerStillWorks) {
    PeriodClose& p = StartOn("        ");
    for (int i = 0; i < 3; ++i) driver.Answer(mb::Yes);
    driver.Click(p.screen.SSCommand3);
    EXPECT_EQ(Log(0, {"msgbox"}), Lines(3, "msgbox 52 \"Error\" \"Type Mismatch \" -> 6"));
    ASSERT_TRUE(p.Calendar.IsVisible());
    // A year box emptied by the user steps from the year the calendar shows.
    driver.Focus(p.Calendar.Text1);
    driver.SelectAll();
    driver.Key(key::Backspace);
    size_t m = Mark();
    driver.Click(p.Calendar.SSCommand2);
    EXPECT_TRUE(Log(m, {"msgbox"}).empty());
    EXPECT_TRUE(p.Calendar.IsVisible());
    EXPECT_EQ(p.Calendar.CSCalendar1.DisplayText(), "01-01-1999");
    driver.ClickDay(p.Calendar.CSCalendar1, 14);
    EXPECT_EQ(p.screen.CSDate.Text(), "01-14-1999");
}

class AcctPaymentsCalendar : public AskingTest<AcctPayments> {};

TEST_F(AcctPaymentsCalendar, OkUnderCallerCodeEightFillsTheDateBoxItself) {
    yard.Dates("03-05-11", "03-01-11", "03-31-11");
    AcctPayments& p = Start();
    driver.Click(p.PaymentMenuA.SSCommand4);
    EXPECT_EQ(p.calendar_code, "8");
    driver.ClickDay(p.Calendar.CSCalendar1, 7);  // a day click: only PickedDate, then the button
    EXPECT_EQ(p.PaymentMenuA.CSDate.Text(), "03-07-2011");
    EXPECT_EQ(p.picked.Text(), std::string(10, ' '));

    driver.Click(p.PaymentMenuA.SSCommand4);
    size_t m = Mark();
    driver.Click(p.Calendar.cmdExit);  // OK: writes CSDate and gives it the focus
    EXPECT_EQ(Log(m), (Lines{"gotfocus Calendar.cmdExit", "unload Calendar", "activate PaymentMenuA",
                             "gotfocus PaymentMenuA.CSDate"}));
    EXPECT_EQ(p.PaymentMenuA.CSDate.Text(), "03-05-2011");  // it opened on the processing date again
    // The button never got the focus back, so the date still waits in PickedDate.
    EXPECT_EQ(p.picked.Text(), "3-05-2011 ");

    // With another caller code, OK leaves the box alone.
    p.calendar_code = "1";
    p.Calendar.Show();
    driver.ChooseItem(p.Calendar.Combo1, 0);
    driver.Click(p.Calendar.cmdExit);
    EXPECT_EQ(p.PaymentMenuA.CSDate.Text(), "03-05-2011");
    EXPECT_EQ(p.picked.Text(), "1-05-2011 ");
}

}  // namespace
}  // namespace corvane::asking
