// The look-up, calendar and printer buttons of every program are a key away: each follows the
// field it serves in the Tab order and opens on Space or Enter, as a click opens it; in a date
// picker the calendar has the focus, the arrows move the day and Enter takes it. Headless on the
// demo yard for every button, and the same clerk's keys through the real Qt windows (offscreen,
// 1024 x 768) for the ticket screen and the period close, with the same events as headless.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/record_file.h"
#include "platform/forms/application.h"
#include "platform/forms/controls.h"
#include "platform/forms/driver.h"
#include "platform/forms/form.h"
#include "platform/forms/program.h"
#include "platform/print/recording_print_services.h"
#include "platform/qtforms/offscreen_screen.h"
#include "platform/qtforms/qt_app.h"
#include "platform/qtforms/runtime_folder.h"
#include "platform/qtforms/session_drivers.h"
#include "platform/runtime/end_program.h"
#include "support/demo_yard.h"
#include "support/temp_folder.h"

namespace corvane {
namespace {

// One program started on a fresh small demo yard, driven through the driver `Session` makes
// (HeadlessSession or QtWindowsSession).
template <class Session>
struct Running {
    explicit Running(const std::string& name) {
        WriteDemoYard(folder.path(), 1, YardSize::Small);
        printers.SetPrinters({"Corvane-Demo", "Okidata-320"});
        SetProgramName(name);
        app.SetDataFolder(folder.path());
        session = std::make_unique<Session>(app);
        program = CreateProgram(name, app);
        if (!program) throw std::logic_error("no program " + name);
        program->Start();
        QCoreApplication::processEvents();
    }
    ~Running() {
        program.reset();
        CloseAllFiles();
    }
    Driver& driver() { return session->driver(); }
    Form& form(const std::string& name) {
        Form* f = app.FindForm(name);
        if (!f) throw std::logic_error("no form " + name);
        return *f;
    }
    Control& control(const std::string& form_dot_control) {
        Control* c = app.FindControl(form_dot_control);
        if (!c) throw std::logic_error("no control " + form_dot_control);
        return *c;
    }
    std::string Focused() const { return app.FocusedControl() ? app.FocusedControl()->FullName() : "(none)"; }

    TempFolder folder;
    ScopedRecordingPrintServices printers;
    Application app;
    std::unique_ptr<Session> session;
    std::unique_ptr<Program> program;
};

// A button, the field it serves (empty: it serves none that takes the focus), the key that
// opens it and the form it opens.
struct ButtonCase {
    const char* program;
    const char* field;
    const char* button;
    int key;
    const char* opens;
};

void PrintTo(const ButtonCase& c, std::ostream* out) { *out << c.program << " " << c.button; }

const ButtonCase kButtons[] = {
    {"tickentry", "frmTckt.CSDate", "frmTckt.SSCommand3", ' ', "frmDate4"},
    {"tickentry", "frmTckt.txtCnt", "frmTckt.SSCommand1", key::Enter, "popCont1"},
    {"tickentry", "frmTckt.txtComm", "frmTckt.SSCommand4", ' ', "popComm4"},
    {"tickentry", "frmTckt.txtVend", "frmTckt.SSCommand2", ' ', "popVEND1"},
    {"tickentry", "frmTckt.txtShip", "frmTckt.SSCommand5", key::Enter, "popShip4"},
    {"tickentry", "frmTckt.txtCinv", "frmTckt.SSCommand6", ' ', "popComm5"},
    {"vendorpay", "frmPycvr.txtId", "frmPycvr.SSCommand2", ' ', "popVEND6"},
    {"vendorpay", "frmPycvr.txtDate", "frmPycvr.SSCommand3", key::Enter, "frmDateT"},
    {"vendorpay", "frmPycvr.txtPntr", "frmPycvr.SSprint", ' ', "frmPt277"},
    {"vendorpaybridge", "frmPycvr.txtId", "frmPycvr.SSCommand2", key::Enter, "popVEND6"},
    {"vendorpaybridge", "frmPycvr.txtDate", "frmPycvr.SSCommand3", ' ', "frmDateT"},
    {"acctpayments", "PaymentMenuA.Text1", "PaymentMenuA.SSCommand1", ' ', "acctpop1"},
    {"acctpayments", "PaymentMenuA.CSDate", "PaymentMenuA.SSCommand4", key::Enter, "Calendar"},
    {"acctpayments", "PaymentMenuA.txtPntr", "PaymentMenuA.SSCommand14", ' ', "frmPt113"},
    {"periodclose", "periodclose.CSDate", "periodclose.SSCommand3", ' ', "Calendar"},
    {"periodclose", "periodclose.CSDATE2", "periodclose.SSCommand4", key::Enter, "Calendar"},
    {"periodclose", "periodclose.txtPntr", "periodclose.SSPrint", ' ', "frmPrt84"},
    {"periodclosebridge", "periodclosebridge.CSDate", "periodclosebridge.SSCommand3", key::Enter, "Calendar"},
    {"periodclosebridge", "periodclosebridge.CSDATE2", "periodclosebridge.SSCommand4", ' ', "Calendar"},
    {"tickreport", "frmTkrpt.txtDate", "frmTkrpt.Command1", ' ', "frmDat13"},
    {"tickreport", "frmTkrpt.txtDat1", "frmTkrpt.Command2", key::Enter, "frmDat14"},
    {"tickreport", "frmTkrpt.txtPntr", "frmTkrpt.SSprint", ' ', "frmPrt59"},
    {"vendormaint", "frmCvene.txtId", "frmCvene.SSCommand1", ' ', "popVEND4"},
};

// The controls Tab stops at on a form as it stands, in their order.
std::vector<Control*> TabOrder(const Form& form) {
    std::vector<Control*> order;
    for (Control* c : form.controls()) {
        if (c->TabStop() && c->CanTakeFocus()) order.push_back(c);
    }
    return order;
}

class LookUpButton : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(LookUpButton, FollowsItsFieldInTheTabOrderAndOpensOnItsKey) {
    const ButtonCase& c = GetParam();
    Running<HeadlessSession> run(c.program);
    Control& button = run.control(c.button);
    const std::vector<Control*> order = TabOrder(button.form());
    auto at = std::find(order.begin(), order.end(), &run.control(c.field));
    ASSERT_NE(at, order.end()) << c.field << " is no tab stop";
    ASSERT_NE(at + 1, order.end()) << c.field << " is the last tab stop";
    EXPECT_EQ((*(at + 1))->FullName(), button.FullName());

    run.app.RunEvent([&] { button.SetFocus(); });
    ASSERT_EQ(run.Focused(), button.FullName());
    run.driver().Key(c.key);
    Form& opened = run.form(c.opens);
    EXPECT_TRUE(opened.IsVisible()) << c.opens;
    EXPECT_EQ(run.app.ActiveForm(), &opened);
    // A date picker opens with its calendar ready for the arrows.
    if (Control* calendar = opened.Find("CSCalendar1")) {
        EXPECT_EQ(run.app.FocusedControl(), calendar);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, LookUpButton, ::testing::ValuesIn(kButtons),
                         [](const ::testing::TestParamInfo<ButtonCase>& info) {
                             std::string name = std::string(info.param.program) + "_" + info.param.button;
                             for (char& ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return name;
                         });

// No picture or "!" button of any form of any program is left out of the Tab order.
TEST(LookUpButtons, EveryPictureAndLookUpButtonIsATabStop) {
    for (const std::string& name : ProgramNames()) {
        Application app;
        std::unique_ptr<Program> program = CreateProgram(name, app);
        ASSERT_TRUE(program) << name;
        for (Form* form : app.forms()) {
            for (Control* c : form->controls()) {
                if (c->kind() != ControlKind::Button) continue;
                auto* b = static_cast<Button*>(c);
                if (b->Picture().empty() && b->Caption() != "!") continue;
                EXPECT_TRUE(b->TabStop()) << name << ": " << b->FullName();
            }
        }
    }
}

// ---- the clerk's keys, headless and through the Qt windows

struct Outcome {
    std::vector<std::string> log;
    std::vector<std::string> state;
};

// The same keys headless and through the Qt windows: the states the session wants, in both,
// and the same log.
void ExpectTheSameHeadlessAndInTheWindows(Outcome (*headless)(), Outcome (*windows)(),
                                          const std::vector<std::string>& want) {
    const Outcome without = headless();
    EXPECT_EQ(without.state, want);
    TestQtApp();
    const Outcome with = windows();
    EXPECT_EQ(with.state, want);
    ExpectSameLog(without.log, with.log);
}

// The ticket screen: Enter to the date, Tab to its calendar button, Space; sixteen days on by
// the arrows, into the next month, whose name and year the picker shows; Enter: the date is the
// ticket's and the contract field has the focus. Then Tab to the
// contract list's "!" and Space opens the list.
template <class Session>
Outcome TicketScreenByKeys() {
    Running<Session> run("tickentry");
    Driver& d = run.driver();
    Outcome out;
    d.Key(key::Enter);
    out.state.push_back(run.Focused());
    d.Key(key::Tab);
    out.state.push_back(run.Focused());
    d.Key(' ');
    out.state.push_back(run.Focused());
    auto& calendar = static_cast<MonthCalendar&>(run.control("frmDate4.CSCalendar1"));
    out.state.push_back(calendar.DisplayText());
    d.ArrowDays(calendar, 16);
    out.state.push_back(calendar.DisplayText());
    out.state.push_back(static_cast<ComboBox&>(run.control("frmDate4.Combo1")).Text() + " " +
                        static_cast<TextBox&>(run.control("frmDate4.Text1")).Text());
    d.Key(key::Enter);
    out.state.push_back(static_cast<TextBox&>(run.control("frmTckt.CSDate")).Text());
    out.state.push_back(run.form("frmDate4").IsLoaded() ? "picker loaded" : "picker closed");
    out.state.push_back(run.Focused());
    d.Key(key::Tab);
    out.state.push_back(run.Focused());
    d.Key(' ');
    out.state.push_back(run.app.ActiveForm() ? run.app.ActiveForm()->name() : "(none)");
    out.log = run.app.log().lines();
    return out;
}

TEST(KeyboardSession, TicketScreenDateAndContractButtonsByKeys) {
    ExpectTheSameHeadlessAndInTheWindows(TicketScreenByKeys<HeadlessSession>, TicketScreenByKeys<QtWindowsSession>,
                                         {"frmTckt.CSDate", "frmTckt.SSCommand3", "frmDate4.CSCalendar1", "03-17-2011",
                                          "04-02-2011", "April 2011", "04-02-2011", "picker closed", "frmTckt.txtCnt",
                                          "frmTckt.SSCommand1", "popCont1"});
}

// The period close's calendar picker: Tab from the starting date to its calendar button, Enter;
// a week back by the arrows, Enter: the picker closes, the button gets the focus back and puts
// the date into the starting date.
template <class Session>
Outcome PeriodCloseByKeys() {
    Running<Session> run("periodclose");
    Driver& d = run.driver();
    Outcome out;
    out.state.push_back(run.Focused());
    d.Key(key::Tab);
    out.state.push_back(run.Focused());
    d.Key(key::Enter);
    out.state.push_back(run.Focused());
    auto& calendar = static_cast<MonthCalendar&>(run.control("Calendar.CSCalendar1"));
    d.ArrowDays(calendar, -7);
    d.Key(key::Enter);
    out.state.push_back(run.form("Calendar").IsLoaded() ? "picker loaded" : "picker closed");
    out.state.push_back(run.Focused());
    out.state.push_back(static_cast<TextBox&>(run.control("periodclose.CSDate")).Text());
    out.log = run.app.log().lines();
    return out;
}

TEST(KeyboardSession, PeriodCloseCalendarByKeys) {
    ExpectTheSameHeadlessAndInTheWindows(PeriodCloseByKeys<HeadlessSession>, PeriodCloseByKeys<QtWindowsSession>,
                                         {"periodclose.CSDate", "periodclose.SSCommand3", "Calendar.CSCalendar1",
                                          "picker closed", "periodclose.SSCommand3", "03/10/2011"});
}

// The picker is a dialog of the size its controls need, over the asking screen, not a second
// screen: a clerk still sees the field the date is for.
TEST(KeyboardSession, DatePickerIsADialogTheSizeOfItsControls) {
    TestQtApp();
    Running<QtWindowsSession> run("tickreport");
    run.driver().Click(run.control("frmTkrpt.Command1"));
    QWidget* picker = run.session->backend.WindowOf(run.form("frmDat13"));
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(picker->isVisible());
    const QRect screen = picker->screen()->availableGeometry();
    EXPECT_LT(picker->width(), screen.width() * 3 / 4);
    EXPECT_LT(picker->height(), screen.height());
    EXPECT_TRUE(screen.contains(picker->geometry()));
    for (const char* name : {"CSCalendar1", "Combo1", "Text1", "cmdExit"}) {
        QWidget* w = run.session->backend.WidgetOf(run.control(std::string("frmDat13.") + name));
        ASSERT_NE(w, nullptr) << name;
        EXPECT_TRUE(picker->rect().contains(QRect(w->mapTo(picker, QPoint(0, 0)), w->size()))) << name;
        EXPECT_GE(w->height(), w->minimumSizeHint().height()) << name;
    }
}

// In the real picker, every way of moving the day leaves the day, the month list and the year
// box naming one date: the arrows within and past a month's end, PageDown and PageUp (into
// another year), a mouse click on a day of the next month shown in the last rows; Enter takes
// the day all three show.
TEST(KeyboardSession, PickerDayMonthAndYearAgreeHoweverTheDayMoves) {
    TestQtApp();
    Running<QtWindowsSession> run("tickreport");
    run.driver().Click(run.control("frmTkrpt.Command1"));
    auto& calendar = static_cast<MonthCalendar&>(run.control("frmDat13.CSCalendar1"));
    QtBackend& backend = run.session->backend;
    auto* cal = qobject_cast<QCalendarWidget*>(backend.WidgetOf(calendar));
    auto* month = qobject_cast<QComboBox*>(backend.WidgetOf(run.control("frmDat13.Combo1")));
    auto* year = qobject_cast<QLineEdit*>(backend.WidgetOf(run.control("frmDat13.Text1")));
    auto* days = cal ? cal->findChild<QTableView*>() : nullptr;
    ASSERT_TRUE(cal && month && year && days);
    ASSERT_EQ(run.app.FocusedControl(), &calendar);
    // The day as the model holds it, then as the window shows it: the highlighted day, the page,
    // the month list and the year box.
    auto shown = [&] {
        QCoreApplication::processEvents();
        const QDate d = cal->selectedDate();
        return calendar.DisplayText() + " | " + d.toString("MM-dd-yyyy").toStdString() + " " +
               QString("%1-%2").arg(cal->monthShown(), 2, 10, QChar('0')).arg(cal->yearShown()).toStdString() + " " +
               month->currentText().toStdString() + " " + year->text().toStdString();
    };
    auto key = [&](Qt::Key k, int times = 1) {
        for (int i = 0; i < times; ++i) QTest::keyClick(QApplication::focusWidget(), k);
    };
    EXPECT_EQ(shown(), "03-17-2011 | 03-17-2011 03-2011 March 2011");
    key(Qt::Key_Down, 2);
    EXPECT_EQ(shown(), "03-31-2011 | 03-31-2011 03-2011 March 2011");
    key(Qt::Key_Right);
    EXPECT_EQ(shown(), "04-01-2011 | 04-01-2011 04-2011 April 2011");
    key(Qt::Key_Left);
    EXPECT_EQ(shown(), "03-31-2011 | 03-31-2011 03-2011 March 2011");
    key(Qt::Key_PageDown);
    EXPECT_EQ(shown(), "04-30-2011 | 04-30-2011 04-2011 April 2011");
    // A page back from the 30th of April to February keeps the 28th from there on.
    key(Qt::Key_PageUp, 5);
    EXPECT_EQ(shown(), "11-28-2010 | 11-28-2010 11-2010 November 2010");
    key(Qt::Key_Down);
    EXPECT_EQ(shown(), "12-05-2010 | 12-05-2010 12-2010 December 2010");
    key(Qt::Key_Down, 4);
    EXPECT_EQ(shown(), "01-02-2011 | 01-02-2011 01-2011 January 2011");
    key(Qt::Key_Up, 1);
    EXPECT_EQ(shown(), "12-26-2010 | 12-26-2010 12-2010 December 2010");

    // A click on the 5th of the next month, in the last row of December's page.
    const QAbstractItemModel* model = days->model();
    QModelIndex fifth;
    for (int col = 0; col < model->columnCount() && !fifth.isValid(); ++col) {
        const QModelIndex i = model->index(model->rowCount() - 1, col);
        if (i.data().toInt() == 5) fifth = i;
    }
    ASSERT_TRUE(fifth.isValid());
    const QPoint at = days->visualRect(fifth).center();
    QTest::mouseClick(days->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(shown(), "01-05-2011 | 01-05-2011 01-2011 January 2011");

    run.driver().Key(key::Enter);
    EXPECT_FALSE(run.form("frmDat13").IsLoaded());
    EXPECT_EQ(static_cast<TextBox&>(run.control("frmTkrpt.txtDate")).Text(), "01-05-11");
}

}  // namespace
}  // namespace corvane

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!corvane::UseOffscreenScreen(1024, 768)) return 2;
    corvane::PrepareRuntimeFolder();
    corvane::TestQtApp();
    corvane::DropScreenDescription();
    return RUN_ALL_TESTS();
}
