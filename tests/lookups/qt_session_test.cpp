// A clerk's session with every pick list of the ticket screen, through the headless backend and
// through the real Qt windows: the same events, the same filled screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "asking/asking_screens.h"
#include "common/commodity/current_records.h"
#include "platform/files/record_file.h"
#include "platform/forms/driver.h"
#include "platform/qtforms/qt_app.h"
#include "platform/qtforms/session_drivers.h"
#include "support/temp_folder.h"
#include "support/yard_builder.h"

namespace corvane {
namespace {

// Builds a yard with two commodities, two vendors, one shipper and contract C-17 on CORN for
// MILLER, so every list the session opens has rows.
void SmallYard(const std::string& folder) {
    YardBuilder yard(folder);
    yard.StandardSettings();
    yard.AddCommodity(MakeCommodity("OATS", "OATS"));
    yard.AddCommodity(MakeCommodity("CORN", "YELLOW CORN"));
    yard.AddVendor(MakeVendor("MILLER", "MILLER COOP"));
    yard.AddVendor(MakeVendor("BECKER", "BECKER GRAIN"));
    yard.AddShipper(MakeShipper("HAUL", "HAUL-IT TRUCKING"));
    ContractRecord c = MakeContract("C-17", "CORN", "MILLER");
    c.ContractAmount = 1000000;
    c.DeliveredCost = 1;
    yard.AddContract(c);
}

// Each pick list is opened by its button. The first vendor choice, with no current row, is refused
// after the queued OK and leaves the list loaded, so the button is pressed again before row 0 is
// chosen. The shipper list is left by cmdUnpop, which is why txtShip ends up empty.
void Session(Driver& d, asking::AskingScreens& s) {
    asking::TicketScreen& t = s.frmTckt;
    d.Click(t.SSCommand1);
    d.ChooseRow(s.popCont1.SSDBGrid1, 0);
    d.Click(t.SSCommand4);
    d.ChooseRow(s.popComm4.SSDBGrid1, 1);
    d.Click(t.SSCommand2);
    d.Answer(mb::OK);
    d.ChooseRow(s.popVEND1.SSDBGrid1, -1);  // refused: the list stays behind
    d.Click(t.SSCommand2);
    d.ChooseRow(s.popVEND1.SSDBGrid1, 0);
    d.Click(t.SSCommand5);
    d.Click(s.popShip4.cmdUnpop);
    d.Click(t.SSCommand6);
    d.ChooseRow(s.popComm5.SSDBGrid1, 0);
}

struct Result {
    std::vector<std::string> log;
    std::vector<std::string> screen;
};

// Takes the log and the screen's texts, with the focused control last, before closing the files so
// both runs are compared on the same fields.
Result Finish(Application& app, asking::AskingScreens& s) {
    asking::TicketScreen& t = s.frmTckt;
    Result r{app.log().lines(),
             {t.txtCnt.Text(), t.txtComm.Text(), t.lblComid.Caption(), t.txtVend.Text(), t.lblAcid.Caption(),
              t.txtShip.Text(), t.txtCinv.Text(), t.lblBal.Caption(), app.FocusedControl()->FullName()}};
    CloseAllFiles();
    return r;
}

// Runs the session on a fresh small yard, with the driver that make_driver gives.
template <class MakeDriver>
Result InSmallYard(MakeDriver make_driver) {
    // Each run gets its own folder and application, so the headless run and the Qt run never share
    // files or state.
    TempFolder dir;
    SmallYard(dir.path());
    Application app;
    app.SetDataFolder(dir.path());
    auto driver = make_driver(app);
    asking::AskingScreens screens(app);
    screens.Start();
    // Lets pending Qt events run before the session's first click.
    QCoreApplication::processEvents();
    Session(driver->driver(), screens);
    return Finish(app, screens);
}

TEST(PickListSession, HeadlessAndQtWindowsGiveTheSameEventsAndScreen) {
    TestQtApp();
    const Result headless = InSmallYard([](Application& app) { return std::make_unique<HeadlessSession>(app); });
    const Result qt = InSmallYard([](Application& app) { return std::make_unique<QtWindowsSession>(app); });
    // ExpectSameLog compares the two event logs, and the screen values must match exactly.
    ExpectSameLog(headless.log, qt.log);
    EXPECT_EQ(headless.screen, (std::vector<std::string>{"C-17     ", "OATS", "OATS            ", "BECKER",
                                                          "BECKER GRAIN", "", "CORN", "   9999.99 LEFT",
                                                          "frmTckt.txtCinv"}));
    EXPECT_EQ(qt.screen, headless.screen);
}

}  // namespace
}  // namespace corvane
