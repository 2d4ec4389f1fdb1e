// The ledger folder's part of the work of the programs that post to it, where the yard's
// LEDGRPOS.DAT names a ledger folder of its own by an absolute path: a copy of the data folder
// taken while a payment or a close commits and started elsewhere; two data folders whose
// settings name one ledger folder; a LEDGRPOS.DAT changed after a kill. The programs are the real
// ones, driven by the scenario runner in a child process that is stopped or killed at one of its
// write calls in the middle of its commit.
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "faults/ledger_site.h"
#include "support/fed_screen.h"
#include "support/folder_bytes.h"

namespace corvane::faults {
namespace {

namespace fs = std::filesystem;

const char kBackup[] = "the backup";

using LedgerFolderOfItsOwn = OnYards;

// A nightly backup or a copy made to look something up, taken while the work commits, is
// started elsewhere later: its start undoes its own copy of the data folder and leaves the live
// ledger folder, which it does not hold, and the live data folder as the finished work left
// them.
TEST_F(LedgerFolderOfItsOwn, ACopyTakenDuringTheCommitLeavesTheLiveFoldersAlone) {
    ASSERT_EQ(yards_->error(), "");
    const FolderState before = Data(yards_->Named("before").yard());
    for (const Work& work : {kPayment, kClose}) {
        SCOPED_TRACE(work.program);
        const Clean clean = CleanRun(*yards_, work);
        ASSERT_GT(clean.write_calls, 0);
        const int64_t n = CommitPoint(*yards_, work, clean.write_calls);
        ASSERT_GT(n, 0) << "no write call finds the commit under way";

        const Site live = yards_->Fresh("live");
        const Site copy = yards_->Named(kBackup);
        const Finished run = RunScenario(work.program, live.yard(), ScriptOf(work), std::to_string(n) + ":stop", [&] {
            std::error_code ec;
            fs::remove_all(copy.root, ec);
            fs::create_directories(copy.root);
            fs::copy(live.yard(), copy.yard(), fs::copy_options::recursive);
        });
        ASSERT_TRUE(run.stopped);
        ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.output;
        EXPECT_STATE(Data(live.yard()), clean.yard);
        EXPECT_STATE(Data(live.ledger()), clean.ledger);

        // The copy, started: its settings still name the live ledger folder.
        const Finished started = RunScenario(work.program, copy.yard(), yards_->Bare(), "");
        EXPECT_NE(started.output.find("WORK UNDONE"), std::string::npos) << started.output;
        EXPECT_STATE(Data(live.yard()), clean.yard);
        EXPECT_STATE(Data(live.ledger()), clean.ledger);
        // The copy as it was before the work, but for what the script saved by a write of its
        // own before the work (the report's default printer).
        EXPECT_STATE(Data(copy.yard()), YardBefore(*yards_, clean));
    }
}

// Killed at any write call of the work, then started again: the data folder and the ledger
// folder beside it hold together the state before or one whole run, never one without the
// other. The payment at every write call; the close, far longer, at a spread of them.
TEST_F(LedgerFolderOfItsOwn, AKillAtAnyWriteCallLeavesBothFoldersBeforeOrAfterTogether) {
    ASSERT_EQ(yards_->error(), "");
    const FolderState before = Data(yards_->Named("before").yard());
    const FolderState ledger_before = Data(yards_->Named("before").ledger());
    for (auto [work, points] : {std::pair{kPayment, 0}, std::pair{kClose, 12}}) {
        SCOPED_TRACE(work.program);
#ifdef CORVANE_FAULT_SPREAD_LIMIT
        // The sanitizer build runs every program many times slower: a few points only.
        points = CORVANE_FAULT_SPREAD_LIMIT;
#endif
        const Clean clean = CleanRun(*yards_, work);
        ASSERT_GT(clean.write_calls, 0);
        const FolderState yard_before = YardBefore(*yards_, clean);
        const int64_t step = points == 0 ? 1 : std::max<int64_t>(1, clean.write_calls / points);
        for (int64_t n = 1; n <= clean.write_calls; n += step) {
            SCOPED_TRACE("write call " + std::to_string(n));
            const Site site = yards_->Fresh("killed");
            const Finished killed = RunScenario(work.program, site.yard(), ScriptOf(work), std::to_string(n) + ":kill");
            ASSERT_TRUE(WIFSIGNALED(killed.status)) << killed.output;
            RunScenario(work.program, site.yard(), yards_->Bare(), "");
            const FolderState yard = Data(site.yard()), ledger = Data(site.ledger());
            const bool was_before = (yard == before || yard == yard_before) && ledger == ledger_before;
            const bool was_after = yard == clean.yard && ledger == clean.ledger;
            EXPECT_TRUE(was_before || was_after)
                << "the data folder against the state before: " << Differences(yard, yard_before)
                << "\nagainst one run: " << Differences(yard, clean.yard)
                << "\nthe ledger folder against the state before: " << Differences(ledger, ledger_before)
                << "\nagainst one run: " << Differences(ledger, clean.ledger);
        }
    }
}

// Two yards whose settings name one ledger folder: a payment of the first killed in its commit,
// then a payment of the second, then the first started again. The second's payment meets the
// first's ledger part and undoes it before it writes; the first's start undoes the rest. The
// ledger holds the second's payment once, and nothing of the first's.
TEST_F(LedgerFolderOfItsOwn, TwoYardsOnOneLedgerFolderLoseNothingEitherWasToldSaved) {
    ASSERT_EQ(yards_->error(), "");
    const FolderState before = Data(yards_->Named("before").yard());
    const Clean clean = CleanRun(*yards_, kPayment);
    const int64_t n = CommitPoint(*yards_, kPayment, clean.write_calls, true);
    ASSERT_GT(n, 0);

    const Site first = yards_->Fresh("first");
    const Site second = yards_->Fresh("second", "first");
    const Finished killed = RunScenario(kPayment.program, first.yard(), ScriptOf(kPayment), std::to_string(n) + ":kill");
    ASSERT_TRUE(WIFSIGNALED(killed.status)) << killed.output;

    const Finished paid = RunScenario(kPayment.program, second.yard(), ScriptOf(kPayment), "");
    ASSERT_TRUE(WIFEXITED(paid.status) && WEXITSTATUS(paid.status) == 0) << paid.output;
    EXPECT_STATE(Data(second.yard()), clean.yard);
    // The first's ledger part stays, undone, for the first's start to remove.
    EXPECT_STATE(WithoutJournals(Data(first.ledger())), clean.ledger) << "the second's payment, once";

    const Finished started = RunScenario(kPayment.program, first.yard(), yards_->Bare(), "");
    EXPECT_NE(started.output.find("WORK UNDONE"), std::string::npos) << started.output;
    EXPECT_EQ(started.output.find("WORK UNDONE IN PART"), std::string::npos) << started.output;
    EXPECT_STATE(Data(first.yard()), before);
    EXPECT_STATE(Data(first.ledger()), clean.ledger);
    EXPECT_STATE(Data(second.yard()), clean.yard);
}

// A payment killed in its commit, then the yard's settings changed to name another ledger folder
// before a program starts again: the ledger part is undone in the folder it was written in, and
// the payment entered again goes to the new one, once.
TEST_F(LedgerFolderOfItsOwn, ALedgerFolderSettingChangedAfterAKillUndoesTheFolderWritten) {
    ASSERT_EQ(yards_->error(), "");
    const FolderState before = Data(yards_->Named("before").yard());
    const FolderState ledger_before = Data(yards_->Named("before").ledger());
    const Clean clean = CleanRun(*yards_, kPayment);
    const int64_t n = CommitPoint(*yards_, kPayment, clean.write_calls, true);
    ASSERT_GT(n, 0);

    const Site site = yards_->Fresh("moved");
    const Finished killed = RunScenario(kPayment.program, site.yard(), ScriptOf(kPayment), std::to_string(n) + ":kill");
    ASSERT_TRUE(WIFSIGNALED(killed.status)) << killed.output;
    const std::string other = site.root + "gl2/";
    fs::copy(yards_->Named("before").ledger(), other, fs::copy_options::recursive);
    WriteLedgerSetting(site.yard(), other);

    const Finished started = RunScenario(kPayment.program, site.yard(), yards_->Bare(), "");
    EXPECT_NE(started.output.find("WORK UNDONE"), std::string::npos) << started.output;
    EXPECT_EQ(started.output.find("WORK UNDONE IN PART"), std::string::npos) << started.output;
    EXPECT_STATE(Data(site.yard()), before);
    EXPECT_STATE(Data(site.ledger()), ledger_before) << "the folder the payment wrote, as it was";
    EXPECT_STATE(Data(other), ledger_before);

    const Finished again = RunScenario(kPayment.program, site.yard(), ScriptOf(kPayment), "");
    ASSERT_TRUE(WIFEXITED(again.status) && WEXITSTATUS(again.status) == 0) << again.output;
    EXPECT_STATE(Data(site.yard()), clean.yard);
    EXPECT_STATE(Data(other), clean.ledger);
    EXPECT_STATE(Data(site.ledger()), ledger_before);
}

// The two ways the ledger folder LEDGRPOS.DAT names is not there: nothing at its path (the folder
// moved or renamed), and an empty folder at its path (the mount point of a share not mounted).
struct Absence {
    const char* name;
    bool mount_point;
    const char* told;  // what the clerk is told of the folder, after its path
};
const Absence kAbsences[] = {
    {"nothing at the path", false, " that LEDGRPOS.DAT names is not there: a network folder that is not mounted"},
    {"an empty mount point", true,
     " that LEDGRPOS.DAT names is not there (the folder at that path holds none of the ledger's files): a network "
     "folder that is not mounted"},
};

// The site's ledger folder taken away to `share`, as `absence` leaves its path.
void TakeAway(const Site& site, const std::string& share, const Absence& absence) {
    fs::rename(site.ledger(), share);
    if (absence.mount_point) fs::create_directory(site.ledger());
}

// Nothing was made at the ledger folder's path: nothing is there, or the mount point is empty.
void ExpectNothingMadeAtThePath(const Site& site, const Absence& absence) {
    if (absence.mount_point)
        EXPECT_TRUE(fs::is_directory(site.ledger()) && fs::is_empty(site.ledger()));
    else
        EXPECT_FALSE(fs::exists(site.ledger()));
}

// The share mounted again: the folder back at its path.
void PutBack(const Site& site, const std::string& share, const Absence& absence) {
    if (absence.mount_point) fs::remove(site.ledger());
    fs::rename(share, site.ledger());
}

// The ledger folder LEDGRPOS.DAT names is not there (its share not mounted, or the folder moved
// or renamed) and no work waits: the period close tells the clerk so in its own message under the
// folder's title, naming the folder, with the path error (76), and writes nothing in either folder,
// nor anything at that path. The folder back, the same close goes through once.
TEST_F(LedgerFolderOfItsOwn, ALedgerFolderThatIsNotThereIsToldAndNothingIsWritten) {
    ASSERT_EQ(yards_->error(), "");
    const FolderState ledger_before = Data(yards_->Named("before").ledger());
    // The Quicken edition's close (its older lines) takes the same road through the close's run.
    const Work work = kClose;
    const Clean clean = CleanRun(*yards_, work);
    for (const Absence& absence : kAbsences) {
        SCOPED_TRACE(absence.name);
        const Site site = yards_->Fresh("not-there");
        const FolderState yard_before = Data(site.yard());
        const std::string share = site.root + "share/";
        TakeAway(site, share, absence);

        const Finished run = RunScenario(work.program, site.yard(), ScriptOf(work), "");
        EXPECT_EQ(Shown(Boxes(run.output)), "LEDGER FOLDER NOT FOUND") << run.output;
        EXPECT_NE(run.output.find("he ledger folder " + site.ledger() + absence.told), std::string::npos)
            << run.output;
        EXPECT_NE(
            run.output.find("(run-time error 76: Path not found). Nothing was written and the period is still open."),
            std::string::npos)
            << run.output;
        ExpectNothingMadeAtThePath(site, absence);
        // But for what the script saved by a write of its own before the work (the report's printer).
        FolderState expected = yard_before;
        if (clean.yard.count("WRPTDFLT.DAT")) expected["WRPTDFLT.DAT"] = clean.yard.at("WRPTDFLT.DAT");
        EXPECT_STATE(WithoutJournals(Data(site.yard())), expected);
        EXPECT_STATE(Data(share), ledger_before);

        PutBack(site, share, absence);
        const Finished again = RunScenario(work.program, site.yard(), ScriptOf(work), "");
        EXPECT_TRUE(WIFEXITED(again.status) && WEXITSTATUS(again.status) == 0) << again.output;
        EXPECT_STATE(Data(site.yard()), clean.yard);
        EXPECT_STATE(Data(site.ledger()), clean.ledger);
    }
}

// The payment's Ok and the ticket's Save meet the same folder not there: the clerk is told so in
// a box of their own, naming the folder, and nothing is written in either folder, nor anything at
// that path; the screen stays as it was, with everything typed. The folder mounted again, the
// same Ok or Save, pressed again without typing anything again, saves the work once. Each is the
// real program fed its demo walk a line at a time, the folder put back while it waits for its
// next line.
TEST_F(LedgerFolderOfItsOwn, AWorkRefusedForItsLedgerFolderIsSavedByTheNextPressOnceItIsBack) {
    ASSERT_EQ(yards_->error(), "");
    struct Row {
        Work work;
        std::function<void(const Site&)> prepare;
        const char* press;   // the script's line that saves
        const char* button;  // the button it presses
    };
    const Row rows[] = {
        {kPayment, nullptr, "click cmdOk", "cmdOk"},
        {kTicketSave, PostTickets, "click cmdSave", "cmdSave"},
    };
    const FolderState ledger_before = Data(yards_->Named("before").ledger());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.work.program);
        const Clean clean = CleanRun(*yards_, row.work, row.prepare);
        // The walk up to the press, and what follows it.
        const std::string script = testing::ReadBytes(ScriptOf(row.work));
        const size_t press = script.find(std::string("\n") + row.press + "\n");
        ASSERT_NE(press, std::string::npos) << script;
        const std::string walk = script.substr(0, press + 1);
        const std::string rest = script.substr(press + 1);

        for (const Absence& absence : kAbsences) {
            SCOPED_TRACE(absence.name);
            const Site site = yards_->Fresh("not-there");
            if (row.prepare) row.prepare(site);
            const FolderState yard_before = Data(site.yard());
            const std::string share = site.root + "share/";
            TakeAway(site, share, absence);

            testing::FedScreen screen;
            ASSERT_TRUE(screen.Start(row.work.program, site.yard(), site.root + "screen.out"));
            // Told at the press, and the screen as it was: the focus on the button pressed.
            screen.Type(walk + "answer OK\n" + row.press + "\nexpect-msg \"LEDGER FOLDER NOT FOUND\"\nexpect-focus " +
                        row.button + "\n");
            ASSERT_TRUE(screen.process.ReadsItsInput()) << screen.Output();
            ExpectNothingMadeAtThePath(site, absence);
            // But for what the script saved by a write of its own before the work (the screen's options).
            FolderState expected = yard_before;
            if (clean.yard.count("WRPTDFLT.DAT")) expected["WRPTDFLT.DAT"] = clean.yard.at("WRPTDFLT.DAT");
            EXPECT_STATE(WithoutJournals(Data(site.yard())), WithoutJournals(expected));
            EXPECT_STATE(Data(share), ledger_before);

            PutBack(site, share, absence);
            screen.Type(rest);
            int status = 0;
            const std::string shown = screen.Finish(status);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
            EXPECT_EQ(Shown(Boxes(shown)), "LEDGER FOLDER NOT FOUND") << shown;
            EXPECT_NE(shown.find("he ledger folder " + site.ledger() + absence.told), std::string::npos) << shown;
            EXPECT_STATE(Data(site.yard()), clean.yard);
            EXPECT_STATE(Data(site.ledger()), clean.ledger);
        }
    }
}

// A new ledger folder, as the general ledger sets one up: its chart (MAINACCT.DAT, ENTMASTR.DAT)
// and its check layout, no journal yet. It is the ledger folder: the first payment and the first
// posted ticket there make its journal files and post, told nothing of the folder.
TEST_F(LedgerFolderOfItsOwn, ANewLedgerFolderHoldingItsChartAloneGetsItsFirstPosting) {
    ASSERT_EQ(yards_->error(), "");
    const std::set<std::string> kept = {"MAINACCT.DAT", "ENTMASTR.DAT", "CHECKFMT.DAT", "PRINTER.DAT"};
    const std::pair<Work, std::function<void(const Site&)>> works[] = {{kPayment, nullptr},
                                                                        {kTicketSave, PostTickets}};
    for (const auto& [work, prepare] : works) {
        SCOPED_TRACE(work.program);
        const Site site = yards_->Fresh("new-ledger");
        if (prepare) prepare(site);
        for (const auto& entry : fs::directory_iterator(site.ledger()))
            if (!kept.count(entry.path().filename().string())) fs::remove(entry.path());

        const Finished run = RunScenario(work.program, site.yard(), ScriptOf(work), "");
        EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.output;
        EXPECT_EQ(run.output.find("LEDGER FOLDER NOT FOUND"), std::string::npos) << run.output;
        const std::string journal = site.ledger() + "GENJRNL.DAT";
        EXPECT_TRUE(fs::exists(journal) && fs::file_size(journal) > 0) << "no posting in the new ledger folder";
    }
}

}  // namespace
}  // namespace corvane::faults
