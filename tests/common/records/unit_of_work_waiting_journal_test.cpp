// A journal that a stopped program left and that cannot be rolled back yet keeps every unit of
// work off the files it names: the unit waits for it as for a held file, tells the clerk which
// journal waits, and is refused with error 70, writing nothing. Once what kept the journal back
// is gone, the next unit rolls it back first, and neither the stopped work nor the later one is
// lost or doubled. So does a journal this program gave up when its commit could not put its files
// back, for this program's units, until the next start has undone its work.
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "common/records/unit_of_work.h"
#include "platform/files/journal.h"
#include "platform/files/journal_files/journal_file.h"
#include "platform/files/journal_files/journal_locks.h"
#include "platform/files/journal_files/own_journals.h"
#include "platform/files/journal_yard.h"
#include "platform/files/journal_recovery.h"
#include "platform/files/other_program.h"
#include "platform/files/record_file.h"
#include "platform/files/temp_folder.h"
#include "platform/files/write_faults.h"
#include "platform/runtime/msgbox.h"
#include "platform/runtime/runtime_error.h"
#include "support/folder_bytes.h"
#include "support/hang_guard.h"
#include "support/undone_work.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::kHangGuard;
using testing::OtherProgram;
using testing::ReadBytes;
using testing::TempFolder;

constexpr int kLength = 8;

void MakeFiles(const std::string& dir) {
    RecordFile a(dir + "ALPHA.DAT", kLength, Access::ReadWrite, Share::Shared);
    for (int r = 1; r <= 100; ++r) a.Put(r, "A" + std::to_string(r));
    RecordFile b(dir + "BETA.DAT", kLength, Access::ReadWrite, Share::Shared);
    for (int r = 1; r <= 100; ++r) b.Put(r, "B" + std::to_string(r));
}

// The unit that is stopped or fails: record 1 of ALPHA.DAT and of BETA.DAT.
void TicketUnit(const std::string& dir, const char* text) {
    UnitOfWork unit;
    unit.HoldAll({{dir + "ALPHA.DAT", kLength}, {dir + "BETA.DAT", kLength}});
    unit.Describe("ticket 5001");
    unit.File(dir + "ALPHA.DAT").Put(1, text);
    unit.File(dir + "BETA.DAT").Put(1, text);
    unit.Commit();
}

// The stopped unit, killed once ALPHA.DAT is written and BETA.DAT not yet.
void StopInTheCommit(const std::string& dir) {
    const std::string alpha = ReadBytes(dir + "ALPHA.DAT");
    for (int64_t n = 1; n < 30; ++n) {
        const pid_t child = ::fork();
        if (child == 0) {
            ArmWriteFault(n, WriteFaultAction::Kill);
            TicketUnit(dir, "stopped");
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        if (ReadBytes(dir + "ALPHA.DAT") != alpha) return;
    }
    FAIL() << "no write call stops the unit between its two files";
}

std::string JournalIn(const std::string& dir) {
    for (const auto& e : fs::directory_iterator(dir))
        if (IsJournalName(e.path().filename().string())) return e.path().filename().string();
    return "";
}

// The later unit: ALPHA.DAT alone; the error number it was refused with (0: committed).
int LaterUnit(const std::string& dir, std::string* description = nullptr) {
    try {
        UnitOfWork unit;
        unit.HoldAll({{dir + "ALPHA.DAT", kLength}}, std::chrono::milliseconds(300));
        unit.Describe("ticket 5002");
        unit.File(dir + "ALPHA.DAT").Put(2, "later");
        unit.Commit();
        return 0;
    } catch (const RuntimeError& e) {
        if (description) *description = e.description();
        return e.number();
    }
}

// Runs the later unit as another user, who may write the data but not the journal that root's
// program left (0644), or not even read it (0600): as nobody when this is root, else with the
// journal's permissions taken away.
int LaterUnitAsAnotherUser(const std::string& dir, std::string* description, bool readable) {
    const std::string journal = dir + JournalIn(dir);
    if (::getuid() != 0) {
        ::chmod(journal.c_str(), readable ? 0444 : 0);
        const int result = LaterUnit(dir, description);
        ::chmod(journal.c_str(), 0644);
        return result;
    }
    ::chmod(journal.c_str(), readable ? 0644 : 0600);
    ::chmod(dir.c_str(), 0777);
    for (const char* name : {"ALPHA.DAT", "BETA.DAT"}) ::chmod((dir + name).c_str(), 0666);
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe_fds[0]);
        if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0) ::_exit(99);
        std::string text;
        const int result = LaterUnit(dir, &text);
        if (::write(pipe_fds[1], text.data(), text.size()) < 0) ::_exit(98);
        ::_exit(result);
    }
    ::close(pipe_fds[1]);
    char buf[1024];
    const ssize_t got = ::read(pipe_fds[0], buf, sizeof buf);
    ::close(pipe_fds[0]);
    if (got > 0) description->assign(buf, static_cast<size_t>(got));
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(WaitingJournal, KeepsUnitsOffItsFilesUntilItIsRolledBack) {
    struct Case {
        const char* what;
        // Keeps the journal back; returns what lets it go again.
        std::function<std::function<void()>(const std::string& dir, OtherProgram& other)> hold_back;
        const char* why;
        bool as_another_user = false;
        bool journal_readable = true;
    };
    const Case cases[] = {
        {"another program holds one of its files",
         [](const std::string& dir, OtherProgram& other) {
             EXPECT_EQ(other.Open(dir + "BETA.DAT", kLength, Access::Read, Share::Shared), 0);
             return std::function<void()>([&other] { EXPECT_EQ(other.Close(0), 0); });
         },
         "BETA.DAT is in use by another program"},
        {"another program is rolling it back (or only looking at it) this moment",
         [](const std::string& dir, OtherProgram& other) {
             EXPECT_EQ(other.LockByte(dir + JournalIn(dir), kJournalRecoveryByte), 0);
             return std::function<void()>([&other] { other.Kill(); });
         },
         "another program is undoing it at this moment"},
        {"this user may not write the journal",
         [](const std::string&, OtherProgram&) { return std::function<void()>([] {}); },
         "this user may not write the journal", true},
        // What it holds is unknown: every file of its folder waits for it.
        {"this user may not even read the journal",
         [](const std::string&, OtherProgram&) { return std::function<void()>([] {}); },
         "this user cannot open it", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        MakeFiles(dir.path());
        const std::string before_alpha = ReadBytes(dir.path() + "ALPHA.DAT");
        const std::string before_beta = ReadBytes(dir.path() + "BETA.DAT");
        StopInTheCommit(dir.path());
        const std::string journal = JournalIn(dir.path());
        ASSERT_NE(journal, "");
        const std::string half_alpha = ReadBytes(dir.path() + "ALPHA.DAT");
        ASSERT_NE(half_alpha, before_alpha);

        OtherProgram other;
        const std::function<void()> let_go = c.hold_back(dir.path(), other);
        std::string description;
        ScopedRecordingMessageBoxes boxes;
        boxes.Answer(1);
        const int refused = c.as_another_user ? LaterUnitAsAnotherUser(dir.path(), &description, c.journal_readable)
                                              : LaterUnit(dir.path(), &description);
        EXPECT_EQ(refused, 70);
        EXPECT_NE(description.find(journal), std::string::npos) << description;
        EXPECT_NE(description.find(c.why), std::string::npos) << description;
        if (!c.as_another_user) {
            ASSERT_EQ(boxes.shown().size(), 1u);
            EXPECT_EQ(boxes.shown()[0].title, "WORK WAITING TO BE UNDONE");
            EXPECT_NE(boxes.shown()[0].prompt.find("ticket 5001"), std::string::npos) << boxes.shown()[0].prompt;
            EXPECT_NE(boxes.shown()[0].prompt.find(c.why), std::string::npos) << boxes.shown()[0].prompt;
        }
        EXPECT_EQ(ReadBytes(dir.path() + "ALPHA.DAT"), half_alpha) << "the refused unit wrote nothing";
        EXPECT_EQ(JournalIn(dir.path()), journal);

        let_go();
        boxes.Clear();
        boxes.Answer(1);
        EXPECT_EQ(LaterUnit(dir.path()), 0);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].title, "WORK UNDONE");
        std::string expected_alpha = before_alpha;
        expected_alpha.replace(kLength, kLength, "later   ");
        EXPECT_EQ(ReadBytes(dir.path() + "ALPHA.DAT"), expected_alpha);
        EXPECT_EQ(ReadBytes(dir.path() + "BETA.DAT"), before_beta);
    }
}

// A commit that failed at a data write or sync, the share gone from the next call on: its files
// cannot be put back, and its journal is given up, its work on the files, for the next start to
// undo. Until then no unit of this program writes the files it names: refused with error 70
// naming it, nothing written, once the share is back too, and also where the share kept the lock
// the program had on the journal (which would have it taken for a running program's). A unit
// over them before that start would be half undone by it.
TEST(WaitingJournal, AJournalThisProgramGaveUpKeepsItsUnitsOffItsFilesUntilTheNextStart) {
    struct Case {
        const char* what;
        bool lock_left;  // another holder of the journal's writer byte stands for the share's
    };
    for (const Case& c : {Case{"the share back", false}, Case{"its lock left standing on the share", true}}) {
        SCOPED_TRACE(c.what);
        bool met = false;
        for (int64_t n = 1; n < 40 && !met; ++n) {
            TempFolder dir;
            MakeFiles(dir.path());
            const std::string before_alpha = ReadBytes(dir.path() + "ALPHA.DAT");
            const std::string before_beta = ReadBytes(dir.path() + "BETA.DAT");
            ArmWriteFault(n, WriteFaultAction::Fail);
            ArmSecondWriteFault(n + 1, WriteFaultAction::Gone);
            try {
                TicketUnit(dir.path(), "given up");
            } catch (const CommitNotPutBack&) {
                met = true;
            } catch (const RuntimeError&) {
            }
            DisarmWriteFault();
            // The point sought: ALPHA.DAT written, and not put back.
            const std::string given_up_alpha = ReadBytes(dir.path() + "ALPHA.DAT");
            met = met && given_up_alpha != before_alpha;
            if (!met) {
                ForgetGivenUpJournals();
                continue;
            }
            SCOPED_TRACE("write call " + std::to_string(n));
            const std::string journal = JournalIn(dir.path());
            ASSERT_NE(journal, "");

            OtherProgram other;
            if (c.lock_left) {
                ASSERT_EQ(other.LockByte(dir.path() + journal, kJournalWriterByte), 0);
            }
            ScopedRecordingMessageBoxes boxes;
            boxes.Answer(1);
            std::string description;
            EXPECT_EQ(LaterUnit(dir.path(), &description), 70);
            EXPECT_NE(description.find(journal), std::string::npos) << description;
            ASSERT_EQ(boxes.shown().size(), 1u);
            EXPECT_EQ(boxes.shown()[0].title, "WORK WAITING TO BE UNDONE");
            EXPECT_EQ(ReadBytes(dir.path() + "ALPHA.DAT"), given_up_alpha) << "the refused unit wrote";
            if (c.lock_left) other.Kill();

            // The next start, another program's, undoes the given-up unit whole; a unit goes through
            // after it.
            EXPECT_EQ(testing::RollBackJournals(dir.path()), std::vector<std::string>{"ticket 5001"});
            EXPECT_EQ(ReadBytes(dir.path() + "ALPHA.DAT"), before_alpha);
            EXPECT_EQ(ReadBytes(dir.path() + "BETA.DAT"), before_beta);
            boxes.Clear();
            EXPECT_EQ(LaterUnit(dir.path()), 0);
        }
        EXPECT_TRUE(met) << "no write call failed the commit with its files not put back";
    }
}

// A start that meets a journal whose file another program holds for the moment of its own save
// looks again for a while before it says the work waits: it undoes it once the file is let go.
// The file is let go once the start has looked at the journal and met the hold (a look ends with
// the journal closed), so that the start looks again on a machine of any speed.
TEST(WaitingJournal, AStartWaitsAMomentForAFileHeldForAMoment) {
    TempFolder dir;
    MakeFiles(dir.path());
    const std::string before_beta = ReadBytes(dir.path() + "BETA.DAT");
    StopInTheCommit(dir.path());
    OtherProgram other;
    ASSERT_EQ(other.Open(dir.path() + "BETA.DAT", kLength, Access::Read, Share::Shared), 0);
    const int looked = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(looked, 0);
    ASSERT_GE(::inotify_add_watch(looked, (dir.path() + JournalIn(dir.path())).c_str(), IN_CLOSE), 0);
    std::thread let_go([&other, looked] {
        pollfd closed{looked, POLLIN, 0};
        EXPECT_EQ(::poll(&closed, 1, static_cast<int>(std::chrono::milliseconds(kHangGuard).count())), 1)
            << "the start never looked at the journal";
        EXPECT_EQ(other.Close(0), 0);
    });
    ScopedRecordingMessageBoxes boxes;
    boxes.Answer(1);
    RollBackAtStart(dir.path());
    let_go.join();
    ::close(looked);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "WORK UNDONE");
    EXPECT_EQ(ReadBytes(dir.path() + "BETA.DAT"), before_beta);
    EXPECT_EQ(JournalIn(dir.path()), "");
}

// A unit over the files of a journal that waits for its ledger folder (moved away, or a share
// not mounted) is refused with that journal's error 70, which says to put the folder back at its
// path, not with the plain "not there" of a ledger folder no work waits for; nothing is written,
// and once the folder is back the stopped unit is undone whole.
TEST(WaitingJournal, AUnitOverWorkWaitingForItsLedgerFolderIsToldToPutItBack) {
    testing::Stopped stopped = testing::StoppedInItsCommit();
    ASSERT_TRUE(stopped.yard);
    testing::Yard& y = *stopped.yard;
    TempFolder elsewhere;
    const std::string away = elsewhere / "LEDGER";
    fs::rename(y.ledger, away);
    const testing::Snapshot killed = testing::Take(y.data);

    ScopedRecordingMessageBoxes boxes;
    boxes.Answer(mb::No);  // the ledger folder is not lost for good
    try {
        UnitOfWork unit;
        unit.HoldAll({{y.data + "ALPHA.DAT", kLength}, {y.ledger + "GENJRNL.DAT", kLength}});
        unit.File(y.data + "ALPHA.DAT").Put(1, "later");
        unit.Commit();
        ADD_FAILURE() << "saved over the files of work that waits";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), err::PermissionDenied) << e.description();
        EXPECT_NE(e.description().find("put the folder it wrote in back at that path"), std::string::npos)
            << e.description();
    }
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "WORK WAITING TO BE UNDONE");
    EXPECT_TRUE(testing::Take(y.data) == killed) << testing::Differences(testing::Take(y.data), killed);
    EXPECT_FALSE(fs::exists(y.ledger));

    fs::rename(away, y.ledger);
    RecoverJournals(y.data);
    EXPECT_TRUE(testing::Take(y.data) == testing::Before())
        << "the stopped unit undone whole, in both folders: " << testing::Differences(testing::Take(y.data), testing::Before());
}

}  // namespace
}  // namespace corvane
