// One scripted sequence through the headless backend and through the Qt backend gives the same
// event log: the tests of the screens prove what the windows do.
#include <gtest/gtest.h>

#include <memory>

#include "platform/forms/sample_fixture.h"
#include "platform/qtforms/qt_driver.h"
#include "qt_app.h"

namespace corvane::sample {
namespace {

// A clerk's session on the sample screen: a refused vendor, a pick, a walk back, a save, an
// Exit from the pick list, an invalid pick that leaves the list behind, tabbing, and the end.
void Session(Driver& d, SampleProgram& p) {
    FrmEntry& e = p.frmEntry;
    d.Key(key::Enter);
    d.Key(key::Enter);
    d.Type("zz");
    d.Answer(mb::OK);
    d.Key(key::Enter);  // txtAmt's GotFocus refuses ZZ and sends the focus back
    d.Click(e.SSCommand2);
    d.ChooseRow(p.popVend.SSDBGrid1, 2);
    d.Type("12.50");
    d.Key(key::Esc);
    d.Key(key::Enter);
    d.Key(key::Enter);  // shows Save and focuses it
    d.Click(e.optYes);
    d.Answer(mb::Yes);
    d.Click(e.cmdSave);
    d.Click(e.SSCommand2);
    d.Click(p.popVend.cmdUnpop);
    d.Click(e.SSCommand2);
    d.Answer(mb::OK);
    d.ChooseRow(p.popVend.SSDBGrid1, -1);
    d.Type("bob");
    d.Key(key::Tab);
    d.BackTab();
    d.Type("x");
    d.Key(key::Backspace);
    d.Click(e.cmdExit);  // the pick list, still loaded behind, becomes the active form
    d.CloseBox(p.popVend);
}

struct SessionResult {
    std::vector<std::string> log;
    std::string tickets;
    std::string vendor_field;
    bool finished = false;
};

SessionResult Finish(Application& app, SampleProgram& program, const std::string& folder) {
    SessionResult r;
    r.log = app.log().lines();
    std::ifstream in(folder + "TICKETS.TXT");
    std::getline(in, r.tickets);
    r.vendor_field = program.frmEntry.txtVend.Text();
    r.finished = app.Finished();
    return r;
}

TEST(Parity, HeadlessAndQtBackendsGiveTheSameEventLog) {
    SessionResult headless, qt;
    {
        std::string folder = MakeSampleFolder("parity-headless");
        Application app;
        app.SetDataFolder(folder);
        HeadlessDriver driver(app);
        SampleProgram program(app);
        program.Start();
        Session(driver, program);
        headless = Finish(app, program, folder);
    }
    {
        TestQtApp();
        std::string folder = MakeSampleFolder("parity-qt");
        Application app;
        app.SetDataFolder(folder);
        QtBackend backend(app);
        backend.SetQuitWhenFinished(false);
        QtMessageBoxes boxes(app);
        QtDriver driver(app, backend, boxes);
        SampleProgram program(app);
        program.Start();
        QCoreApplication::processEvents();
        Session(driver, program);
        qt = Finish(app, program, folder);
    }
    for (size_t i = 0; i < std::max(headless.log.size(), qt.log.size()); ++i) {
        std::string h = i < headless.log.size() ? headless.log[i] : "(end)";
        std::string q = i < qt.log.size() ? qt.log[i] : "(end)";
        ASSERT_EQ(h, q) << "first difference at line " << i;
    }
    EXPECT_EQ(headless.tickets, "1001,03-05-2011,CORN1,12.50,Y");
    EXPECT_EQ(qt.tickets, headless.tickets);
    EXPECT_TRUE(headless.finished);
    EXPECT_TRUE(qt.finished);
    // The session did what it says.
    auto boxes = [](const SessionResult& r) {
        std::vector<std::string> out;
        for (const auto& l : r.log) {
            if (l.rfind("msgbox", 0) == 0) out.push_back(l);
        }
        return out;
    };
    EXPECT_EQ(boxes(qt).size(), 3u);
}

}  // namespace
}  // namespace corvane::sample
