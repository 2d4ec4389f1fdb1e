// The order of focus events: the behaviour every screen hangs on.
#include <gtest/gtest.h>

#include "sample_fixture.h"

namespace corvane::sample {
namespace {

using Lines = std::vector<std::string>;

TEST_F(SampleTest, StartShowsTheFormAndFocusesTheFirstField) {
    EXPECT_EQ(Log(0), (Lines{"load frmEntry", "click frmEntry.optNo", "activate frmEntry", "gotfocus frmEntry.txtNum"}));
    EXPECT_EQ(entry.txtNum.Text(), "1001");
    EXPECT_EQ(entry.CSDate.Text(), "03-05-2011");
    EXPECT_FALSE(entry.cmdSave.IsShown());
    EXPECT_TRUE(entry.optNo.Value());
}

TEST_F(SampleTest, EnterAndEscWalkTheFieldsThroughKeyPress) {
    size_t m = Mark();
    driver.Key(key::Enter);  // txtNum -> CSDate (checks the number: fine)
    driver.Key(key::Enter);  // CSDate -> txtVend
    driver.Key(key::Esc);    // back to CSDate
    driver.Key(key::Esc);    // back to txtNum
    driver.Key(key::Esc);    // nowhere: the key is swallowed
    EXPECT_EQ(Log(m), (Lines{
                          "lostfocus frmEntry.txtNum", "gotfocus frmEntry.CSDate",
                          "lostfocus frmEntry.CSDate", "gotfocus frmEntry.txtVend",
                          "lostfocus frmEntry.txtVend", "gotfocus frmEntry.CSDate",
                          "lostfocus frmEntry.CSDate", "gotfocus frmEntry.txtNum",
                      }));
    EXPECT_EQ(entry.txtNum.Text(), "1001");  // Enter and Esc typed nothing
}

TEST_F(SampleTest, AGotFocusHandlerMovesTheFocusBackAtOnce) {
    driver.TypeInto(entry.txtNum, "12A");
    driver.Answer(mb::OK);
    size_t m = Mark();
    driver.Key(key::Enter);
    // The date box's GotFocus refuses the number and sends the focus back: the nested move runs
    // inside the first one, before Enter returns.
    EXPECT_EQ(Log(m), (Lines{
                          "lostfocus frmEntry.txtNum", "gotfocus frmEntry.CSDate",
                          "msgbox 272 \"INVALID TICKET NUMBER\" \"Err....Invalid Ticket Number....Try again !!\" -> 1",
                          "lostfocus frmEntry.CSDate", "gotfocus frmEntry.txtNum",
                      }));
    EXPECT_EQ(entry.txtNum.Text(), "");
    EXPECT_TRUE(entry.txtNum.HasFocus());
}

TEST_F(SampleTest, ClickFocusesTheButtonFirstThenClicks) {
    size_t m = Mark();
    driver.Click(entry.SSCommand2);
    EXPECT_EQ(Log(m), (Lines{
                          "lostfocus frmEntry.txtNum", "gotfocus frmEntry.SSCommand2", "click frmEntry.SSCommand2",
                          "load popVend", "activate popVend", "lostfocus frmEntry.SSCommand2",
                          "gotfocus popVend.SSDBGrid1",
                      }));
    EXPECT_EQ(pop.SSDBGrid1.Rows(), 3);
    EXPECT_EQ(pop.SSDBGrid1.FontSize(), 16);  // the resize event ran when it was first shown
    EXPECT_EQ(entry.ActiveControl(), &entry.SSCommand2);
}

TEST_F(SampleTest, APickFillsTheAskingScreenBeforeItsFieldGetsTheFocus) {
    driver.Click(entry.SSCommand2);
    size_t m = Mark();
    driver.ChooseRow(pop.SSDBGrid1, 1);
    // txtAmt's GotFocus checks the vendor: it runs after the pick filled txtVend, when the
    // pick list has unloaded and the asking screen is active again.
    EXPECT_EQ(Log(m), (Lines{
                          "rowchosen popVend.SSDBGrid1 1", "unload popVend", "activate frmEntry",
                          "gotfocus frmEntry.txtAmt",
                      }));
    EXPECT_EQ(entry.txtVend.Text(), "BOB");
    EXPECT_EQ(entry.lblAcid.Caption(), "BOB'S GRAIN");
    EXPECT_FALSE(pop.IsLoaded());
    EXPECT_EQ(pop.SSDBGrid1.Rows(), 0);  // unloaded: nothing of it survives
}

TEST_F(SampleTest, ExitFromThePickListGivesTheEmptiedFieldItsGotFocusAfterTheUnload) {
    entry.txtVend.SetText("XX");
    driver.Click(entry.SSCommand2);
    size_t m = Mark();
    driver.Click(pop.cmdUnpop);
    EXPECT_EQ(Log(m), (Lines{
                          "lostfocus popVend.SSDBGrid1", "gotfocus popVend.cmdUnpop", "click popVend.cmdUnpop",
                          "unload popVend", "activate frmEntry", "gotfocus frmEntry.txtVend",
                      }));
    EXPECT_EQ(entry.txtVend.Text(), "");
}

TEST_F(SampleTest, AnInvalidPickLeavesThePickListLoadedBehindTheAskingScreen) {
    driver.Click(entry.SSCommand2);
    driver.Answer(mb::OK);
    size_t m = Mark();
    driver.ChooseRow(pop.SSDBGrid1, -1);
    EXPECT_EQ(Log(m), (Lines{
                          "rowchosen popVend.SSDBGrid1 -1",
                          "msgbox 272 \"INVALID VENDOR ID\" \"Err....Invalid Vendor Id....Try again !!\" -> 1",
                          "activate frmEntry", "lostfocus popVend.SSDBGrid1", "gotfocus frmEntry.txtVend",
                      }));
    EXPECT_TRUE(pop.IsLoaded());
    EXPECT_EQ(app.ActiveForm(), &entry);
    EXPECT_EQ(app.ShownForms().front(), &pop);
    // Showing it again shows the same instance, rows as they were, without loading.
    m = Mark();
    driver.Click(entry.SSCommand2);
    EXPECT_TRUE(Log(m, {"load"}).empty());
    EXPECT_EQ(app.ActiveForm(), &pop);
    EXPECT_EQ(pop.SSDBGrid1.Rows(), 3);
}

TEST_F(SampleTest, TheWholeTicketRoadSavesAndStartsTheNextTicket) {
    driver.Key(key::Enter);
    driver.Key(key::Enter);
    driver.Type("agri");  // KeyPress turns the letters to upper case
    EXPECT_EQ(entry.txtVend.Text(), "AGRI");
    driver.Key(key::Enter);
    EXPECT_EQ(entry.lblAcid.Caption(), "AGRI SUPPLY CO");
    driver.Type("12.50");
    driver.Key(key::Enter);
    EXPECT_TRUE(entry.cmdSave.HasFocus());
    driver.Click(entry.optYes);
    EXPECT_FALSE(entry.optNo.Value());
    driver.Answer(mb::Yes);
    driver.Click(entry.cmdSave);
    EXPECT_EQ(entry.txtNum.Text(), "1002");
    EXPECT_TRUE(entry.txtNum.HasFocus());
    EXPECT_FALSE(entry.cmdSave.IsShown());
    std::ifstream saved(folder + "TICKETS.TXT");
    std::string line;
    std::getline(saved, line);
    EXPECT_EQ(line, "1001,03-05-2011,AGRI,12.50,Y");
}

TEST_F(SampleTest, SetFocusOnAHiddenControlOrOneInAHiddenFrameDoesNothing) {
    entry.cmdSave.SetFocus();
    EXPECT_TRUE(entry.txtNum.HasFocus());
    entry.Frame1.SetVisible(false);
    EXPECT_FALSE(entry.optYes.IsShown());
    entry.optYes.SetFocus();
    EXPECT_TRUE(entry.txtNum.HasFocus());
    entry.Frame1.SetVisible(true);
    entry.optYes.SetFocus();
    EXPECT_TRUE(entry.optYes.HasFocus());
    // Hiding the focused control takes the focus from it.
    entry.Frame1.SetVisible(false);
    EXPECT_EQ(app.FocusedControl(), nullptr);
}

TEST_F(SampleTest, UnloadDiscardsTheStateAndTheNextShowLoadsAfresh) {
    driver.Click(entry.SSCommand2);
    pop.SSDBGrid1.SetCaption("changed");
    pop.Unload();
    EXPECT_EQ(pop.SSDBGrid1.Caption(), "VENDORS ON FILE");
    EXPECT_EQ(pop.SSDBGrid1.Rows(), 0);
    size_t m = Mark();
    pop.Show();
    pop.Show();  // a further show of a loaded form does not reload it
    EXPECT_EQ(Log(m, {"load"}), (Lines{"load popVend"}));
    EXPECT_EQ(pop.SSDBGrid1.Rows(), 3);
}

TEST_F(SampleTest, LoadWithoutShowRunsLoadOnceAndTakesNoFocus) {
    size_t m = Mark();
    pop.Load();
    pop.Load();
    EXPECT_EQ(Log(m), (Lines{"load popVend"}));
    EXPECT_FALSE(pop.IsVisible());
    pop.SSDBGrid1.SetFocus();  // its form is not shown
    EXPECT_TRUE(entry.txtNum.HasFocus());
}

TEST_F(SampleTest, ButtonValueSetByCodeClicksAtOnceWithoutTheFocus) {
    entry.cmdSave.SetVisible(true);
    driver.Answer(mb::No);
    size_t m = Mark();
    entry.cmdSave.SetValue(true);
    EXPECT_EQ(Log(m), (Lines{"click frmEntry.cmdSave",
                             "msgbox 36 \"SAVE TICKET\" \"Save ticket 1001 ?\" -> 7"}));
    EXPECT_TRUE(entry.txtNum.HasFocus());
}

TEST_F(SampleTest, TheLastFormUnloadedEndsTheProgram) {
    driver.Click(entry.cmdExit);
    EXPECT_TRUE(app.Finished());
    EXPECT_EQ(app.ActiveForm(), nullptr);
}

// A start made again over its first forms: every form unloads, the one on top last, so that the
// form underneath runs no focus event on the way, and the program has not ended; the start then
// loads its forms afresh.
TEST_F(SampleTest, UnloadingForAnotherStartEndsNothingAndRunsNoFocusEvent) {
    driver.TypeInto(entry.txtNum, "1002");
    pop.Show();
    ASSERT_EQ(app.ActiveForm(), &pop);
    size_t m = Mark();
    app.UnloadForAnotherStart();
    EXPECT_EQ(Log(m), (Lines{"unload frmEntry", "unload popVend"}));
    EXPECT_FALSE(app.Finished());
    EXPECT_FALSE(entry.IsLoaded());
    EXPECT_FALSE(pop.IsLoaded());
    program.Start();
    EXPECT_EQ(entry.txtNum.Text(), "1001");
    EXPECT_TRUE(entry.txtNum.HasFocus());
}

TEST_F(SampleTest, AnUnexpectedMessageBoxFailsWithItsText) {
    driver.TypeInto(entry.txtNum, "X");
    try {
        driver.Key(key::Enter);
        FAIL() << "no box";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("Err....Invalid Ticket Number....Try again !!"), std::string::npos);
    }
}

// A form of its own for the close box and the key codes.
class KeyForm : public Form {
public:
    explicit KeyForm(Application& app) : Form(app, "frmKeys", "KEYS") {
        SetLayout({{Text1}, {cmdExit}});
        Text1.OnKeyPress([this](int& k) {
            keys.push_back(k);
            if (k == '#') k = 0;     // swallowed
            if (k == '1') k = 'X';   // replaced
        });
        cmdExit.OnClick([this] { exit_clicks++; Unload(); });
        OnCloseBox([this](bool& cancel) { cancel = keep_on_close; });
    }
    TextBox Text1{*this, "Text1"};
    Button cmdExit{*this, "cmdExit", "E&xit"};
    std::vector<int> keys;
    int exit_clicks = 0;
    bool keep_on_close = false;
};

TEST(FormKeys, KeyPressSeesTheCodeAndMaySwallowOrReplaceIt) {
    Application app;
    HeadlessDriver driver(app);
    KeyForm form(app);
    form.Show();
    driver.Type("a#1");
    driver.Key(key::Enter);
    driver.Key(key::Esc);
    driver.Key(key::Backspace);
    EXPECT_EQ(form.keys, (std::vector<int>{'a', '#', '1', 13, 27, 8}));
    EXPECT_EQ(form.Text1.Text(), "a");  // "aX" less the backspace
}

TEST(FormKeys, TheCloseBoxIsItsOwnEventAndDoesNotRunExit) {
    Application app;
    HeadlessDriver driver(app);
    KeyForm form(app);
    form.Show();
    form.keep_on_close = true;
    driver.CloseBox(form);
    EXPECT_TRUE(form.IsLoaded());
    form.keep_on_close = false;
    driver.CloseBox(form);
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_EQ(form.exit_clicks, 0);
    EXPECT_EQ(app.log().Only("closebox").size(), 2u);
}

TEST(FormEvents, DoEventsRunsWhatTheUserDoesMeanwhile) {
    Application app;
    HeadlessDriver driver(app);
    KeyForm form(app);
    form.Show();
    // A long run pumps events; an Exit click arriving then runs inside the pump.
    app.DuringNextDoEvents([&] { driver.Click(form.cmdExit); });
    int rounds = 0;
    while (form.IsLoaded() && rounds < 10) {
        ++rounds;
        DoEvents();
    }
    EXPECT_EQ(rounds, 1);
    EXPECT_EQ(form.exit_clicks, 1);
    EXPECT_TRUE(app.Finished());
}

}  // namespace
}  // namespace corvane::sample

namespace corvane {
namespace {

class ListForm : public Form {
public:
    explicit ListForm(Application& app) : Form(app, "frmList", "LIST") {
        CSOptList1.SetLayout({{optYpp, optNpp}});
        SetLayout({{CSOptList1}, {SSCommand2}});
        CSOptList1.OnKeyPress([this](int& k) {
            list_keys.push_back(k);
            if (k == key::Enter) {
                SSCommand2.SetFocus();
                k = 0;
            }
        });
        optNpp.OnKeyPress([this](int& k) { if (k == 'x') k = 0; });
    }
    OptionList CSOptList1{*this, "CSOptList1", "Print Payments"};
    OptionButton optYpp{*this, "optYpp", "Yes"};
    OptionButton optNpp{*this, "optNpp", "No"};
    Button SSCommand2{*this, "SSCommand2", "&Ok"};
    std::vector<int> list_keys;
};

TEST(FormKeys, AKeyOnAnOptionReachesItsOptionListUnlessTheOptionSwallowsIt) {
    Application app;
    HeadlessDriver driver(app);
    ListForm form(app);
    form.Show();
    driver.Click(form.optNpp);
    driver.Type("x");           // swallowed by the option itself
    driver.Key(key::Enter);     // the list's key event moves on to Ok
    EXPECT_EQ(form.list_keys, (std::vector<int>{13}));
    EXPECT_TRUE(form.SSCommand2.HasFocus());
    driver.Key(' ');            // the space bar on a button clicks it
    EXPECT_EQ(app.log().Only("click frmList.SSCommand2").size(), 1u);
}

}  // namespace
}  // namespace corvane
