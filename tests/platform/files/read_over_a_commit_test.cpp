// A running program's read meets another running program's commit over the files it reads: a
// save whose holds let reads in (the customer payment holds its lot files against other writers
// only) writes them while they are read. The read waits for that commit to end and reads them
// whole; where the saving program dies there instead, its work is undone and told first; where the
// commit does not end within the wait, the clerk is told that another program is saving, and
// nothing read is shown. The other program is a child process, its save stopped at a write call of
// its commit; the reader is another, put in order with it by what it is blocked in (sleeping in
// its wait), never by a sleep.
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files/journal.h"
#include "platform/files/journal_recovery.h"
#include "platform/files/journal_yard.h"
#include "platform/files/record_file.h"
#include "platform/files/write_faults.h"
#include "platform/runtime/msgbox.h"
#include "support/hang_guard.h"
#include "support/watched_process.h"

namespace corvane {
namespace {

using namespace testing;

// A unit over ALPHA.DAT (record 2) and BETA.DAT (record 3), files already there.
void SaveBoth(const Yard& y, const std::string& what, const std::string& bytes) {
    Unit unit(what);
    unit.Hold(y.data + "ALPHA.DAT", kLength).Put(2, bytes);
    unit.Hold(y.data + "BETA.DAT", kLength).Put(3, bytes);
    unit.Commit();
}

// A unit over other files than the reads read, already there: GAMMA.DAT beside them, and the
// ledger folder's GENJRNL.DAT.
const std::vector<std::string> kOtherFiles = {"GAMMA.DAT", "LEDGER/GENJRNL.DAT"};
void SaveOthers(const Yard& y, const std::string& what, const std::string& bytes) {
    Unit unit(what);
    for (const std::string& file : kOtherFiles) unit.Hold(y.data + file, kLength).Put(2, bytes);
    unit.Commit();
}
void MakeOthers(const Yard& y) {
    RecordFile g(y.data + "GAMMA.DAT", kLength, Access::ReadWrite, Share::Shared);
    g.Put(2, "C2");
}

// A record of a file, read as a program whose opens the other program's holds let in reads it
// (the test's holds lock every other program out, so the bytes are read past them).
std::string RecordOf(const std::string& path, int record) {
    return Read(path).substr(static_cast<size_t>((record - 1) * kLength), kLength);
}

// The two records the reads read.
std::string Records(const Yard& y) { return RecordOf(y.data + "ALPHA.DAT", 2) + "|" + RecordOf(y.data + "BETA.DAT", 3); }

// Another program on the yard, its save of ticket 5001 (of ALPHA.DAT and BETA.DAT, or of other
// files) standing still at its n-th write call; once let go, it runs on (keeping its journal, as a
// program does between its units) until the test ends it.
class StandingSave {
public:
    StandingSave(const Yard& y, int64_t n, bool others = false) {
        pid_ = ::fork();
        if (pid_ == 0) {
            ::alarm(static_cast<unsigned>(2 * kHangGuard.count()));
            ArmWriteFault(n, WriteFaultAction::Stop);
            (others ? SaveOthers : SaveBoth)(y, "ticket 5001", "second");
            ::pause();
            ::_exit(0);
        }
        int status = 0;
        stands = ::waitpid(pid_, &status, WUNTRACED) == pid_ && WIFSTOPPED(status);
        if (!stands) pid_ = -1;
    }
    ~StandingSave() { Kill(); }
    void LetGo() { ::kill(pid_, SIGCONT); }
    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    bool stands = false;

private:
    pid_t pid_ = -1;
};

// Another program on the yard that saves ALPHA.DAT and BETA.DAT (or other files) each time it is
// asked (ticket 5000, 5001 and on, each record the ticket's number) and runs on between its saves,
// keeping its journal, until the test ends it.
class SavesWhenAsked {
public:
    explicit SavesWhenAsked(const Yard& y, bool others = false) {
        if (::pipe(ask_) != 0 || ::pipe(done_) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::alarm(static_cast<unsigned>(2 * kHangGuard.count()));
            char c = 0;
            for (int k = 5000; ::read(ask_[0], &c, 1) == 1; ++k) {
                (others ? SaveOthers : SaveBoth)(y, "ticket " + std::to_string(k), std::to_string(k));
                if (::write(done_[1], &c, 1) != 1) ::_exit(2);
            }
            ::_exit(0);
        }
    }
    ~SavesWhenAsked() {
        for (int fd : {ask_[0], ask_[1], done_[0], done_[1]}) ::close(fd);
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    // One save, whole: whether it was made.
    bool SaveNow() {
        char c = 1;
        pollfd p{done_[0], POLLIN, 0};
        return pid_ > 0 && ::write(ask_[1], &c, 1) == 1 &&
               ::poll(&p, 1, static_cast<int>(std::chrono::milliseconds(kHangGuard).count())) == 1 &&
               ::read(done_[0], &c, 1) == 1;
    }

private:
    int ask_[2] = {-1, -1}, done_[2] = {-1, -1};
    pid_t pid_ = -1;
};

// Another program that makes its journal, saves both files and ends (its journal removed as a
// program's end removes it), as the period close does; or is killed once it has saved. Its number.
pid_t PeriodClose(const Yard& y, bool killed = false) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        SaveBoth(y, "period close", "closed");
        if (killed) ::raise(SIGKILL);
        ::exit(0);
    }
    return pid;
}

// A save standing in its commit with ALPHA.DAT written and BETA.DAT not: the first such write call.
int64_t HalfWritten(const std::string& before) {
    for (int64_t n = 1; n < 40; ++n) {
        Yard y;
        StandingSave other(y, n);
        if (!other.stands) return 0;
        const std::string now = Records(y);
        if (now.substr(0, kLength) != before.substr(0, kLength) && now.substr(kLength) == before.substr(kLength))
            return n;
    }
    return 0;
}

// A running screen's read of the two records, in a process of its own: what it read each time,
// how the read ended, and the titles of the boxes it showed, one line each.
struct Reader {
    explicit Reader(const Yard& y) {
        int out[2];
        if (::pipe(out) != 0) return;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(out[0]);
            ::alarm(static_cast<unsigned>(2 * kHangGuard.count()));
            SetFolderChangeMargin(std::chrono::nanoseconds(0));
            ScopedRecordingMessageBoxes boxes;
            boxes.Answer(mb::OK);
            std::string report;
            const ReadLook look = LookedRead({y.data + "ALPHA.DAT", y.data + "BETA.DAT"}, y.data,
                                             [&] { report += "read " + Records(y) + "\n"; });
            report += look.kind == ReadLook::Kind::Clear    ? "clear\n"
                      : look.kind == ReadLook::Kind::Undone ? "undone\n"
                                                            : "waits " + look.title + ": " + look.text + "\n";
            for (const auto& box : boxes.shown()) report += "box " + box.title + "\n";
            const bool sent = ::write(out[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
            ::_exit(sent ? 0 : 2);
        }
        ::close(out[1]);
        from_ = out[0];
        process.Watch(pid);
    }
    ~Reader() { ::close(from_); }
    // What it reported, once it has ended.
    std::string Report() {
        std::string report;
        char buf[4096];
        pollfd p{from_, POLLIN, 0};
        while (::poll(&p, 1, static_cast<int>(std::chrono::milliseconds(kHangGuard).count())) == 1) {
            const ssize_t n = ::read(from_, buf, sizeof buf);
            if (n <= 0) break;
            report.append(buf, static_cast<size_t>(n));
        }
        const int status = process.End();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += "ended " + std::to_string(status) + "\n";
        return report;
    }
    WatchedProcess process;

private:
    int from_ = -1;
};

class ReadOverACommit : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Yard y;
        before_ = Records(y);
        at_ = HalfWritten(before_);
    }
    void SetUp() override { ASSERT_GT(at_, 0) << "no write call stands the save between its two files"; }
    static std::string before_;
    static int64_t at_;
};

std::string ReadOverACommit::before_;
int64_t ReadOverACommit::at_ = 0;

std::string Line(const std::string& records) { return "read " + records + "\n"; }

// The read waits for the commit standing in it, and then: where the saving program goes on, reads
// both records as it saved them, nothing said; where it dies there, its work is undone and told,
// and the records are read as saved before it.
TEST_F(ReadOverACommit, WaitsForItsEndAndReadsTheFilesWhole) {
    for (const bool dies : {false, true}) {
        SCOPED_TRACE(dies ? "the saving program dies" : "the saving program goes on");
        Yard y;
        StandingSave other(y, at_);
        ASSERT_TRUE(other.stands);
        Reader reader(y);
        ASSERT_TRUE(reader.process.Sleeps()) << reader.Report();
        if (dies) other.Kill();
        else other.LetGo();
        const std::string report = reader.Report();
        const std::string now = Records(y);
        EXPECT_EQ(now == before_, dies);
        EXPECT_EQ(report, Line(now) + (dies ? "undone\nbox WORK UNDONE\n" : "clear\n"));
    }
}

// The commit does not end within the wait (its program stands still): nothing is read, and the
// clerk is told which program saves over which files.
TEST_F(ReadOverACommit, ACommitThatDoesNotEndIsToldAndNothingIsRead) {
    Yard y;
    StandingSave other(y, at_);
    ASSERT_TRUE(other.stands);
    Reader reader(y);
    const std::string report = reader.Report();
    // Nothing read: the report begins with how the read ended.
    EXPECT_EQ(report.rfind("waits ANOTHER PROGRAM IS SAVING: Err....Another program is saving ticket 5001 over "
                           "ALPHA.DAT and BETA.DAT at this moment",
                           0),
              0u)
        << report;
    EXPECT_NE(report.find("try again in a moment !!"), std::string::npos) << report;
}

// A save that begins and ends while the files are read, its program running on: where it saved
// them, the read saw part of it, and is made again; where it saved other files (beside them, or in
// the ledger folder), the read is as it was, and is not made again. Nothing is told.
TEST_F(ReadOverACommit, ASaveMadeWholeWhileTheFilesAreReadHasThemReadAgainOnlyWhereItSavedThem) {
    for (const bool others : {false, true}) {
        SCOPED_TRACE(others ? "a save of other files" : "a save of the files read");
        SetFolderChangeMargin(std::chrono::nanoseconds(0));
        ScopedRecordingMessageBoxes boxes;
        Yard y;
        MakeOthers(y);
        SavesWhenAsked other(y, others);
        ASSERT_TRUE(other.SaveNow());  // a program that saved once already, its journal kept
        std::vector<std::string> reads;
        const ReadLook look = LookedRead({y.data + "ALPHA.DAT", y.data + "BETA.DAT"}, y.data, [&] {
            const std::string alpha = RecordOf(y.data + "ALPHA.DAT", 2);
            // The other program saves between this read's two records.
            if (reads.empty()) {
                EXPECT_TRUE(other.SaveNow());
            }
            reads.push_back(alpha + "|" + RecordOf(y.data + "BETA.DAT", 3));
        });
        SetFolderChangeMargin(std::chrono::seconds(3));
        EXPECT_EQ(look.kind, ReadLook::Kind::Clear);
        if (others) {
            EXPECT_EQ(reads.size(), 1u) << "a save of other files had the read made again";
        } else {
            ASSERT_EQ(reads.size(), 2u) << "a read that a save overlapped was taken as read whole";
            EXPECT_EQ(reads[0], "5000    |5001    ") << "the first read was half of it";
        }
        EXPECT_EQ(reads.back(), Records(y));
        EXPECT_TRUE(boxes.shown().empty());
    }
}

// Another program's save of other files stands in its commit: the read neither waits for it nor
// is refused, and is made once.
TEST_F(ReadOverACommit, ACommitOverOtherFilesNeitherDelaysNorRefusesTheRead) {
    SetFolderChangeMargin(std::chrono::nanoseconds(0));
    Yard y;
    MakeOthers(y);
    // Its journal made (write call 1), its first record being written: its commit under way.
    StandingSave other(y, 2, true);
    ASSERT_TRUE(other.stands);
    int reads = 0;
    const ReadLook look =
        LookedRead({y.data + "ALPHA.DAT", y.data + "BETA.DAT"}, y.data, [&] { ++reads; });
    SetFolderChangeMargin(std::chrono::seconds(3));
    EXPECT_EQ(look.kind, ReadLook::Kind::Clear) << look.title << ": " << look.text;
    EXPECT_EQ(reads, 1);
}

// A program that makes its journal, saves the files and ends (its journal removed: the period
// close), or is killed once it has saved, all between the read's two records, leaves no journal
// alive for the look after the read to find; the read is made again all the same, also where the
// file server gives the folder's change time to the two seconds only: where a look over a folder
// unchanged is trusted at once, the ended program's removal of its journal left the change time
// moved; where a look is trusted only once the folder stayed unchanged for a while (as it is),
// the look after the read lists the folder, finds the killed program's journal and removes it.
TEST_F(ReadOverACommit, ASaveWhoseJournalCameAndWentWhileTheFilesWereReadHasThemReadAgain) {
    struct Case {
        const char* name;
        bool coarse, killed;
        std::chrono::nanoseconds margin;
    };
    for (const Case c : {Case{"ends", false, false, std::chrono::nanoseconds(0)},
                         Case{"ends, the server's times coarse", true, false, std::chrono::nanoseconds(0)},
                         Case{"killed after its save, the server's times coarse", true, true, std::chrono::seconds(3)}}) {
        SCOPED_TRACE(c.name);
        SetFolderChangeMargin(c.margin);
        if (c.coarse)
            SetFolderTimeAsServed([](const struct timespec& t) { return timespec{t.tv_sec - t.tv_sec % 2, 0}; });
        ScopedRecordingMessageBoxes boxes;
        Yard y;
        std::vector<std::string> reads;
        const ReadLook look = LookedRead({y.data + "ALPHA.DAT", y.data + "BETA.DAT"}, y.data, [&] {
            const std::string alpha = RecordOf(y.data + "ALPHA.DAT", 2);
            if (reads.empty()) {
                const pid_t saver = PeriodClose(y, c.killed);
                EXPECT_EQ(::waitpid(saver, nullptr, 0), saver);
            }
            reads.push_back(alpha + "|" + RecordOf(y.data + "BETA.DAT", 3));
        });
        SetFolderTimeAsServed({});
        SetFolderChangeMargin(std::chrono::seconds(3));
        EXPECT_EQ(look.kind, ReadLook::Kind::Clear);
        ASSERT_EQ(reads.size(), 2u) << "a read that a save overlapped was taken as read whole";
        EXPECT_EQ(reads[1], "closed  |closed  ");
        EXPECT_TRUE(Journals(y.data).empty());
        EXPECT_TRUE(boxes.shown().empty());
    }
}

// The folders' change times as a file server that stamps to the second gives them, for as long as
// the object lives.
struct ServedToTheSecond {
    ServedToTheSecond() { SetFolderTimeAsServed([](const struct timespec& t) { return timespec{t.tv_sec, 0}; }); }
    ~ServedToTheSecond() { SetFolderTimeAsServed({}); }
};

// A file server that stamps to the second, and a program that makes its journal, saves the files
// and ends within the tick in which the read's first look saw the folder's change time (the folder
// changed early in that second, as by another save a moment before). Its end waits for the server's
// clock to pass the journal's time; the look after the read falls in that wait and must find the
// journal there or the folder's time moved, never neither, so the read is made again. A round whose
// work spilled into the next second meets the case no more and is tried again.
// The folders of such a round on a disk of memory of the test's own, where the save's syncs cost
// nothing: synced to the disk of a busy machine (other tests syncing theirs), a save seldom ends
// within one second. Where no such disk can be had (not root), the rounds go on the test's disk.
class MemoryDisk {
public:
    MemoryDisk() {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return;
        if (::mount("tmpfs", root_.path().c_str(), "tmpfs", 0, "size=64m") != 0) return;
        mounted_ = true;
        if (const char* tmp = std::getenv("TMPDIR")) old_tmpdir_ = tmp;
        ::setenv("TMPDIR", root_.path().c_str(), 1);
    }
    ~MemoryDisk() {
        if (!mounted_) return;
        if (old_tmpdir_) ::setenv("TMPDIR", old_tmpdir_->c_str(), 1);
        else ::unsetenv("TMPDIR");
        ::umount2(root_.path().c_str(), MNT_DETACH);
    }
    MemoryDisk(const MemoryDisk&) = delete;
    MemoryDisk& operator=(const MemoryDisk&) = delete;

private:
    TempFolder root_;
    bool mounted_ = false;
    std::optional<std::string> old_tmpdir_;
};

TEST_F(ReadOverACommit, AJournalMadeAndRemovedWithinOneTickOfTheServersClockHasTheFilesReadAgain) {
    const ServedToTheSecond served;
    const MemoryDisk disk;
    int rounds = 0;
    // Ten tries, and on a machine so busy that none of them met the case, more for two minutes.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    for (int tries = 0; rounds < 3 && (tries < 10 || (rounds == 0 && std::chrono::steady_clock::now() < give_up));
         ++tries) {
        Yard y;
        // Early in a second: the folder changed, then the read.
        const auto now = std::chrono::system_clock::now();
        std::this_thread::sleep_until(std::chrono::ceil<std::chrono::seconds>(now) + std::chrono::milliseconds(5));
        const time_t tick = ::time(nullptr);
        const int folder = ::open(y.data.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(folder, 0);
        ASSERT_EQ(::futimens(folder, nullptr), 0);
        ::close(folder);
        const std::string old_alpha = RecordOf(y.data + "ALPHA.DAT", 2);
        WatchedProcess saver;
        bool in_one_tick = false;
        std::vector<std::string> reads;
        const ReadLook look = LookedRead({y.data + "ALPHA.DAT", y.data + "BETA.DAT"}, y.data, [&] {
            const std::string alpha = RecordOf(y.data + "ALPHA.DAT", 2);
            if (reads.empty()) {
                saver.Watch(PeriodClose(y));
                // Its end waits for the tick to pass.
                EXPECT_TRUE(saver.Sleeps());
                in_one_tick = ::time(nullptr) == tick;
            }
            reads.push_back(alpha + "|" + RecordOf(y.data + "BETA.DAT", 3));
        });
        EXPECT_EQ(saver.End(), 0);
        if (!in_one_tick) continue;
        ++rounds;
        SCOPED_TRACE("round " + std::to_string(rounds));
        EXPECT_EQ(look.kind, ReadLook::Kind::Clear);
        ASSERT_GE(reads.size(), 2u) << "a read that a save overlapped was taken as read whole: " << reads.front();
        EXPECT_EQ(reads.front(), old_alpha + "|closed  ") << "the first read was half of it";
        EXPECT_EQ(reads.back(), "closed  |closed  ");
    }
    EXPECT_GT(rounds, 0) << "no round made its save within one second";
}

// A read that makes a file of its own in the folder (a work file, as the account list's sort file)
// changes the folder's change time itself: that is not taken for another program's journal come
// and gone, and the read is made once; where another program's save came and went as well, the
// read is made again.
TEST_F(ReadOverACommit, AFileTheReadMakesItselfIsNoOtherProgramsSave) {
    for (const bool other_saved : {false, true}) {
        SCOPED_TRACE(other_saved ? "another program's save came and went too" : "the read's own file alone");
        SetFolderChangeMargin(std::chrono::nanoseconds(0));
        Yard y;
        int reads = 0;
        const ReadLook look = LookedRead({y.data + "ALPHA.DAT", y.data + "SORTWORK.DAT"}, y.data, [&] {
            if (reads++ == 0) {
                RecordFile work(y.data + "SORTWORK.DAT", kLength, Access::ReadWrite, Share::Shared);
                work.Put(1, "sorted");
                if (other_saved) {
                    const pid_t saver = PeriodClose(y);
                    EXPECT_EQ(::waitpid(saver, nullptr, 0), saver);
                }
            }
            RecordOf(y.data + "ALPHA.DAT", 2);
        });
        SetFolderChangeMargin(std::chrono::seconds(3));
        EXPECT_EQ(look.kind, ReadLook::Kind::Clear);
        EXPECT_EQ(reads, other_saved ? 2 : 1);
    }
}

// Another program saves over the files every time they are read, and runs on: the read is made
// again, after a pause each time, until a read's wait is over, never whole; then nothing read is
// to be shown, and the clerk is told that another program kept saving over them.
TEST_F(ReadOverACommit, FilesNeverReadWholeAreNotShown) {
    SetFolderChangeMargin(std::chrono::nanoseconds(0));
    Yard y;
    SavesWhenAsked other(y);
    int reads = 0;
    const ReadLook look = LookedRead({y.data + "ALPHA.DAT"}, y.data, [&] {
        ++reads;
        EXPECT_TRUE(other.SaveNow());
    });
    SetFolderChangeMargin(std::chrono::seconds(3));
    EXPECT_GT(reads, 1);
    ASSERT_TRUE(look.waits());
    EXPECT_TRUE(look.saving);
    EXPECT_EQ(look.title, "ANOTHER PROGRAM IS SAVING");
    EXPECT_EQ(look.text.rfind("Err....Another program kept saving over ALPHA.DAT while they were read", 0), 0u)
        << look.text;
    EXPECT_NE(look.text.find("try again in a moment !!"), std::string::npos) << look.text;
}

}  // namespace
}  // namespace corvane
