// A unit's journal and its part in the ledger folder, each judged by the other: a committed mark
// torn by a power loss, and a part whose unit's journal is gone, where the unit had not begun to
// write and where it had. The unit of these tests is a real one on the file layer, over a data
// folder and the ledger folder inside it that its LEDGRPOS.DAT names, stopped by a real kill.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files/journal_layout.h"
#include "platform/files/journal_yard.h"
#include "platform/files/temp_folder.h"
#include "platform/runtime/runtime_error.h"
#include "support/journal_bytes.h"

namespace corvane {
namespace {

using namespace testing;

// The unit's journal and its part in the ledger folder, as a start reads them.
struct BothJournals {
    ReadJournal unit, part;
};
BothJournals JournalsOf(const Yard& y) {
    const std::string unit = TheJournal(y.data), part = TheJournal(y.ledger);
    return {unit.empty() ? ReadJournal() : ReadJournalBytes(Read(y.data + unit)),
            part.empty() ? ReadJournal() : ReadJournalBytes(Read(y.ledger + part))};
}

// A yard whose `work` was killed at the first write call after which `found` holds of it; nullptr
// (and a failure) where none does.
std::unique_ptr<Yard> KilledWhere(const std::function<void(Yard&)>& work, const std::function<bool(const Yard&)>& found) {
    for (int64_t n = 1; n < 80; ++n) {
        auto y = std::make_unique<Yard>();
        if (!KilledAt(n, [&] { work(*y); })) break;
        if (found(*y)) return y;
    }
    ADD_FAILURE() << "no write call stops the work so";
    return nullptr;
}

std::vector<std::string> Texts(const Recovery& r) {
    std::vector<std::string> texts;
    for (const auto& [title, text] : RecoveryMessages(r)) texts.push_back(title + ": " + text);
    return texts;
}

// A power loss on a device that writes a sector in pieces keeps part of the committed mark's
// write: whatever mix of the two marks the first record holds, both folders end the same, as
// before the unit (the commit point was not reached whole, and nobody was told it was saved).
TEST(UnitAndPart, ATornCommittedMarkUndoesTheUnitWholeInBothFolders) {
    for (const char* torn : {"CVJDNL05", "CVJDOL05", "CVJRONE5", "CVJRNN05", "CVJRNLE5"}) {
        SCOPED_TRACE(torn);
        std::unique_ptr<Yard> y = KilledWhere([](Yard& yard) { Work(yard); }, [](const Yard& yard) {
            const BothJournals j = JournalsOf(yard);
            return j.unit.contents.committed && !j.part.contents.files.empty();
        });
        ASSERT_TRUE(y);
        const std::string unit = y->data + TheJournal(y->data);
        std::string bytes = Read(unit);
        ASSERT_EQ(bytes.substr(0, 8), "CVJDONE5");
        Write(unit, torn + bytes.substr(8));

        Recovery r = RecoverJournals(y->data);
        r.Add(RecoverJournals(y->ledger));
        EXPECT_SAME(Take(y->data), Before()) << "the data folder and the ledger folder inside it";
        EXPECT_TRUE(Journals(y->data).empty() && Journals(y->ledger).empty());
        EXPECT_EQ(Titles(r), "WORK UNDONE");
    }
}

// The unit's work without a file it creates: its journal holds nothing until its commit's record.
void Posting(Yard& y) { TwoFolderWork(y, "ticket 5007", "ALPHA.DAT", "GENJRNL.DAT"); }

// A part whose unit's journal is gone. Killed before the unit's journal held its record whole, the
// unit had not begun to write: nothing of it is on file, and the clerk is told so (to enter it
// again in its own data folder; in another, that it is to be entered again there). Its journal
// removed by other means after its writes began, its files in the data folder could not be
// checked, and the clerk is told to check it.
TEST(UnitAndPart, APartWhoseUnitsJournalIsGoneSaysWhetherAnythingOfItIsOnFile) {
    std::unique_ptr<Yard> y = KilledWhere(Posting, [](const Yard& yard) {
        const BothJournals j = JournalsOf(yard);
        return j.unit.kind == ReadJournal::Kind::Nothing && !j.part.contents.files.empty();
    });
    ASSERT_TRUE(y);
    TempFolder other;
    for (const bool own : {true, false}) {
        SCOPED_TRACE(own ? "a start in its data folder" : "a start in another data folder on the ledger folder");
        Yard copy;
        fs::copy(y->data, copy.data, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        Recovery r;
        if (own) r = RecoverJournals(copy.data);
        r.Add(RecoverJournals(copy.ledger, own ? copy.data : other.path()));
        EXPECT_SAME(Take(copy.data), Before());
        EXPECT_TRUE(Journals(copy.ledger).empty());
        const std::vector<std::string> texts = Texts(r);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].rfind("WORK UNDONE: ", 0), 0u) << texts[0];
        EXPECT_NE(texts[0].find("nothing of it is on file"), std::string::npos) << texts[0];
        EXPECT_NE(texts[0].find(own ? "Enter it again" : "entered again there, not here"), std::string::npos)
            << texts[0];
    }

    // Killed once its data writes had reached the ledger's file, its journal then removed by hand.
    std::unique_ptr<Yard> written = KilledWhere(Posting, [](const Yard& yard) {
        return Read(yard.ledger + "GENJRNL.DAT") != Before().at("LEDGER/GENJRNL.DAT") &&
               !JournalsOf(yard).unit.contents.committed;
    });
    ASSERT_TRUE(written);
    fs::remove(written->data + TheJournal(written->data));
    const Recovery r = RecoverJournals(written->ledger, written->data);
    const std::vector<std::string> texts = Texts(r);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].rfind("WORK UNDONE IN PART: ", 0), 0u) << texts[0];
    EXPECT_NE(texts[0].find("could not be checked"), std::string::npos) << texts[0];
    EXPECT_EQ(Read(written->ledger + "GENJRNL.DAT"), Before().at("LEDGER/GENJRNL.DAT"));
}

// A part met on its own whose unit committed (another yard's start on the ledger folder) is
// cleared and synced before it goes: where a power loss keeps it after its removal (here: a second
// name of the file, put back in its place once its unit's journal is gone too), it holds nothing
// of the unit, and the committed work stays in both folders. A folder sync of the removal that fails is told, not passed over.
TEST(UnitAndPart, APartOfACommittedUnitIsClearedBeforeItGoes) {
    std::unique_ptr<Yard> y = KilledWhere([](Yard& yard) { Work(yard); }, [](const Yard& yard) {
        const BothJournals j = JournalsOf(yard);
        return j.unit.contents.committed && !j.part.contents.files.empty();
    });
    ASSERT_TRUE(y);
    TempFolder other;
    const std::string part = TheJournal(y->ledger);
    const std::string kept = y->data + "KEPT-BY-A-POWER-LOSS";
    fs::create_hard_link(y->ledger + part, kept);

    ASSERT_NO_THROW(RecoverJournals(y->ledger, other.path()));
    EXPECT_TRUE(Journals(y->ledger).empty());
    EXPECT_EQ(ReadJournalBytes(Read(kept)).kind, ReadJournal::Kind::Nothing) << "cleared before its removal";

    // The unit's own start lets its journal go; then the power loss brings the part back.
    Recovery r = RecoverJournals(y->data);
    EXPECT_TRUE(Journals(y->data).empty());
    fs::rename(kept, y->ledger + part);
    r.Add(RecoverJournals(y->ledger));
    EXPECT_SAME(Take(y->data), After()) << "the unit kept whole in both folders";
    EXPECT_TRUE(Journals(y->data).empty() && Journals(y->ledger).empty());
    EXPECT_EQ(Titles(r), "");

    // The same start, its removal's folder sync failing: a run-time error, not silence.
    std::unique_ptr<Yard> again = KilledWhere([](Yard& yard) { Work(yard); }, [](const Yard& yard) {
        const BothJournals j = JournalsOf(yard);
        return j.unit.contents.committed && !j.part.contents.files.empty();
    });
    ASSERT_TRUE(again);
    Yard probe;
    fs::copy(again->data, probe.data, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    ResetWriteCalls();
    RecoverJournals(probe.ledger, other.path());
    const int64_t calls = WriteCalls();
    ArmWriteFault(calls, WriteFaultAction::Fail);
    EXPECT_THROW(RecoverJournals(again->ledger, other.path()), RuntimeError);
    DisarmWriteFault();
    EXPECT_TRUE(Journals(again->ledger).empty()) << "the folder sync, after the removal, was what failed";
}

// A journal written with a link that gives no identity of the folder it names (as these programs
// wrote one for a unit whose folder had lost its identity file while other work waited there):
// the folder found at its path is not taken for the one the unit wrote in on the path alone. An
// empty mount point at the ledger folder's path keeps the committed unit's journal waiting, and a
// data folder at its path without the unit's journal keeps the part waiting; neither undoes the
// committed work once the folder that holds the other journal is back.
TEST(UnitAndPart, ALinkThatGivesNoIdentityTakesNoFolderOnItsPathAlone) {
    TempFolder other;
    for (const bool mount_point : {true, false}) {
        SCOPED_TRACE(mount_point ? "an empty mount point at the ledger folder's path"
                                 : "the data folder at its path without the unit's journal");
        std::unique_ptr<Yard> y = KilledWhere([](Yard& yard) { Work(yard); }, [](const Yard& yard) {
            const BothJournals j = JournalsOf(yard);
            return j.unit.contents.committed && !j.part.contents.files.empty();
        });
        ASSERT_TRUE(y);
        // Both journals written again with links that give no identity.
        const std::string unit = y->data + TheJournal(y->data), part = y->ledger + TheJournal(y->ledger);
        for (const std::string& path : {unit, part}) {
            ReadJournal read = ReadJournalBytes(Read(path));
            ASSERT_EQ(read.kind, ReadJournal::Kind::Unit);
            for (JournalLink& link : read.contents.parts) link.folder_identity = {};
            read.contents.unit_journal.folder_identity = {};
            std::string bytes = JournalRecordBytes(read.contents);
            if (read.contents.committed) bytes.replace(0, 8, "CVJDONE5");
            Write(path, bytes);
        }

        const std::string aside = other.path() + (mount_point ? "LEDGER" : "UNIT.JNL");
        Recovery r;
        if (mount_point) {
            fs::rename(y->ledger, aside);
            fs::create_directory(y->ledger);
            r = RecoverJournals(y->data);
            EXPECT_EQ(Titles(r), "WORK WAITING TO BE FINISHED");
            fs::remove(y->ledger);
            fs::rename(aside, y->ledger);
        } else {
            fs::rename(unit, aside);
            r = RecoverJournals(y->ledger, other.path());
            EXPECT_EQ(Titles(r), "WORK WAITING TO BE UNDONE");
            fs::rename(aside, unit);
        }
        EXPECT_EQ(Journals(y->data).size() + Journals(y->ledger).size(), 2u) << "both journals wait";

        r = RecoverJournals(y->data);
        r.Add(RecoverJournals(y->ledger));
        EXPECT_EQ(Titles(r), "");
        EXPECT_SAME(Take(y->data), After()) << "the committed unit kept whole in both folders";
        EXPECT_TRUE(Journals(y->data).empty() && Journals(y->ledger).empty());
    }
}

// The unit killed between its committed mark's write and that write's sync: the mark may be in the
// page cache only. A start acts on it only once it is synced, the unit's own start and another
// yard's start that meets the part alike: where that sync fails, nothing is cleared or let go,
// and the unit's work waits (its files kept from other units), said so; a start that can sync it
// then finishes the unit, kept whole in both folders.
TEST(UnitAndPart, ACommittedMarkIsMadeSureOfBeforeAStartActsOnIt) {
    TempFolder other;
    for (const bool own : {true, false}) {
        SCOPED_TRACE(own ? "the unit's own start" : "another data folder's start meeting the part");
        // The first write call after which the journal reads committed: the mark's sync.
        std::unique_ptr<Yard> y = KilledWhere([](Yard& yard) { Work(yard); }, [](const Yard& yard) {
            return JournalsOf(yard).unit.contents.committed;
        });
        ASSERT_TRUE(y);
        const std::string unit = y->data + TheJournal(y->data), part = y->ledger + TheJournal(y->ledger);
        const std::string unit_bytes = Read(unit), part_bytes = Read(part);
        ASSERT_FALSE(ReadJournalBytes(part_bytes).contents.files.empty());
        const auto start = [&] { return RecoverJournals(own ? y->data : y->ledger, own ? y->data : other.path()); };

        ArmWriteFault(1, WriteFaultAction::Fail);
        Recovery r;
        EXPECT_NO_THROW(r = start());
        DisarmWriteFault();
        EXPECT_EQ(Read(unit), unit_bytes);
        EXPECT_EQ(Read(part), part_bytes) << "the part cleared on a mark not made sure of";
        EXPECT_TRUE(r.Waits());
        EXPECT_TRUE(r.Blocking(own ? y->data + "ALPHA.DAT" : y->ledger + "GENJRNL.DAT")) << "its files kept from units";
        const std::vector<std::string> texts = Texts(r);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NE(texts[0].find("that mark could not be made sure of on disk"), std::string::npos) << texts[0];

        r = RecoverJournals(y->data);
        r.Add(RecoverJournals(y->ledger));
        EXPECT_EQ(Titles(r), "");
        EXPECT_SAME(Take(y->data), After()) << "the committed unit kept whole in both folders";
        EXPECT_TRUE(Journals(y->data).empty() && Journals(y->ledger).empty());
    }
}

}  // namespace
}  // namespace corvane
