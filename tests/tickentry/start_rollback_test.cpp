// A program started after another stopped in the middle of a save's commit: the start undoes
// what the stopped save had begun to write, before the screen loads, and says so in one
// message. The stopped save is a unit of work killed at its first data write; the start is the
// real ticket program run by the scenario runner.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/ledger/journal_posting.h"
#include "common/ledger/ledger_batch.h"
#include "common/records/unit_of_work.h"
#include "platform/files/journal.h"
#include "platform/files/journal_files/journal_file.h"
#include "support/undone_work.h"
#include "platform/files/write_faults.h"
#include "support/folder_bytes.h"
#include "tickentry_fixture.h"

extern char** environ;

namespace corvane::testing {
namespace {

bool JournalLeft(const std::string& folder) {
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (IsJournalName(e.path().filename().string()) && JournalHoldsAUnit(e.path().string())) return true;
    return false;
}

// The save's writes, killed at write call n.
void KilledSave(const std::string& folder, int64_t n) {
    const pid_t child = ::fork();
    if (child == 0) {
        ArmWriteFault(n, WriteFaultAction::Kill);
        UnitOfWork unit;
        unit.HoldAll({{DataFile(folder, "TICKET.DAT"), 164}, {DataFile(folder, "CONTRACT.DAT"), 16}});
        unit.Describe("ticket 5001");
        unit.File(DataFile(folder, "TICKET.DAT")).Put(1, std::string(164, 'T'));
        unit.File(DataFile(folder, "CONTRACT.DAT")).Put(1, std::string(16, 'C'));
        unit.Commit();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
}

// A posting on its own (no save around it): its unit holds only the ledger's files, so its
// journal is in the ledger folder. Killed at write call n.
void KilledPosting(const std::string& folder, int64_t n) {
    const pid_t child = ::fork();
    if (child == 0) {
        ArmWriteFault(n, WriteFaultAction::Kill);
        std::string batch;
        AddLedgerAmount(batch, "130000", "D", 1500);
        AddLedgerAmount(batch, "200000", "C", 1500);
        std::string name = "AGRI SUPPLY CO";
        double cash = 0;
        float line = 0;
        PostLedgerBatch(folder, batch, "A/P", "03-17-11", "", "1001", name, "CORN", cash, line);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
}

// The real ticket program started by the scenario runner; what it showed.
std::string StartTickEntry(const std::string& folder) {
    const std::string script = folder + "start.scn";
    std::ofstream(script) << "answer OK\n";
    const std::string output = folder + "start.out";
    const std::string tool = std::string(CORVANE_BINARY_DIR) + "/tools/scenario/scenario";
    const std::string command = "'" + tool + "' tickentry '" + folder + "' '" + script + "' > '" + output + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << ReadBytes(output);
    return ReadBytes(output);
}

TEST_F(TickEntryTest, AStartUndoesTheSaveAStoppedProgramLeftAndSaysSo) {
    BuildScenarioYard(yard);
    const std::string ticket = ReadBytes(DataFile(dir.path(), "TICKET.DAT"));
    const std::string contract = ReadBytes(DataFile(dir.path(), "CONTRACT.DAT"));
    // The first write call at which the killed save leaves a whole journal and its data write has
    // begun: the ticket record is on disk, the contract not yet.
    int64_t n = 1;
    for (; n < 20; ++n) {
        KilledSave(dir.path(), n);
        if (JournalLeft(dir.path()) && ReadBytes(DataFile(dir.path(), "TICKET.DAT")) != ticket) break;
        RollBackJournals(dir.path());
    }
    ASSERT_LT(n, 20);
    ASSERT_EQ(ReadBytes(DataFile(dir.path(), "CONTRACT.DAT")), contract);

    const std::string shown = StartTickEntry(dir.path());
    EXPECT_NE(shown.find("MSGBOX 48 \"WORK UNDONE\" \"Err....A program stopped while writing ticket 5001: what it "
                         "had begun to write was undone, and nothing of it is on file....Enter it again !!\" -> 1"),
              std::string::npos)
        << shown;
    EXPECT_EQ(ReadBytes(DataFile(dir.path(), "TICKET.DAT")), ticket);
    EXPECT_EQ(ReadBytes(DataFile(dir.path(), "CONTRACT.DAT")), contract);
    EXPECT_FALSE(JournalLeft(dir.path()));
}

// A posting stopped in its commit leaves its journal in the ledger folder, which the ticket
// program writes too: its start undoes it there, before the screen loads.
TEST_F(TickEntryTest, AStartUndoesAPostingAStoppedProgramLeftInTheLedgerFolder) {
    BuildScenarioYard(yard);
    LedgerSetup ledger;
    ledger.chart = {"130000", "140000", "200000", "220000", "510000"};
    yard.Ledger(ledger);
    const std::string journal_file = yard.ledger_folder() + "GENJRNL.DAT";
    const auto before = FolderBytes(yard.ledger_folder());
    // The first write call at which the killed posting leaves its commit's journal (before it,
    // only the note of the files its holds created, which names no file that was there)...
    const auto commit_journal_left = [&] {
        for (const auto& e : std::filesystem::directory_iterator(yard.ledger_folder()))
            if (IsJournalName(e.path().filename().string()) && JournalHoldsAUnit(e.path().string()) &&
                ReadBytes(e.path().string()).find("GENJRNL.DAT") != std::string::npos)
                return true;
        return false;
    };
    // ... and its data write has begun when the power went: part of the posting is on disk.
    int64_t n = 1;
    for (; n < 40; ++n) {
        KilledPosting(dir.path(), n);
        if (commit_journal_left() && ReadBytes(journal_file) != before.at(journal_file)) break;
        RollBackJournals(yard.ledger_folder());
    }
    ASSERT_LT(n, 40);
    EXPECT_FALSE(JournalLeft(dir.path()));

    const std::string shown = StartTickEntry(dir.path());
    EXPECT_NE(shown.find("MSGBOX 48 \"WORK UNDONE\" \"Err....A program stopped while writing a journal posting: "
                         "what it had begun to write was undone"),
              std::string::npos)
        << shown;
    EXPECT_FALSE(JournalLeft(yard.ledger_folder()));
    EXPECT_EQ(FolderBytes(yard.ledger_folder()), before);
}

}  // namespace
}  // namespace corvane::testing
