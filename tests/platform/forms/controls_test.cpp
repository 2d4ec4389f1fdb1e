// The controls' own behaviour: what they accept, how they read back, what they refuse.
#include <gtest/gtest.h>

#include "platform/forms/driver.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace {

// Board holds one of each control under test; its handlers only count Combo1 clicks, calendar day
// clicks and timer ticks, so the tests can see which actions raise events.
class Board : public Form {
public:
    explicit Board(Application& app) : Form(app, "frmBoard", "BOARD") {
        Frame1.SetLayout({{opt1, opt2}});
        Frame2.SetLayout({{opt3}});
        // Frame1 and Frame2 each hold their own option buttons, which is what gives the two
        // separate option groups tested below.
        SetLayout({{txtName, CSDate, txtAmt}, {Frame1, Frame2}, {Combo1, CSSpin1}, {SSDBGrid1}, {CSCalendar1}});
        // The grid test below relies on Tab from PAY wrapping to the next row, skipping the "ROW"
        // column marked false.
        SSDBGrid1.SetColumns({{"LOT ID"}, {"DESCRIPTION"}, {"PAY"}, {"ROW", false}});
        SSDBGrid1.SetColumnEditable(2, true);
        // With a tab separator, AddItem splits rows at tabs, so a comma inside a field such as
        // "NAME, WITH COMMA" stays in one cell.
        SSDBGrid1.SetFieldSeparator('\t');
        SSDBGrid1.OnKeyPress([this](int& k) {
            // Column 2 is PAY, the only editable column, so Enter moves on from every other column
            // and stands on PAY.
            if (k == key::Enter && SSDBGrid1.Col() != 2) k = key::Tab;
        });
        Combo1.OnClick([this] { combo_clicks++; });
        CSCalendar1.OnDayClicked([this] { day_clicks++; });
        Timer1.OnTimer([this] { ticks++; });
    }
    TextBox txtName{*this, "txtName"};
    DateBox CSDate{*this, "CSDate"};
    CurrencyBox txtAmt{*this, "txtAmt"};
    Frame Frame1{*this, "Frame1", "Printer Type"};
    OptionButton opt1{*this, "opt1", "Laser"};
    OptionButton opt2{*this, "opt2", "Dot Matrix"};
    Frame Frame2{*this, "Frame2", "Other"};
    OptionButton opt3{*this, "opt3", "Alone"};
    ComboBox Combo1{*this, "Combo1"};
    Spinner CSSpin1{*this, "CSSpin1"};
    Grid SSDBGrid1{*this, "SSDBGrid1"};
    MonthCalendar CSCalendar1{*this, "CSCalendar1"};
    Timer Timer1{*this, "Timer1", 100};
    int combo_clicks = 0, day_clicks = 0, ticks = 0;
};

// Members are built in declaration order, so app exists before driver and board take it by
// reference; showing the board in the body means every TEST_F starts with the form up.
class ControlsTest : public ::testing::Test {
protected:
    ControlsTest() { board.Show(); }
    Application app;
    HeadlessDriver driver{app};
    Board board{app};
};

// The two-digit years here split at 80: 80 and 99 become 1980 and 1999, while 79 and 11 become
// 2079 and 2011; undelimited six or eight digits and trailing spaces are accepted, and blank input
// normalizes to empty.
TEST(DateBoxText, AcceptsTheFormsTheScreensWriteAndReadsBackMMDDYYYY) {
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"03/05/11", "03-05-2011"}, {"12-31-99", "12-31-1999"}, {"3-05-2011 ", "03-05-2011"},
        {"12-05-2011", "12-05-2011"}, {"01-01-80", "01-01-1980"}, {"01-01-79", "01-01-2079"},
        {"02/29/2012", "02-29-2012"}, {"030511", "03-05-2011"}, {"03052011", "03-05-2011"},
        {"", ""}, {"          ", ""},
    };
    for (const auto& c : cases) {
        // Preset to "unset" so the empty expectations prove Normalize actually wrote the result.
        std::string out = "unset";
        EXPECT_TRUE(DateBox::Normalize(c.in, out)) << c.in;
        EXPECT_EQ(out, c.out) << c.in;
    }
    // Refused cases: impossible days or months, mixed separators, too few parts, letters, a
    // three-digit year and a four-digit run.
    for (const char* bad : {"02/30/2011", "13-01-11", "00-10-11", "1-2", "03/05-11", "ab-cd-ef", "03-05-123", "0305"}) {
        std::string out;
        EXPECT_FALSE(DateBox::Normalize(bad, out)) << bad;
    }
}

// Text set from code is checked at once and throws, while typed text waits in EditText until the
// focus leaves.
TEST_F(ControlsTest, ADateBoxRefusesAnImpossibleDateFromCodeAndFromTheUser) {
    board.CSDate.SetText("11-30-10");
    try {
        board.CSDate.SetText("11-31-10");
        FAIL();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 380);
    }
    // The refused SetText left the earlier value, read back with its four-digit year.
    EXPECT_EQ(board.CSDate.Text(), "11-30-2010");
    // Typed text is taken when the focus leaves; an impossible date is refused.
    driver.TypeInto(board.CSDate, "02-30-2011");
    EXPECT_EQ(board.CSDate.EditText(), "02-30-2011");
    driver.Focus(board.txtName);
    EXPECT_EQ(board.CSDate.Text(), "11-30-2010");
    driver.TypeInto(board.CSDate, "2/3/2012");
    driver.Key(key::Tab);
    EXPECT_EQ(board.CSDate.Text(), "02-03-2012");
    // Emptying the field and tabbing away is accepted: an empty date is valid, unlike an
    // impossible one.
    driver.TypeInto(board.CSDate, "");
    driver.Key(key::Backspace);
    driver.Key(key::Tab);
    EXPECT_EQ(board.CSDate.Text(), "");  // emptied by the user: empty stays empty
}

// The max length truncates typed input ("ABCDEF" becomes "ABCD"), a locked box ignores typing, and
// the currency box parses "$" and commas and formats to two decimals.
TEST_F(ControlsTest, TextBoxesKeepTheirLimits) {
    board.txtName.SetMaxLength(4);
    driver.TypeInto(board.txtName, "ABCDEF");
    EXPECT_EQ(board.txtName.Text(), "ABCD");
    board.txtName.SetLocked(true);
    driver.TypeInto(board.txtName, "Z");
    EXPECT_EQ(board.txtName.Text(), "ABCD");
    board.txtAmt.SetText("$1,234.50");
    EXPECT_DOUBLE_EQ(board.txtAmt.Value(), 1234.5);
    board.txtAmt.SetValue(-0.5);
    EXPECT_EQ(board.txtAmt.Text(), "-0.50");
}

// The three logged clicks are the two values set by code plus the driver's click, so
// SetValue(true) from code raises a click too.
TEST_F(ControlsTest, OptionButtonsFormOneGroupPerContainer) {
    EXPECT_FALSE(board.opt1.Value() || board.opt2.Value() || board.opt3.Value());  // none set
    board.opt3.SetValue(true);
    board.opt1.SetValue(true);
    driver.Click(board.opt2);
    EXPECT_FALSE(board.opt1.Value());
    EXPECT_TRUE(board.opt2.Value());
    EXPECT_TRUE(board.opt3.Value());  // another frame, another group
    EXPECT_EQ(app.log().Only("click frmBoard.opt").size(), 3u);
}

// SetText alone raises no click: combo_clicks reaches 2 only through ChooseItem and SetListIndex,
// and List(3) is past the three items.
TEST_F(ControlsTest, ComboTextNeedNotBeInTheListAndChoosingClicks) {
    board.Combo1.SetText("March");
    EXPECT_EQ(board.Combo1.ListIndex(), -1);
    for (const char* m : {"January", "February", "March"}) board.Combo1.AddItem(m);
    EXPECT_EQ(board.Combo1.Text(), "March");
    driver.ChooseItem(board.Combo1, 1);
    EXPECT_EQ(board.Combo1.Text(), "February");
    EXPECT_EQ(board.Combo1.ListIndex(), 1);
    board.Combo1.SetListIndex(2);
    EXPECT_EQ(board.combo_clicks, 2);
    EXPECT_THROW(board.Combo1.List(3), RuntimeError);
    board.Combo1.SetText("Device not listed");
    EXPECT_EQ(board.Combo1.ListIndex(), -1);
}

// Out-of-range values clamp: 30 becomes the maximum 20 and 2 becomes the minimum 6.
TEST_F(ControlsTest, SpinnerStaysInItsRange) {
    board.CSSpin1.SetRange(6, 20);
    board.CSSpin1.SetValue(30);
    EXPECT_EQ(board.CSSpin1.Value(), 20);
    driver.SetSpinner(board.CSSpin1, 2);
    EXPECT_EQ(board.CSSpin1.Value(), 6);
}

// Right after AddItem there is no current row (Row() is -1), so ColumnText reads empty until a
// cell is selected.
TEST_F(ControlsTest, GridRowsAreSplitAtTheSeparatorAndEnterBecomesTabOffTheEditableColumn) {
    auto& g = board.SSDBGrid1;
    g.AddItem("LOT1\tFEEDLOT CHARGES\t\t0");
    g.AddItem("LOT2\tNAME, WITH COMMA\t\t1");
    EXPECT_EQ(g.Row(), -1);
    EXPECT_EQ(g.ColumnText(0), "");
    EXPECT_EQ(g.CellText(1, 1), "NAME, WITH COMMA");
    driver.SelectCell(g, 0, 0);
    driver.Key(key::Enter);  // column 0: Enter turned into Tab moves to the next cell
    EXPECT_EQ(g.Col(), 1);
    driver.Key(key::Enter);
    EXPECT_EQ(g.Col(), 2);
    driver.Type("12.5");
    // Backspace drops the last typed character, so "12.5" becomes "12." and the typed "0" gives
    // "12.0".
    driver.Key(key::Backspace);
    driver.Type("0");
    driver.Key(key::Enter);  // column 2: Enter stands
    EXPECT_EQ(g.Col(), 2);
    EXPECT_EQ(g.CellText(0, 2), "12.0");
    // A Tab past the last visible column goes on in the next row's first column.
    g.DefaultKey(key::Tab);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 0);
    // Only rows 0 and 1 exist, so row 2 is out of range.
    EXPECT_THROW(g.SetRow(2), RuntimeError);
    g.RemoveAll();
    EXPECT_EQ(g.Rows(), 0);
    EXPECT_EQ(g.Row(), -1);
}

TEST_F(ControlsTest, CalendarRefusesImpossibleDatesAndReportsDayClicks) {
    auto& c = board.CSCalendar1;
    c.SetYear(2010);
    c.SetMonth(11);
    c.SetDay(30);
    // November 30 moved to February 2010 clamps to 28, since 2010 is not a leap year.
    c.SetMonth(2);  // a new month keeps the day when it exists there, else its last day
    EXPECT_EQ(c.Day(), 28);
    // The unary plus turns each captureless lambda into a plain function pointer so the braced
    // list has one element type; each setter must throw with the number shown.
    for (auto set : {+[](MonthCalendar& k) { k.SetDay(29); }, +[](MonthCalendar& k) { k.SetMonth(13); },
                     +[](MonthCalendar& k) { k.SetYear(-1); }, +[](MonthCalendar& k) { k.SetDay(0); }}) {
        try {
            set(c);
            FAIL();
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), 380);
        }
    }
    driver.ClickDay(c, 5);
    EXPECT_EQ(c.DisplayText(), "02-05-2010");
    EXPECT_EQ(board.day_clicks, 1);
}

TEST_F(ControlsTest, TimersFireWhileEnabledAndTheirFormIsLoaded) {
    driver.RunTimers(350);
    // With the 100 ms interval, 350 ms of run time fires at 100, 200 and 300, giving three ticks.
    EXPECT_EQ(board.ticks, 3);
    board.Timer1.SetEnabled(false);
    driver.RunTimers(1000);
    EXPECT_EQ(board.ticks, 3);
}

// SetDataFolder appends the trailing slash, and the free SetMousePointer acts on the application
// that Current() returns, here app.
TEST(Application, DataFolderAndPointer) {
    Application app;
    app.SetDataFolder("/data/yard");
    EXPECT_EQ(app.DataFolder(), "/data/yard/");
    SetMousePointer(MousePointer::Hourglass);
    EXPECT_EQ(app.Pointer(), MousePointer::Hourglass);
    EXPECT_EQ(&Application::Current(), &app);
}

}  // namespace
}  // namespace corvane
