// LEDGRPOS.DAT names the yard's own ledger folder by its absolute path with the separator doubled
// or tripled right after the yard's name, as a Windows machine wrote it and read it: the real
// vendor payment and a ticket save that posts post into that folder, as with any other spelling.
// The rest of such a path after the yard's name, "/srv/" here, is also a folder of the machine's
// root: in the test's own mount namespace a copy of the ledger stands there, so that a program
// reaching the root's folder in place of the yard's would be seen writing it. Nothing outside the
// yard and its ledger folder is looked at, written or removed.
#include <sys/mount.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "faults/ledger_site.h"
#include "faults/write_paths.h"
#include "support/folder_bytes.h"

namespace corvane::faults {
namespace {

namespace fs = std::filesystem;

// A folder of the machine's root that every Debian system has, named as the yard's ledger folder.
std::string RootFolderName() {
    for (const char* name : {"srv", "mnt", "opt"})
        if (fs::is_directory(std::string("/") + name)) return name;
    return "";
}

// The spellings of the yard's ledger folder (the yard's path ends in "/"; `ledger` its name).
struct Spelling {
    const char* name;
    std::string (*spell)(const std::string& yard, const std::string& ledger);
};
std::string Backslashed(std::string path) {
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}
const Spelling kSpellings[] = {
    {"absolute, doubled",
     [](const std::string& yard, const std::string& ledger) { return yard + "/" + ledger + "/"; }},
    {"absolute, tripled",
     [](const std::string& yard, const std::string& ledger) { return yard + "//" + ledger + "/"; }},
    {"drive letter, doubled",
     [](const std::string& yard, const std::string& ledger) { return "C:" + Backslashed(yard + "/" + ledger + "/"); }},
};

// The yard's files, without those of the ledger folder inside it.
FolderState YardAlone(const std::string& yard, const std::string& ledger) {
    FolderState state = Data(yard);
    std::erase_if(state, [&](const auto& file) { return file.first.rfind(ledger + "/", 0) == 0; });
    return state;
}

class LedgerPathSpellings : public OnYards {
protected:
    void SetUp() override {
        OnYards::SetUp();
        ASSERT_TRUE(MountsOfItsOwn());
        ledger_ = RootFolderName();
        ASSERT_NE(ledger_, "") << "no folder of the machine's root to stand in the way";
    }
    std::string ledger_;
};

TEST_F(LedgerPathSpellings, ThePaymentAndATicketSavePostIntoTheYardsLedgerFolderAndNowhereElse) {
    struct Row {
        Work work;
        void (*prepare)(const Site&);
    };
    const Row rows[] = {{kPayment, nullptr}, {kTicketSave, PostTickets}};
    const FolderState ledger_before = Data(yards_->Named("before").ledger());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.work.program);
        const Clean clean = CleanRun(*yards_, row.work, row.prepare ? row.prepare : [](const Site&) {});
        ASSERT_NE(clean.ledger, ledger_before) << "the clean run posted nothing";
        for (const Spelling& spelling : kSpellings) {
            SCOPED_TRACE(spelling.name);
            const Site site = yards_->Fresh("spelled");
            if (row.prepare) row.prepare(site);
            // The ledger folder moved into the yard, and a copy of it at the root's folder of that name.
            const std::string own = site.yard() + ledger_ + "/";
            fs::rename(site.ledger(), own);
            const std::string root = "/" + ledger_ + "/";
            ASSERT_EQ(::mount("tmpfs", root.c_str(), "tmpfs", 0, "size=64m"), 0);
            fs::copy(own, root, fs::copy_options::recursive);
            WriteLedgerSetting(site.yard(), spelling.spell(site.yard(), ledger_));

            const Finished run = RunScenario(row.work.program, site.yard(), ScriptOf(row.work), "");
            EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.output;
            EXPECT_EQ(run.output.find("MSGBOX 16"), std::string::npos) << run.output;
            EXPECT_STATE(YardAlone(site.yard(), ledger_), clean.yard);
            EXPECT_STATE(Data(own), clean.ledger);
            EXPECT_STATE(Data(root), ledger_before) << "the root's folder was written";
            ASSERT_EQ(::umount2(root.c_str(), MNT_DETACH), 0);
        }
    }
}

}  // namespace
}  // namespace corvane::faults
