// A screen left open on one workstation meets what another workstation's save left half written
// when that workstation died in the middle of it: the screen undoes the stopped save before it
// calls the files damaged, tells the clerk what was undone as a start does, and reads them again;
// while that work cannot be undone yet it says so, never that the files are damaged. A save that
// follows does not store what the screen was given on the half written files. The other
// workstation is the real program run by the scenario runner and killed at a write call of its
// save's commit (found from its clean run's write calls); the open screen is the real program run
// in this process, on a yard whose ledger folder lies beside its data folder.
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "faults/ledger_site.h"
#include "platform/files/journal_recovery.h"
#include "platform/files/other_program.h"
#include "platform/forms/application.h"
#include "platform/forms/driver.h"
#include "platform/forms/program.h"
#include "platform/forms/scenario.h"
#include "platform/runtime/end_program.h"
#include "platform/runtime/msgbox.h"
#include "support/folder_bytes.h"

namespace corvane::faults {
namespace {

// The ticket screen's save of the demo's ticket (1151), the vendor screen's save of a new vendor,
// NEWV0001, and its deletion of the vendor KRUEG004.
constexpr Work kTicketSave{"tickentry", "tools/demo/tickentry.scn"};
constexpr Work kVendorAdded{"vendormaint", "tests/faults/scenarios/vendor_added.scn"};
constexpr Work kVendorDeleted{"vendormaint", "tests/faults/scenarios/vendor_delete.scn"};

// The message boxes of a run's output, "TITLE: PROMPT" each, in order.
std::vector<std::string> Boxes(const std::string& output) {
    std::vector<std::string> boxes;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("MSGBOX ", 0) != 0) continue;
        const size_t title = line.find('"'), title_end = line.find("\" \"", title + 1);
        const size_t prompt_end = line.rfind("\" -> ");
        if (title == std::string::npos || title_end == std::string::npos || prompt_end == std::string::npos) continue;
        boxes.push_back(line.substr(title + 1, title_end - title - 1) + ": " +
                        line.substr(title_end + 3, prompt_end - title_end - 3));
    }
    return boxes;
}

std::string Listed(const std::vector<std::string>& boxes) {
    std::string text;
    for (const std::string& b : boxes) text += "\n    " + b;
    return text;
}

// A site every program of the test was started on once, as a clerk's day begins (what a bare
// start writes belongs to the state before the work).
Site Started(const Yards& yards, const std::string& name, const std::vector<const char*>& programs) {
    const Site site = yards.Fresh(name);
    for (const char* program : programs) {
        const Finished started = RunScenario(program, site.yard(), yards.Bare(), "");
        EXPECT_TRUE(WIFEXITED(started.status) && WEXITSTATUS(started.status) == 0) << started.output;
    }
    return site;
}

// A copy of a site at `name`, its data folder naming its own ledger folder.
Site CopyOf(const Yards& yards, const Site& site, const std::string& name) {
    const Site copy = yards.Named(name);
    std::filesystem::remove_all(copy.root);
    std::filesystem::copy(site.root, copy.root, std::filesystem::copy_options::recursive);
    WriteLedgerSetting(copy.yard(), copy.ledger());
    return copy;
}

// The program run in this process on `folder` by the script at `script`, as the scenario runner
// runs it (the work of programs stopped before its start undone first), pressing Enter on every
// message box the script does not answer: a screen that stays open between its lines.
// `meanwhile(k)` is called after the k-th line that ran on the program (1: the line that started
// it). What it printed.
std::string RunOpen(const char* program, const std::string& folder, const std::string& script,
                    const std::function<void(int k)>& meanwhile) {
    SetProgramName(program);
    Application app;
    app.SetDataFolder(folder);
    HeadlessDriver driver(app);
    driver.PressEnterOnUnanswered(true);
    std::unique_ptr<Program> screen = CreateProgram(program, app);
    if (!screen) return std::string("no program ") + program + " in the tests";
    std::ifstream text(script);
    std::ostringstream out;
    bool started = false;
    int lines = 0;
    RunScenario(
        driver, text, out,
        [&] {
            RollBackAtStart(folder);
            screen->Start();
            started = true;
        },
        true, {},
        [&] {
            if (started) meanwhile(++lines);
        });
    CloseAllFiles();
    return out.str();
}

// The first write call of `work` at which, killed there, its save has written `file` (a save
// writes a file once, so every later call finds it written too): tried on copies of `before`,
// halving the write calls of its clean run.
int64_t FirstKillAfterWriting(const Yards& yards, const Work& work, const Site& before, const std::string& file) {
    const Finished clean = RunScenario(work.program, CopyOf(yards, before, "probe").yard(), ScriptOf(work), "");
    const std::string unwritten = testing::ReadBytes(before.yard() + file);
    const auto written_at = [&](int64_t n) {
        const Site probe = CopyOf(yards, before, "probe");
        RunScenario(work.program, probe.yard(), ScriptOf(work), std::to_string(n) + ":kill");
        return testing::ReadBytes(probe.yard() + file) != unwritten;
    };
    int64_t low = 1, high = WriteCallsIn(clean.output);
    if (high == 0 || !written_at(high)) return 0;
    while (low < high) {
        const int64_t mid = low + (high - low) / 2;
        if (written_at(mid)) high = mid;
        else low = mid + 1;
    }
    return low;
}

class OpenScreen : public ::testing::Test {
protected:
    static void SetUpTestSuite() { yards_ = new Yards; }
    static void TearDownTestSuite() {
        delete yards_;
        yards_ = nullptr;
    }
    void SetUp() override { ASSERT_EQ(yards_->error(), ""); }

    static std::string Script(const char* path) { return std::string(CORVANE_SOURCE_DIR) + "/" + path; }

    // A site both programs were started on, and the write call of the other workstation's save at
    // which, killed there, it has written `written`.
    static Site BeforeTheWork(const Work& killed, const char* open, const char* written, int64_t& n) {
        const Site before = Started(*yards_, "before-work", {killed.program, open});
        n = FirstKillAfterWriting(*yards_, killed, before, written);
        EXPECT_GT(n, 0) << "no write call of the save finds " << written << " written";
        return before;
    }

    // The other workstation's save of `work` killed at its n-th write call on the site.
    static void Killed(const Site& site, const Work& work, int64_t n) {
        const Finished killed = RunScenario(work.program, site.yard(), ScriptOf(work), std::to_string(n) + ":kill");
        EXPECT_TRUE(WIFSIGNALED(killed.status)) << killed.output;
    }

    static Yards* yards_;
};

Yards* OpenScreen::yards_ = nullptr;

// A save killed with its index written and its master not, met by a screen open before it died:
// the clerk is told once what was undone, never that the files are damaged, and the screen goes
// on as it would have had the save never begun: the same messages besides, and both folders as
// the screen's work alone leaves them.
struct Meeting {
    const char* name;
    Work killed;            // the other workstation's save
    const char* written;    // a file its commit has written when it dies
    const char* unwritten;  // and one it has not
    const char* undone;     // the clerk's name of its work
    const char* open;       // the open screen's program
    const char* script;     // what the clerk does on it
};

const Meeting kMeetings[] = {
    // The reproduction: the ticket screen's own number, typed on another ticket screen.
    {"TicketNumberOnTheTicketScreen", kTicketSave, "TICKLIST.DAT", "TICKET.DAT", "ticket 1151", "tickentry",
     "tools/demo/tickentry.scn"},
    // A new vendor met by the vendor screen entering the same vendor.
    {"VendorIdOnTheVendorScreen", kVendorAdded, "VENDLIST.DAT", "VENDOR.DAT", "vendor NEWV0001", "vendormaint",
     "tests/faults/scenarios/vendor_added.scn"},
    // The ticket index in another program: the ticket typed on the payment screen.
    {"TicketOnThePaymentScreen", kTicketSave, "TICKLIST.DAT", "TICKET.DAT", "ticket 1151", "vendorpay",
     "tests/faults/scenarios/payment_ticket_typed.scn"},
};

void PrintTo(const Meeting& m, std::ostream* out) { *out << m.name; }

class MeetingCase : public OpenScreen, public ::testing::WithParamInterface<Meeting> {};

TEST_P(MeetingCase, UndoesTheStoppedSaveInsteadOfCallingTheFilesDamaged) {
    const Meeting& m = GetParam();
    int64_t n = 0;
    const Site before = BeforeTheWork(m.killed, m.open, m.written, n);
    ASSERT_GT(n, 0);

    // The clean sequence: the screen's work alone.
    const Site clean = CopyOf(*yards_, before, "clean");
    const Finished alone = RunScenario(m.open, clean.yard(), Script(m.script), "");
    ASSERT_TRUE(WIFEXITED(alone.status) && WEXITSTATUS(alone.status) == 0) << alone.output;

    const Site met = CopyOf(*yards_, before, "met");
    const std::string written_before = testing::ReadBytes(met.yard() + m.written);
    const std::string unwritten_before = testing::ReadBytes(met.yard() + m.unwritten);
    const std::string shown = RunOpen(m.open, met.yard(), Script(m.script), [&](int line) {
        if (line != 1) return;
        Killed(met, m.killed, n);
        // The state the issue met: the index written, the master not.
        EXPECT_NE(testing::ReadBytes(met.yard() + m.written), written_before);
        EXPECT_EQ(testing::ReadBytes(met.yard() + m.unwritten), unwritten_before);
    });

    std::vector<std::string> boxes = Boxes(shown);
    const std::string undone = std::string("WORK UNDONE: Err....A program stopped while writing ") + m.undone +
                               ": what it had begun to write was undone, and nothing of it is on file....Enter it "
                               "again !!";
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), undone), 1) << Listed(boxes) << "\n" << shown;
    std::erase(boxes, undone);
    EXPECT_EQ(Listed(boxes), Listed(Boxes(alone.output))) << shown;
    EXPECT_STATE(WithoutJournals(Data(met.yard())), WithoutJournals(Data(clean.yard())));
    EXPECT_STATE(WithoutJournals(Data(met.ledger())), WithoutJournals(Data(clean.ledger())));
}

INSTANTIATE_TEST_SUITE_P(OpenScreen, MeetingCase, ::testing::ValuesIn(kMeetings),
                         [](const ::testing::TestParamInfo<Meeting>& info) { return std::string(info.param.name); });

// While another program holds a file the stopped save wrote, its work cannot be undone: the clerk
// is told that it waits and to try again, nothing is loaded or written, and the number typed again
// once that program has let go is taken, the save undone then.
TEST_F(OpenScreen, TellsTheClerkTheWorkWaitsWhileAnotherProgramHoldsItsFile) {
    int64_t n = 0;
    const Site before = BeforeTheWork(kTicketSave, "tickentry", "TICKLIST.DAT", n);
    ASSERT_GT(n, 0);
    const Site met = CopyOf(*yards_, before, "met");
    FolderState yard_before, ledger_before;
    testing::OtherProgram holder;
    const std::string shown = RunOpen("tickentry", met.yard(), Script("tests/faults/scenarios/ticket_number_twice.scn"),
                                      [&](int line) {
                                          if (line == 1) {
                                              yard_before = WithoutJournals(Data(met.yard()));
                                              ledger_before = WithoutJournals(Data(met.ledger()));
                                              Killed(met, kTicketSave, n);
                                              // Held for a report of its own, say: nobody else may open it.
                                              EXPECT_EQ(holder.Open(met.yard() + "NXTICK.DAT", 4, Access::Read,
                                                                    Share::LockReadWrite),
                                                        0);
                                          }
                                          if (line == 2) {
                                              EXPECT_EQ(holder.Close(0), 0);
                                          }
                                      });
    const std::vector<std::string> boxes = Boxes(shown);
    ASSERT_EQ(boxes.size(), 2u) << Listed(boxes) << "\n" << shown;
    // The journal it waits on named between the two.
    const std::string waits = "WORK WAITING TO BE UNDONE: Err....A program stopped while writing ticket 1151, and its "
                              "work waits to be undone (" + met.yard() + "CORVANE-";
    const std::string why = ".JNL): NXTICK.DAT is in use by another program....The files it names are not damaged, "
                            "but cannot be read until it is undone: nothing was loaded or written. Try again in a "
                            "moment !!";
    EXPECT_EQ(boxes[0].substr(0, waits.size()), waits) << shown;
    EXPECT_TRUE(boxes[0].ends_with(why)) << boxes[0];
    EXPECT_EQ(boxes[1], "WORK UNDONE: Err....A program stopped while writing ticket 1151: what it had begun to write was "
                        "undone, and nothing of it is on file....Enter it again !!");
    EXPECT_STATE(WithoutJournals(Data(met.yard())), yard_before);
    EXPECT_STATE(WithoutJournals(Data(met.ledger())), ledger_before);
}

// What a screen was given from files a killed save had written, and then saves: the save undoes
// that work when it holds its files, and refuses what no longer fits, with nothing written.
struct Given {
    const char* name;
    Work killed;
    const char* written;  // killed once its commit has written this file
    const char* open;
    const char* script;
    std::vector<std::string> boxes;  // what the clerk is told
};

const std::string kVendorUndone =
    "WORK UNDONE: Err....A program stopped while writing vendor NEWV0001: what it had begun to write was undone, and "
    "nothing of it is on file....Enter it again !!";
const std::string kNotSaved =
    " was not saved: when it was looked up, a program that stopped while writing had left the vendor files half "
    "written, and that work has been undone....Nothing was written. Look the vendor up again !!";

const Given kGiven[] = {
    // A ticket typed on a vendor that a stopped vendor save was adding (written whole in both
    // files, not committed).
    {"TicketOnAVendorBeingAdded", kVendorAdded, "VENDOR.DAT", "tickentry",
     "tests/faults/scenarios/ticket_of_a_new_vendor.scn",
     {kVendorUndone, "INVALID VENDOR: Err....Invalid Vendor....Try again !!"}},
    // The vendor screen showing that vendor, changed and saved.
    {"VendorBeingAddedChangedAndSaved", kVendorAdded, "VENDOR.DAT", "vendormaint",
     "tests/faults/scenarios/vendor_added_changed.scn",
     {kVendorUndone, "COMMODITY VENDORS: Err....Vendor NEWV0001" + kNotSaved}},
    // The vendor screen deleting it: the refusal of a vendor deleted elsewhere since its look-up.
    {"VendorBeingAddedDeleted", kVendorAdded, "VENDOR.DAT", "vendormaint",
     "tests/faults/scenarios/vendor_added_deleted.scn",
     {kVendorUndone, "COMMODITY VENDORS: Err....No room for another Vendor !!!!....Try again !!"}},
    // A vendor that a stopped deletion had freed from the index, not found, entered as new and
    // saved: it would overwrite the vendor put back, balances and all.
    {"VendorBeingDeletedEnteredAsNew", kVendorDeleted, "VENDLIST.DAT", "vendormaint",
     "tests/faults/scenarios/vendor_deleted_entered_anew.scn",
     {"VENDORS ON FILE: Err....That Vendor is not on file !!!!....Try again !!",
      "WORK UNDONE: Err....A program stopped while writing the deletion of vendor KRUEG004: what it had begun to "
      "write was undone, and nothing of it is on file....Enter it again !!",
      "COMMODITY VENDORS: Err....Vendor KRUEG004" + kNotSaved}},
};

void PrintTo(const Given& g, std::ostream* out) { *out << g.name; }

class GivenCase : public OpenScreen, public ::testing::WithParamInterface<Given> {};

TEST_P(GivenCase, TheSaveRefusesWhatTheUndoneWorkHadWritten) {
    const Given& g = GetParam();
    int64_t n = 0;
    const Site before = BeforeTheWork(g.killed, g.open, g.written, n);
    ASSERT_GT(n, 0);
    const Site met = CopyOf(*yards_, before, "met");
    FolderState yard_before, ledger_before;
    const std::string shown = RunOpen(g.open, met.yard(), Script(g.script), [&](int line) {
        if (line != 1) return;
        yard_before = WithoutJournals(Data(met.yard()));
        ledger_before = WithoutJournals(Data(met.ledger()));
        Killed(met, g.killed, n);
        EXPECT_NE(testing::ReadBytes(met.yard() + g.written), yard_before.at(g.written));
    });
    EXPECT_EQ(Listed(Boxes(shown)), Listed(g.boxes)) << shown;
    EXPECT_STATE(WithoutJournals(Data(met.yard())), yard_before);
    EXPECT_STATE(WithoutJournals(Data(met.ledger())), ledger_before);
}

INSTANTIATE_TEST_SUITE_P(OpenScreen, GivenCase, ::testing::ValuesIn(kGiven),
                         [](const ::testing::TestParamInfo<Given>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvane::faults
