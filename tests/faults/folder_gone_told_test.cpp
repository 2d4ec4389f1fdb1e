// What the clerk is told where the data folder leaves its path during a press: the real programs fed
// their walks a line at a time, in a mount namespace of the test's own, the folder taken away
// (yard_away.h) between two lines or while the program stands stopped at a write call of the
// press (the write-fault seam's "N:stop"), then let go on.
//
// - A commit whose write or sync fails with the folder gone from its path (as a share let go fails
//   them), every file put back: told as the folder gone, never as a disk error; the screen kept,
//   nothing written, and the same press, nothing typed again, saves the work once the folder is
//   back.
// - A save whose folder is taken from its path in its writes and let go on (the ticket save at its
//   first write call, the customer payment at its commit point): the program holds its yard, so
//   the work is saved whole there, nothing made or left at the path, and the clerk is told only
//   what is true (the ticket screen's read after the save: that the ticket was saved, and that
//   the folder is gone).
// - One box a press, under its own title: a look-up whose refusal gives the focus back to a field
//   whose own check reads again; the period close's YES; its Ok taken at its first write.
#include <sys/wait.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "faults/ledger_site.h"
#include "faults/write_paths.h"
#include "faults/yard_away.h"
#include "support/fed_screen.h"
#include "support/folder_bytes.h"

namespace corvane::faults {
namespace {


// What a disk error, the error trap or the close's own refusals would have said.
const char* const kNotTold[] = {"Device I/O error", "You Must Abort", "That path doesn't exist", "Program Error",
                                "Internal Disk Error"};

class FolderGoneTold : public FolderAwayTest {};


// A walk run whole on a fresh site: the folders after it, its write calls and its boxes.
struct Walked {
    Clean clean;
    size_t boxes = 0;
};
Walked Walk(const Yards& yards, const Work& work, const std::string& walk) {
    const Site site = yards.Fresh("walk");
    const std::string script = site.root + "walk.scn";
    std::ofstream(script, std::ios::binary) << walk;
    const Finished run = RunScenario(work.program, site.yard(), script, "");
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.output;
    return {{Data(site.yard()), Data(site.ledger()), WriteCallsIn(run.output)}, Boxes(run.output).size()};
}

// A fresh site whose yard is taken away as `absence` says, and the program started on it with the
// write fault given, fed its walk.
class Fed {
public:
    Fed(const Yards& yards, const Absence& absence, const Work& work, const std::string& walk, const std::string& fault)
        : site(yards.Fresh("fed")), yard(site, absence) {
        started_ = screen.Start(work.program, yard.Folder(), site.root + "screen.out", fault);
        if (started_) screen.Type(walk);
        started_ = started_ && screen.process.ReadsItsInput();
    }
    // Whether the program took its walk and waits for its next line.
    bool started() const { return started_; }
    // Once the program stands at its armed stop, the yard is taken away and the program let go on.
    bool TakeAwayAtTheStop() {
        if (!screen.process.Stops()) return false;
        yard.TakeAway();
        screen.process.Continue();
        return true;
    }

    const Site site;
    YardAway yard;
    testing::FedScreen screen;

private:
    bool started_ = false;
};

void ExpectNotToldAsADiskError(const std::string& shown) {
    for (const char* words : kNotTold) EXPECT_EQ(shown.find(words), std::string::npos) << words << "\n" << shown;
}

// A commit failed with its folder gone. The share's calls fail from a data write or sync of the
// commit on; here the one call fails, so that every file is put back, and the folder is taken
// while the program stands at the call before it.
struct CommitRow {
    Work work;
    const char* press;  // the script's line that saves (its last such line)
    const char* focus;  // where the focus stays when the save is refused
    const char* again;  // what the box says to press again
    const char* redo;   // the lines that save again once the folder is back ("": the press itself)
    int error;          // what the failing call gives
    // A script that stops after the save's first step, which is whole on its own, and the file
    // that step writes (the customer payment's export header, which a refused save keeps).
    const char* first_step = nullptr;
    const char* first_step_writes = nullptr;
};

TEST_F(FolderGoneTold, ACommitThatFailsWithTheFolderGoneIsToldAsTheFolderGoneAndTheSamePressSavesOnceItIsBack) {
    const CommitRow rows[] = {
        {kTicketSave, "click cmdSave", "cmdSave", "save again", "", EIO},
        {kVendorSave, "click cmdSave", "cmdSave", "save again", "", ENOTCONN},
        {kVendorDeletion, "click cmdSdel", "frmDlvnd.cmdSdel", "delete again", "", ESTALE},
        {kPayment, "click cmdOk", "cmdOk", "save again", "", EIO},
        {kCustomerPayment, "click SSCommand2", "PaymentMenuA2.SSCommand2", "save again", "", ENOTCONN,
         kCustomerPayment.first_step, "QARPAYMT.IIF"},
        // Refused, the close's screen offers its Ok again, and the question after it.
        {kClose, "key Enter", "SSCommand5", "run it again", "click SSCommand5\ntype Text2 YES\nkey Enter", ESTALE},
    };
    for (const CommitRow& row : rows) {
        SCOPED_TRACE(row.work.script);
        const Walked clean = Walk(*yards_, row.work, testing::ReadBytes(ScriptOf(row.work)));
        // The commit point's write call, P: P-1 is the last data sync before it, P-2 a write or
        // sync of the data before that, the unit's journal written.
        const int64_t point = CommitPoint(*yards_, row.work, clean.clean.write_calls);
        ASSERT_GT(point, 2);
        const std::string fault =
            std::to_string(point - 2) + ":stop," + std::to_string(point - 1) + ":fail:" + std::to_string(row.error);
        const Split split = SplitAt(row.work, row.press);
        FolderState first_step;
        if (row.first_step) {
            const Work step(row.work.program, row.first_step);
            first_step = Walk(*yards_, step, testing::ReadBytes(ScriptOf(step))).clean.yard;
        }

        for (const Absence& absence : kAbsences) {
            SCOPED_TRACE(absence.name);
            Fed fed(*yards_, absence, row.work, split.walk, fault);
            ASSERT_TRUE(fed.started()) << fed.screen.Output();
            const Site& site = fed.site;
            YardAway& yard = fed.yard;
            testing::FedScreen& screen = fed.screen;
            FolderState before = WithoutJournals(Data(site.yard()));
            if (row.first_step) before[row.first_step_writes] = first_step.at(row.first_step_writes);
            const FolderState ledger_before = WithoutJournals(Data(site.ledger()));

            screen.Type(std::string(row.press) + "\n");
            ASSERT_TRUE(fed.TakeAwayAtTheStop()) << screen.Output();
            // The folder's box; the screen as it was, the focus where the press left it.
            screen.Type(std::string("expect-msg \"DATA FOLDER NOT FOUND\"\nexpect-focus ") + row.focus + "\n");
            ASSERT_TRUE(screen.process.ReadsItsInput()) << screen.Output();
            yard.ExpectNothingMadeAtThePath();
            EXPECT_STATE(WithoutJournals(Data(yard.Data())), before);
            EXPECT_STATE(WithoutJournals(Data(site.ledger())), ledger_before);

            yard.PutBack();
            screen.Type((*row.redo ? std::string(row.redo) : std::string(row.press)) + "\n" + split.rest);
            int status = 0;
            const std::string shown = screen.Finish(status);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
            // That box alone besides those of a clean run.
            EXPECT_EQ(Boxes(shown).size(), clean.boxes + 1) << shown;
            EXPECT_NE(shown.find("Err....The data folder " + yard.Folder() + absence.told), std::string::npos) << shown;
            EXPECT_NE(shown.find(std::string("Nothing was written....") + absence.todo + ", then " + row.again +
                                 ": what was typed stays on the screen !!"),
                      std::string::npos)
                << shown;
            ExpectNotToldAsADiskError(shown);
            // Saved once, as by a run the folder never left.
            EXPECT_STATE(Data(site.yard()), clean.clean.yard);
            EXPECT_STATE(Data(site.ledger()), clean.clean.ledger);
        }
    }
}

// A save stopped in its writes while the yard is taken from its path, then let go on: the program
// holds the yard it started in, so the save's journal, its writes and the removal of anything its
// holds made all land there. The work is saved whole as a run the folder never left saves it, no
// file is left behind, nothing is made at the path, and what the clerk is told is true: the ticket
// screen's read after the save, which meets the folder gone, says that the ticket was saved; the
// customer payment, posted, says nothing of a folder or a disk.
struct LetGoOnRow {
    Work work;
    const char* press;   // the script's line that saves (its last such line)
    bool at_first_write; // stopped at the save's first write call (else at its commit point's)
    const char* after;   // what the screen shows after it ("": the rest of the script)
    const char* told;    // the box that tells it, before what to do ("": none)
    const char* to_do;   // what the box says to press once the folder is back
};

TEST_F(FolderGoneTold, ASaveStoppedInItsWritesWhileItsFolderIsTakenIsSavedWholeInItsYardAndToldTruly) {
    const LetGoOnRow rows[] = {
        // The ticket's number does not stay to be saved again.
        {kTicketSave, "click cmdSave", true,
         "expect-msg \"DATA FOLDER NOT FOUND\"\nexpect txtNum \"\"\nexpect txtCnt \"\"\nexpect-focus txtNum\n",
         "Err....Ticket 1151 was saved, but the data folder ", "enter the next ticket"},
        {kCustomerPayment, "click SSCommand2", false, "", "", ""},
    };
    for (const LetGoOnRow& row : rows) {
        SCOPED_TRACE(row.work.script);
        const Split split = SplitAt(row.work, row.press);
        const Walked clean = Walk(*yards_, row.work, testing::ReadBytes(ScriptOf(row.work)));
        const Walked walked = Walk(*yards_, row.work, split.walk);
        const int64_t stop = row.at_first_write ? walked.clean.write_calls + 1
                                                : CommitPoint(*yards_, row.work, clean.clean.write_calls);
        ASSERT_GT(stop, 0);
        for (const Absence& absence : kAbsences) {
            SCOPED_TRACE(absence.name);
            Fed fed(*yards_, absence, row.work, split.walk, std::to_string(stop) + ":stop");
            ASSERT_TRUE(fed.started()) << fed.screen.Output();
            const Site& site = fed.site;
            const YardAway& yard = fed.yard;
            testing::FedScreen& screen = fed.screen;
            screen.Type(std::string(row.press) + "\n");
            ASSERT_TRUE(fed.TakeAwayAtTheStop()) << screen.Output();
            screen.Type(*row.after ? std::string(row.after) : split.rest);
            int status = 0;
            const std::string shown = screen.Finish(status);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
            if (*row.told) {
                EXPECT_EQ(Boxes(shown).size(), walked.boxes + 1) << shown;
                EXPECT_NE(shown.find(row.told + yard.Folder() + absence.told), std::string::npos) << shown;
                EXPECT_NE(shown.find(std::string("Nothing was read from it after the save. ") + absence.todo +
                                     ", then " + row.to_do + " !!"),
                          std::string::npos)
                    << shown;
            } else {
                EXPECT_EQ(Boxes(shown).size(), clean.boxes) << shown;
            }
            ExpectNotToldAsADiskError(shown);
            yard.ExpectNothingMadeAtThePath();
            EXPECT_STATE(Data(yard.Data()), clean.clean.yard);
            EXPECT_STATE(Data(site.ledger()), clean.clean.ledger);
        }
    }
}

// The customer payment stopped at its commit point while its yard is removed, then let go on: the
// payments commit in the folder the program holds, but the register's file cannot be made there
// any more (nothing can be made in a removed folder). The clerk is told that the payments are
// posted and that their register could not be made because the data folder is not at its path,
// naming it; never a file that is not there, never an error that ends the program.
TEST_F(FolderGoneTold, APaymentWhoseFolderIsRemovedAtItsCommitSaysItIsPostedAndWhyItsRegisterIsNot) {
    const Work work = kCustomerPayment;
    const Split split = SplitAt(work, "click SSCommand2");
    const Walked clean = Walk(*yards_, work, testing::ReadBytes(ScriptOf(work)));
    const int64_t point = CommitPoint(*yards_, work, clean.clean.write_calls);
    ASSERT_GT(point, 0);
    const Site site = yards_->Fresh("removed");
    testing::FedScreen screen;
    ASSERT_TRUE(screen.Start(work.program, site.yard(), site.root + "screen.out", std::to_string(point) + ":stop"));
    screen.Type(split.walk);
    ASSERT_TRUE(screen.process.ReadsItsInput()) << screen.Output();
    screen.Type("click SSCommand2\n");
    ASSERT_TRUE(screen.process.Stops()) << screen.Output();
    std::filesystem::remove_all(site.yard());
    screen.process.Continue();
    // Posted: the form goes back to the account, for the next payment.
    screen.Type("expect-focus Text1\nclick SSCommand3\nexpect-ended\n");
    int status = 0;
    const std::string shown = screen.Finish(status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
    EXPECT_NE(shown.find("The payments are posted. Their register could not be made: the data folder " + site.yard() +
                         " this program was started in is not there"),
              std::string::npos)
        << shown;
    // Its Exit, which would add the register's grand total, says the same of the folder.
    EXPECT_NE(shown.find("Err....The data folder " + site.yard() + " this program was started in is not there: a share "
                         "no longer mounted, or a folder moved, renamed or removed....The register's grand total was not "
                         "printed !!"),
              std::string::npos)
        << shown;
    for (const char* untrue : {"ACCPLIST.RPT", "File not found"})
        EXPECT_EQ(shown.find(untrue), std::string::npos) << untrue;
    ExpectNotToldAsADiskError(shown);
    EXPECT_FALSE(std::filesystem::exists(site.yard())) << "the program made its folder again";
}

// A press met by the folder gone, told in one box under its own title, whatever the press sets off
// after it. The folder is taken before the press, or at the press's first write call.
struct PressRow {
    const char* name;
    Work work;
    const char* walk_ends;  // the script's line the walk ends with (its first such line)
    bool at_first_write;    // taken at the press's first write call, not before the press
    const char* press;      // the press's lines (the folder taken at the first)
    const char* focus;      // where the focus is after them
    const char* kept;       // a check that what was typed stays ("" for none)
    const char* again;      // once the folder is back: the press again, and what shows it went through
    bool whole;             // `again` ends the work: the folders as after a clean run
};

TEST_F(FolderGoneTold, APressIsToldOnceUnderTheFoldersTitle) {
    const PressRow rows[] = {
        // The ticket look-up's refusal gives the focus back to the ticket field, whose entry lists
        // the open tickets: one box for the Enter.
        {"the payment's ticket look-up", kPayment, "expect txtTck 1001", false, "key Enter", "txtTck",
         "expect txtTck 1001", "key Enter\nexpect txtDtck \" 2549.45\"\n", false},
        // The commodity check's refusal gives the focus back to the commodity field, whose entry
        // checks the contract, whose refusal gives it back to the contract field.
        {"the ticket's commodity check", kTicketSave, "expect txtComm CORN", false, "key Enter", "txtCnt",
         "expect txtComm CORN", "key Enter\nkey Enter\nexpect-focus txtVend\nexpect txtCinv CORN\n", false},
        // The close's YES: refused under the folder's title, its Ok offered again.
        {"the close's YES", kClose, "type Text2 YES", false, "key Enter", "SSCommand5", "",
         "click SSCommand5\ntype Text2 YES\nkey Enter\nexpect-ended\n", true},
        // The close's Ok taken as it begins to write the report's settings: the Ok found the folder
        // there before it wrote them, into the yard it holds; its YES tells the folder gone.
        {"the close's Ok at its first write", kClose, "click Option2", true,
         "click SSCommand5\ntype Text2 YES\nkey Enter", "SSCommand5", "",
         "click SSCommand5\ntype Text2 YES\nkey Enter\nexpect-ended\n", true},
    };
    for (const PressRow& row : rows) {
        SCOPED_TRACE(row.name);
        const Clean clean = CleanRun(*yards_, row.work);
        const std::string script = testing::ReadBytes(ScriptOf(row.work));
        const size_t ends = script.find("\n" + std::string(row.walk_ends) + "\n");
        ASSERT_NE(ends, std::string::npos) << row.walk_ends;
        const std::string walk = script.substr(0, ends + std::string(row.walk_ends).size() + 2);
        const Walked walked = Walk(*yards_, row.work, walk);
        const std::string press = row.press;
        const size_t line_end = press.find('\n');
        const std::string fault = row.at_first_write ? std::to_string(walked.clean.write_calls + 1) + ":stop" : "";

        for (const Absence& absence : kAbsences) {
            SCOPED_TRACE(absence.name);
            Fed fed(*yards_, absence, row.work, walk, fault);
            ASSERT_TRUE(fed.started()) << fed.screen.Output();
            const Site& site = fed.site;
            YardAway& yard = fed.yard;
            testing::FedScreen& screen = fed.screen;
            if (row.at_first_write) {
                screen.Type(press.substr(0, line_end + 1));
                ASSERT_TRUE(fed.TakeAwayAtTheStop()) << screen.Output();
                screen.Type(press.substr(line_end + 1) + "\n");
            } else {
                yard.TakeAway();
                screen.Type(press + "\n");
            }
            screen.Type("expect-msg \"DATA FOLDER NOT FOUND\"\nexpect-focus " + std::string(row.focus) + "\n" +
                        row.kept + "\n");
            ASSERT_TRUE(screen.process.ReadsItsInput()) << screen.Output();
            yard.ExpectNothingMadeAtThePath();

            yard.PutBack();
            screen.Type(row.again);
            int status = 0;
            const std::string shown = screen.Finish(status);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
            // The walk's boxes and that one, under the folder's title; nothing more once it is back.
            const std::vector<std::string> titles = Boxes(shown);
            ASSERT_EQ(titles.size(), walked.boxes + 1) << shown;
            EXPECT_EQ(titles.back(), "DATA FOLDER NOT FOUND") << shown;
            EXPECT_NE(shown.find("Err....The data folder " + yard.Folder() + absence.told), std::string::npos) << shown;
            ExpectNotToldAsADiskError(shown);
            if (row.whole) {
                EXPECT_STATE(Data(site.yard()), clean.yard);
                EXPECT_STATE(Data(site.ledger()), clean.ledger);
            }
        }
    }
}

}  // namespace
}  // namespace corvane::faults
