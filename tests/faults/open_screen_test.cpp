// A screen left open on one workstation meets what another workstation's save left half written
// when that workstation died in the middle of it: the screen undoes the stopped save before it
// reads, tells the clerk what was undone as a start does, and reads the files as saved; while that
// work cannot be undone yet it says so, and shows no figure read from them. A save checks under
// its holds what its screen was shown against what is on file, whoever changed it since. The
// other workstation is the real program run by the scenario runner and killed at a write call of
// its save's commit (found from its clean run's write calls); the open screen is the real program
// run in this process, on a yard whose ledger folder lies beside its data folder.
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
#include "platform/files/other_program.h"
#include "platform/forms/application.h"
#include "platform/forms/driver.h"
#include "platform/forms/program.h"
#include "platform/forms/program_start.h"
#include "platform/forms/scenario.h"
#include "platform/runtime/end_program.h"
#include "platform/runtime/msgbox.h"
#include "support/folder_bytes.h"

namespace corvane::faults {
namespace {

// Besides the ticket screen's save of the demo's ticket (1151, kTicketSave): the vendor screen's
// save of a new vendor, NEWV0001, and its deletion of the vendor KRUEG004.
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
            StartProgram(*screen, app);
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

class OpenScreen : public OnYards {
protected:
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
};

// A save killed part-way through its commit, met by a screen open before it died: the clerk is
// told once what was undone, before anything is read from the files, never that they are damaged,
// and the screen goes on as it would have had the save never begun: the same messages besides,
// the script's checks holding, and both folders as the screen's work alone leaves them.
struct Meeting {
    const char* name;
    Work killed;            // the other workstation's save
    const char* written;    // a file its commit has written when it dies
    const char* unwritten;  // and one it has not (nullptr: either)
    const char* undone;     // the clerk's name of its work
    const char* open;       // the open screen's program
    const char* script;     // what the clerk does on it
    int killed_after = 1;   // the line of the script after which the save is killed
    int started_after = 0;  // the line after which another program starts on the yard (0: none)
};

const Meeting kMeetings[] = {
    // The ticket screen's own number, typed on another ticket screen, with the index written and
    // the master not.
    {"TicketNumberOnTheTicketScreen", kTicketSave, "TICKLIST.DAT", "TICKET.DAT", "ticket 1151", "tickentry",
     "tools/demo/tickentry.scn"},
    // A new vendor met by the vendor screen entering the same vendor.
    {"VendorIdOnTheVendorScreen", kVendorAdded, "VENDLIST.DAT", "VENDOR.DAT", "vendor NEWV0001", "vendormaint",
     "tests/faults/scenarios/vendor_added.scn"},
    // The ticket index in another program: the ticket typed on the payment screen.
    {"TicketOnThePaymentScreen", kTicketSave, "TICKLIST.DAT", "TICKET.DAT", "ticket 1151", "vendorpay",
     "tests/faults/scenarios/payment_ticket_typed.scn"},
    // A vendor that a stopped vendor save had written whole in both files: a ticket typed on it is
    // refused, as for a vendor not on file.
    {"TicketOnAVendorBeingAdded", kVendorAdded, "VENDOR.DAT", nullptr, "vendor NEWV0001", "tickentry",
     "tests/faults/scenarios/ticket_of_a_new_vendor.scn"},
    // The vendor screen: that vendor is not on file, and is entered anew.
    {"VendorBeingAddedEnteredAnew", kVendorAdded, "VENDOR.DAT", nullptr, "vendor NEWV0001", "vendormaint",
     "tests/faults/scenarios/vendor_added_changed.scn"},
    // The vendor screen deleting it: it is not on file, so there is nothing to delete.
    {"VendorBeingAddedDeleted", kVendorAdded, "VENDOR.DAT", nullptr, "vendor NEWV0001", "vendormaint",
     "tests/faults/scenarios/vendor_added_deleted.scn"},
    // A stopped deletion met by the vendor screen: the vendor is on file, shown with its balances,
    // and another program's start before the Save finds nothing left to undo. The save keeps its
    // balances.
    {"VendorBeingDeletedLookedUpAndRenamed", kVendorDeleted, "VENDLIST.DAT", nullptr,
     "the deletion of vendor KRUEG004", "vendormaint", "tests/faults/scenarios/vendor_deleted_entered_anew.scn", 1,
     4},
    // A stopped payment met by the open tickets list of another payment screen, once its vendor
    // was looked up: the ticket it had begun to pay is listed with what is left to pay on file.
    {"PaymentMetByTheOpenTicketsList", kPayment, "TICKET.DAT", nullptr, "the payment of voucher DEMO-1",
     "vendorpay", "tests/faults/scenarios/payment_open_tickets.scn", 6},
};

void PrintTo(const Meeting& m, std::ostream* out) { *out << m.name; }

class MeetingCase : public OpenScreen, public ::testing::WithParamInterface<Meeting> {};

TEST_P(MeetingCase, UndoesTheStoppedSaveBeforeItReads) {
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
    const std::string unwritten_before = m.unwritten ? testing::ReadBytes(met.yard() + m.unwritten) : "";
    const std::string shown = RunOpen(m.open, met.yard(), Script(m.script), [&](int line) {
        if (line == m.started_after) {
            const Finished started = RunScenario("tickentry", met.yard(), yards_->Bare(), "");
            EXPECT_TRUE(WIFEXITED(started.status) && WEXITSTATUS(started.status) == 0) << started.output;
        }
        if (line != m.killed_after) return;
        Killed(met, m.killed, n);
        // The state the issue met: the file written, the other not.
        EXPECT_NE(testing::ReadBytes(met.yard() + m.written), written_before);
        if (m.unwritten) {
            EXPECT_EQ(testing::ReadBytes(met.yard() + m.unwritten), unwritten_before);
        }
    });

    EXPECT_EQ(shown.find("ERROR line"), std::string::npos) << shown;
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

// A payment killed once it had paid ticket 1001 in TICKET.DAT, its ledger folder away since: the
// next start asks whether that folder is lost for good, and the clerk answers No. The payment
// screen then shows no figure from the files the stopped payment names, nor takes a payment on
// them: the vendor and the ticket are refused, saying that the work waits, and nothing is written.
TEST_F(OpenScreen, AfterNoAtTheStartNoFigureIsShownFromTheFilesThatWait) {
    int64_t n = 0;
    const Site before = BeforeTheWork(kPayment, "vendorpay", "TICKET.DAT", n);
    ASSERT_GT(n, 0);
    const Site site = CopyOf(*yards_, before, "away");
    Killed(site, kPayment, n);
    std::filesystem::rename(site.ledger(), site.root + "gl-away/");
    const FolderState killed = WithoutJournals(Data(site.yard()));

    const Finished run = RunScenario("vendorpay", site.yard(), Script("tests/faults/scenarios/payment_ticket_1001.scn"), "");
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.output;
    const std::vector<std::string> boxes = Boxes(run.output);
    ASSERT_EQ(boxes.size(), 3u) << Listed(boxes) << "\n" << run.output;
    // The start's question, answered No (the default).
    EXPECT_EQ(boxes[0].substr(0, boxes[0].find(':')), "WORK WAITING TO BE UNDONE") << boxes[0];
    EXPECT_NE(run.output.find("MSGBOX 308 "), std::string::npos) << run.output;
    // The vendor and the ticket, each refused in place of what the files hold.
    const std::string waits = "The files it names are not damaged, but cannot be read until it is undone: nothing was "
                              "loaded or written.";
    for (size_t i : {1u, 2u}) {
        EXPECT_EQ(boxes[i].substr(0, boxes[i].find(':')), "WORK WAITING TO BE UNDONE") << boxes[i];
        EXPECT_NE(boxes[i].find("the payment of voucher DEMO-1"), std::string::npos) << boxes[i];
        EXPECT_NE(boxes[i].find(waits), std::string::npos) << boxes[i];
    }
    EXPECT_EQ(run.output.find("OVERPAID"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("0.00"), std::string::npos) << "a figure shown: " << run.output;
    EXPECT_STATE(WithoutJournals(Data(site.yard())), killed);
}

// The calendar's read of DATEMAST.DAT on the customer payment screen, which hands the billing
// period on to the payment's judgement of its date: another workstation's period close killed in
// its commit, the new period written, the payment dated in the period as saved. The calendar
// undoes the close before it reads, tells the clerk once, and hands on the period as saved: the
// payment goes on, and DATEMAST.DAT is as before the close.
TEST_F(OpenScreen, TheCalendarHandsOnThePeriodAsSavedBeforeAKilledClose) {
    int64_t n = 0;
    const Site before = BeforeTheWork(kClose, "acctpayments", "DATEMAST.DAT", n);
    ASSERT_GT(n, 0);
    const Site met = CopyOf(*yards_, before, "met");
    const std::string dates = testing::ReadBytes(met.yard() + "DATEMAST.DAT");
    const std::string shown =
        RunOpen("acctpayments", met.yard(), Script("tests/faults/scenarios/payment_dated_on_the_calendar.scn"),
                [&](int line) {
                    if (line != 9) return;  // the amount typed; the calendar next
                    Killed(met, kClose, n);
                    EXPECT_NE(testing::ReadBytes(met.yard() + "DATEMAST.DAT"), dates);
                });
    EXPECT_EQ(shown.find("ERROR line"), std::string::npos) << shown;
    const std::vector<std::string> boxes = Boxes(shown);
    ASSERT_EQ(boxes.size(), 1u) << Listed(boxes) << "\n" << shown;
    EXPECT_EQ(boxes[0].substr(0, boxes[0].find(':')), "WORK UNDONE") << boxes[0];
    EXPECT_EQ(testing::ReadBytes(met.yard() + "DATEMAST.DAT"), dates);
}

// The same, while another program holds a file the stopped close wrote, so that its work cannot be
// undone yet: the calendar tells the clerk that it waits, opens on its own date, and hands on no
// period; the payment, its date typed, is judged on the period read at the start, and is taken
// once that program has let go (the close undone then).
TEST_F(OpenScreen, TheCalendarHandsOnNoPeriodWhileTheKilledCloseWaits) {
    int64_t n = 0;
    const Site before = BeforeTheWork(kClose, "acctpayments", "DATEMAST.DAT", n);
    ASSERT_GT(n, 0);
    const Site met = CopyOf(*yards_, before, "met");
    testing::OtherProgram holder;
    const std::string shown =
        RunOpen("acctpayments", met.yard(), Script("tests/faults/scenarios/payment_calendar_waits.scn"), [&](int line) {
            if (line == 9) {
                Killed(met, kClose, n);
                // Held for a run of its own, say: nobody else may open it.
                EXPECT_EQ(holder.Open(met.yard() + "DRUGS.DAT", 1, Access::Read, Share::LockReadWrite), 0);
            }
            if (line == 13) {
                EXPECT_EQ(holder.Close(0), 0);  // the date typed; the Ok next
            }
        });
    EXPECT_EQ(shown.find("ERROR line"), std::string::npos) << shown;
    const std::vector<std::string> boxes = Boxes(shown);
    ASSERT_EQ(boxes.size(), 2u) << Listed(boxes) << "\n" << shown;
    EXPECT_EQ(boxes[0].substr(0, boxes[0].find(':')), "WORK WAITING TO BE UNDONE") << boxes[0];
    EXPECT_NE(boxes[0].find("DRUGS.DAT is in use by another program"), std::string::npos) << boxes[0];
    EXPECT_EQ(boxes[1].substr(0, boxes[1].find(':')), "WORK UNDONE") << boxes[1];
}

// What the screen was shown changed on file before its Save, by another workstation's save that
// ran whole: the Save is refused with nothing written, and the clerk told to look it up again.
struct ChangedElsewhere {
    const char* name;
    Work other;             // the other workstation's save, run whole
    int after;              // after this line of the open screen's script
    const char* script;     // the open screen's (vendormaint's) script
    std::vector<std::string> boxes;  // what the clerk is told
};

const std::string kLookUpAgain =
    " was not saved: the vendor file has changed since it was looked up....Nothing was written. Look the vendor up "
    "again !!";

const ChangedElsewhere kChangedElsewhere[] = {
    // Typed as a new vendor, and entered at the other workstation meanwhile: never written over it.
    {"ANewVendorEnteredElsewhere", kVendorAdded, 4, "tests/faults/scenarios/vendor_added.scn",
     {"VENDORS ON FILE: Err....That Vendor is not on file !!!!....Try again !!",
      "COMMODITY VENDORS: Err....Vendor NEWV0001" + kLookUpAgain}},
    // Shown, and deleted at the other workstation meanwhile: never written back where it is gone.
    {"AVendorShownDeletedElsewhere", kVendorDeleted, 4, "tests/faults/scenarios/vendor_changed.scn",
     {"COMMODITY VENDORS: Err....Vendor KRUEG004" + kLookUpAgain}},
};

void PrintTo(const ChangedElsewhere& c, std::ostream* out) { *out << c.name; }

class ChangedCase : public OpenScreen, public ::testing::WithParamInterface<ChangedElsewhere> {};

TEST_P(ChangedCase, TheSaveRefusesWhatItWasNotShown) {
    const ChangedElsewhere& c = GetParam();
    const Site site = CopyOf(*yards_, Started(*yards_, "before-change", {"vendormaint"}), "changed");
    FolderState yard_after, ledger_after;
    const std::string shown = RunOpen("vendormaint", site.yard(), Script(c.script), [&](int line) {
        if (line != c.after) return;
        const Finished other = RunScenario(c.other.program, site.yard(), ScriptOf(c.other), "");
        EXPECT_TRUE(WIFEXITED(other.status) && WEXITSTATUS(other.status) == 0) << other.output;
        yard_after = WithoutJournals(Data(site.yard()));
        ledger_after = WithoutJournals(Data(site.ledger()));
    });
    EXPECT_EQ(Listed(Boxes(shown)), Listed(c.boxes)) << shown;
    EXPECT_STATE(WithoutJournals(Data(site.yard())), yard_after);
    EXPECT_STATE(WithoutJournals(Data(site.ledger())), ledger_after);
}

INSTANTIATE_TEST_SUITE_P(OpenScreen, ChangedCase, ::testing::ValuesIn(kChangedElsewhere),
                         [](const ::testing::TestParamInfo<ChangedElsewhere>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace corvane::faults
