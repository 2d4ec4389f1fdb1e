// What the start that undoes a unit tells the clerk to do again, by what the unit is: a period
// close is run again; a ticket, a vendor, a payment entered again; units of both kinds told in one
// message, both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files/journal_recovery.h"

namespace corvane {
namespace {

constexpr const char* kClose = "the period close (new period 04-01-11 to 04-30-11)";

// A unit undone whole in this data folder.
JournalOutcome Undone(const std::string& what, uint64_t identity) {
    JournalOutcome o;
    o.what = what;
    o.identity = {identity, 1};
    o.restored = {"DATEMAST.DAT"};
    return o;
}

// A part undone alone in the ledger folder, whose unit's journal in another data folder was gone
// before it was written whole: nothing of it is on file, and it is done again there.
JournalOutcome UndoneForAnotherDataFolder(const std::string& what) {
    JournalOutcome o = Undone(what, 9);
    o.data_folder = "/yards/north/";
    o.ledger_folder = "/yards/LEDGER/";
    o.unit_journal_gone = true;
    return o;
}

TEST(AgainWords, TheStartThatUndoesAUnitSaysToRunACloseAgainAndToEnterTheRestAgain) {
    struct Case {
        const char* what;
        std::vector<JournalOutcome> outcomes;
        const char* says;
    };
    const Case cases[] = {
        {"a ticket", {Undone("ticket 5001", 1)}, "nothing of it is on file....Enter it again !!"},
        {"a payment", {Undone("the payment of voucher DEMO-1", 1)}, "....Enter it again !!"},
        {"the period close", {Undone(kClose, 1)}, "nothing of it is on file....Run it again !!"},
        {"a ticket and the period close", {Undone("ticket 5001", 1), Undone(kClose, 2)},
         "writing ticket 5001 and the period close (new period 04-01-11 to 04-30-11): what it had begun to write "
         "was undone, and nothing of it is on file....Enter or run it again !!"},
        {"two tickets", {Undone("ticket 5001", 1), Undone("ticket 5002", 2)}, "....Enter it again !!"},
        {"the period close of another data folder", {UndoneForAnotherDataFolder(kClose)},
         "It is to be run again there, not here !!"},
        {"a ticket of another data folder", {UndoneForAnotherDataFolder("ticket 5001")},
         "It is to be entered again there, not here !!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recovery r;
        r.journals = c.outcomes;
        const auto messages = RecoveryMessages(r);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].first, "WORK UNDONE");
        EXPECT_NE(messages[0].second.find(c.says), std::string::npos) << messages[0].second;
    }
}

}  // namespace
}  // namespace corvane
