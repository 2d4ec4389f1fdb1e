// A program holds the yard it started in for its whole run: whatever its path names meanwhile, no
// save, pick list or report writes, makes or reads there, and the work it began lands whole in the
// yard it holds. Each case is the real program, fed its walk a line at a time or run by the
// scenario runner, in a mount namespace of the test's own:
//  - the yard removed and another folder made at its path (the file system would hand the new
//    folder the removed one's number; a backup put in its place);
//  - two shares mounted at the yard's path in turn (each a disk of memory, whose root has one
//    number, and whose device number the second may be given once the first is free);
//  - the folder taken from its path at a save's first write call, and the program killed in its data
//    writes: the yard whole at its next start, nothing made at the path;
//  - a yard set up for a group of users: what one user's program makes there, the next user's opens.
#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "faults/ledger_site.h"
#include "faults/yard_away.h"
#include "faults/write_paths.h"
#include "platform/files/journal_files/journal_file.h"
#include "support/fed_screen.h"
#include "support/folder_bytes.h"

namespace corvane::faults {
namespace {

namespace fs = std::filesystem;

class HeldYard : public FolderAwayTest {};

// Whether the folder holds a journal of a unit, named or still being made.
bool HoldsAJournal(const std::string& folder) {
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (IsJournalName(name) || IsUnnamedJournalName(name)) return true;
    }
    return false;
}

// The yard removed while its program's screen is open, and another folder made at its path: a copy
// of the yard (a backup put in its place) or an empty folder. The press is told the folder is not
// the one the program started in, and what will work: with a yard at the path, to start the program
// again from its yard's folder; with an empty folder there, to put the folder back and press again.
// The folder at the path is left as it was; the program goes on.
TEST_F(HeldYard, AFolderMadeWhereTheYardWasIsNeverWrittenIn) {
    struct Row {
        Work work;
        const char* press;
        bool backup;  // a copy of the yard put at its path; else an empty folder
    };
    const Row rows[] = {
        {Work("vendormaint", "tests/faults/scenarios/vendor_new.scn"), "click cmdSave", true},
        {kTicketSave, "click cmdSave", false},
        {Work("tickreport", "tools/demo/tickreport.scn"), "click cmdOk", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.work.script);
        const Split walk = SplitAt(row.work, row.press);
        const Site site = yards_->Fresh("removed");
        const std::string backup = site.root + "backup/";
        fs::copy(site.yard(), backup, fs::copy_options::recursive);
        testing::FedScreen screen;
        ASSERT_TRUE(screen.Start(row.work.program, site.yard(), site.root + "screen.out"));
        screen.Type(walk.walk);
        ASSERT_TRUE(screen.process.ReadsItsInput()) << screen.Output();

        struct stat held {};
        ASSERT_EQ(::stat(site.yard().c_str(), &held), 0);
        fs::remove_all(site.yard());
        if (row.backup) fs::copy(backup, site.yard(), fs::copy_options::recursive);
        else fs::create_directory(site.yard());
        const FolderState at_path = DataState(site.yard());
        struct stat made {};
        ASSERT_EQ(::stat(site.yard().c_str(), &made), 0);
        EXPECT_NE(made.st_ino, held.st_ino) << "the held yard's number was given to the folder made at its path";

        screen.Type(std::string("answer OK\n") + row.press + "\nexpect-msg \"DATA FOLDER NOT FOUND\"\n");
        ASSERT_TRUE(screen.process.ReadsItsInput()) << screen.Output();
        EXPECT_STATE(DataState(site.yard()), at_path);
        int status = 0;
        const std::string shown = screen.Finish(status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
        const std::string moved = "Err....The data folder " + site.yard() +
                                  " this program was started in is not at that path any more: the folder there now ";
        if (row.backup) {
            EXPECT_NE(shown.find(moved + "holds another yard (a copy or another yard put in its place, or another "
                                         "share mounted there)"),
                      std::string::npos)
                << shown;
            EXPECT_NE(shown.find("Close the program and start it again from its yard's folder !!"), std::string::npos)
                << shown;
        } else {
            EXPECT_NE(shown.find(moved + "is another one, which holds no yard"), std::string::npos) << shown;
            EXPECT_NE(shown.find(std::string(kPutBackTodo) + ", then "), std::string::npos) << shown;
        }
        EXPECT_STATE(DataState(site.yard()), at_path);
    }
}

// The yard on a share (a disk of memory) mounted at its path, let go under the open screen, and
// another share, holding a yard of its own, mounted at the same path: the vendor's Save is told
// that the folder there holds another yard, to be started from, and the other share is not
// written.
TEST_F(HeldYard, AnotherShareMountedAtThePathIsNotTheYard) {
    const Site site = yards_->Fresh("shares");
    const std::string path = site.root + "share/";
    fs::create_directory(path);
    const auto mount_copy = [&] {
        if (::mount("tmpfs", path.c_str(), "tmpfs", 0, "size=256m") != 0) return false;
        fs::copy(site.yard(), path, fs::copy_options::recursive);
        return true;
    };
    ASSERT_TRUE(mount_copy());
    const Split walk = SplitAt(kVendorSave, "click cmdSave");
    testing::FedScreen screen;
    ASSERT_TRUE(screen.Start("vendormaint", path, site.root + "screen.out"));
    screen.Type(walk.walk);
    ASSERT_TRUE(screen.process.ReadsItsInput()) << screen.Output();
    // Let go, the first share is freed but for what the program holds of it: the test keeps nothing
    // of it, so that the system may give its device number to the next.
    ASSERT_EQ(::umount2(path.c_str(), MNT_DETACH), 0);
    ASSERT_TRUE(mount_copy());
    const FolderState second_before = DataState(path);

    screen.Type("answer OK\nclick cmdSave\nexpect-msg \"DATA FOLDER NOT FOUND\"\n");
    ASSERT_TRUE(screen.process.ReadsItsInput()) << screen.Output();
    EXPECT_STATE(DataState(path), second_before);
    int status = 0;
    const std::string shown = screen.Finish(status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
    EXPECT_NE(shown.find("Err....The data folder " + path +
                         " this program was started in is not at that path any more: the folder there now holds "
                         "another yard"),
              std::string::npos)
        << shown;
    EXPECT_NE(shown.find("Close the program and start it again from its yard's folder !!"), std::string::npos) << shown;
    ::umount2(path.c_str(), MNT_DETACH);
}

// A ticket save stopped at the write call before its journal is made, after the commit's look at
// the folder: the yard is taken from its path meanwhile (renamed away, an empty folder put there),
// and the program is killed in its data writes. Its journal and its writes went to the yard it
// holds: nothing was made at the path, and once the yard is back its next start undoes the ticket
// whole.
TEST_F(HeldYard, ASaveKilledAfterItsFolderWasTakenIsUndoneWholeInTheYard) {
    const Clean clean = CleanRun(*yards_, kTicketSave);
    ASSERT_GT(clean.write_calls, 0);
    const int64_t writing = CommitPoint(*yards_, kTicketSave, clean.write_calls);
    ASSERT_GT(writing, 0);
    // The last write call before the commit's journal is in the folder: its journal is made by the
    // next one.
    const auto journal_at = [&](int64_t n) {
        const Site probe = yards_->Fresh("probe");
        bool made = false;
        RunScenario(kTicketSave.program, probe.yard(), ScriptOf(kTicketSave), std::to_string(n) + ":stop",
                    [&] { made = HoldsAJournal(probe.yard()); });
        return made;
    };
    int64_t low = 1, high = writing;  // no journal at `low`'s stop is not known; one at `high`'s is
    ASSERT_TRUE(journal_at(high));
    while (high - low > 1) {
        const int64_t mid = low + (high - low) / 2;
        (journal_at(mid) ? high : low) = mid;
    }
    const int64_t before_journal = low;
    const FolderState yard_before = YardBefore(*yards_, clean);

    const Site site = yards_->Fresh("taken");
    const std::string away = site.root + "away/";
    const Finished killed = RunScenario(
        kTicketSave.program, site.yard(), ScriptOf(kTicketSave),
        std::to_string(before_journal) + ":stop," + std::to_string(writing) + ":kill", [&] {
            fs::rename(site.yard(), away);
            fs::create_directory(site.yard());
        });
    ASSERT_TRUE(killed.stopped);
    ASSERT_TRUE(WIFSIGNALED(killed.status)) << "not killed in its data writes:\n" << killed.output;
    EXPECT_TRUE(fs::is_empty(site.yard())) << "the program made files at the yard's path";
    EXPECT_TRUE(HoldsAJournal(away)) << "the journal is not in the yard the program held";

    fs::remove(site.yard());
    fs::rename(away, site.yard());
    const Finished started = RunScenario(kTicketSave.program, site.yard(), yards_->Bare(), "");
    EXPECT_EQ(Shown(Boxes(started.output)), "WORK UNDONE") << started.output;
    EXPECT_STATE(Data(site.yard()), yard_before);
}

// A yard and its ledger folder set up for a group (the group's, group-writable, setgid), each
// user's umask 022 or 077: the files the first user's programs make there take the group and its
// bits (and no others' bits the umask keeps out), so that the next user's programs open them.
TEST_F(HeldYard, AYardOfAGroupStaysOpenToEveryMember) {
    constexpr uid_t kFirst = 47101, kSecond = 47102;
    constexpr gid_t kGroup = 47100;
    for (const mode_t umask : {mode_t{022}, mode_t{077}}) {
        SCOPED_TRACE(::testing::Message() << "umask " << std::oct << umask);
        // A folder every user may pass through, holding a copy of a site.
        const Site from = yards_->Fresh("group");
        const std::string root = "/tmp/corvane-group-" + std::to_string(::getpid()) + "/";
        fs::remove_all(root);
        fs::create_directory(root);
        ::chmod(root.c_str(), 0755);
        fs::copy(from.root, root, fs::copy_options::recursive);
        const Site site{root};
        WriteLedgerSetting(site.yard(), site.ledger());
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            if (e.path().filename() == "bare.scn") continue;
            ASSERT_EQ(::lchown(e.path().c_str(), 0, kGroup), 0);
            ::chmod(e.path().c_str(), e.is_directory() ? 02775 : 0664);
        }
        // The scenario runner as the user: the group's member, its umask, its script where it may read it.
        const std::string bare = root + "bare.scn";
        fs::copy_file(yards_->Bare(), bare);
        ::chmod(bare.c_str(), 0644);
        const auto run_as = [&](uid_t user, const std::string& program) {
            const std::string log = root + program + "-" + std::to_string(user) + ".out";
            const std::string yard = site.yard();
            const pid_t pid = ::fork();
            if (pid == 0) {
                const gid_t groups[] = {kGroup};
                if (::setgroups(1, groups) != 0 || ::setresgid(kGroup, kGroup, kGroup) != 0 ||
                    ::setresuid(user, user, user) != 0)
                    ::_exit(126);
                ::umask(umask);
                const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                ::dup2(out, 1);
                ::dup2(out, 2);
                ::execl(SCENARIO_PATH, SCENARIO_PATH, "--press-enter", program.c_str(), yard.c_str(), bare.c_str(),
                        static_cast<char*>(nullptr));
                ::_exit(127);
            }
            int status = 0;
            ::waitpid(pid, &status, 0);
            return std::pair{status, testing::ReadBytes(log)};
        };
        // The report options tickentry keeps, made by its first start on the yard.
        fs::remove(site.yard() + "WRPTDFLT.DAT");
        const auto [made, made_log] = run_as(kFirst, "tickentry");
        ASSERT_TRUE(WIFEXITED(made) && WEXITSTATUS(made) == 0) << made_log;
        ASSERT_TRUE(fs::exists(site.yard() + "WRPTDFLT.DAT")) << made_log;
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            struct stat st {};
            ASSERT_EQ(::lstat(e.path().c_str(), &st), 0);
            if (st.st_uid != kFirst || !S_ISREG(st.st_mode) || e.path().extension() == ".out") continue;
            SCOPED_TRACE(e.path().string());
            EXPECT_EQ(st.st_gid, kGroup);
            EXPECT_EQ(st.st_mode & 07777, 0664 & ~(umask & 0007));
        }
        for (const char* program : {"tickentry", "tickreport", "vendorpay", "acctpayments", "periodclose"}) {
            SCOPED_TRACE(program);
            const auto [status, log] = run_as(kSecond, program);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
            EXPECT_EQ(log.find("Permission Denied"), std::string::npos) << log;
        }
        fs::remove_all(root);
    }
}

}  // namespace
}  // namespace corvane::faults
