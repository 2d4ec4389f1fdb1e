// The look a running program makes before it reads, where no program stopped: cheap (the folder
// is not listed again while nothing in it changed), yet it never misses a journal that went hot
// since, whether a program's first commit left it new in the folder or a program that kept its
// journal between units was killed in its next commit, which leaves the folder as it was.
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files/journal.h"
#include "platform/files/journal_recovery.h"
#include "platform/files/journal_yard.h"
#include "platform/files/write_faults.h"
#include "platform/runtime/msgbox.h"
#include "support/hang_guard.h"

namespace corvane {
namespace {

using namespace testing;

// The margin that keeps a look at a folder changed just before it from being trusted, for one
// test: 0 trusts a test's fresh folder at once.
class ChangeMargin {
public:
    explicit ChangeMargin(std::chrono::nanoseconds margin) { SetFolderChangeMargin(margin); }
    ~ChangeMargin() { SetFolderChangeMargin(std::chrono::seconds(3)); }
};

// A unit over ALPHA.DAT and BETA.DAT, files already there: its commit creates nothing in the
// folder but its journal.
void SaveTicket(const Yard& y, const std::string& what, const std::string& a, const std::string& b) {
    Unit unit(what);
    unit.Hold(y.data + "ALPHA.DAT", kLength).Put(2, a);
    unit.Hold(y.data + "BETA.DAT", kLength).Put(3, b);
    unit.Commit();
}

// Another program on the yard: with `saves_first`, it saves ticket 5000 and keeps its journal (as
// a running program does between its units); then, told to go on, it saves ticket 5001 and is
// killed at the n-th write call of that save.
class Workstation {
public:
    Workstation(const Yard& y, bool saves_first, int64_t n) {
        if (::pipe(ready_) != 0 || ::pipe(go_) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::alarm(static_cast<unsigned>(2 * kHangGuard.count()));
            if (saves_first) SaveTicket(y, "ticket 5000", "first", "first");
            char c = 1;
            if (::write(ready_[1], &c, 1) != 1 || ::read(go_[0], &c, 1) != 1) ::_exit(2);
            ArmWriteFault(n, WriteFaultAction::Kill);
            SaveTicket(y, "ticket 5001", "second", "second");
            ::_exit(0);
        }
        char c = 0;
        pollfd p{ready_[0], POLLIN, 0};
        ready = ::poll(&p, 1, static_cast<int>(std::chrono::milliseconds(kHangGuard).count())) == 1 && ::read(ready_[0], &c, 1) == 1;
    }
    ~Workstation() {
        for (int fd : {ready_[0], ready_[1], go_[0], go_[1]}) ::close(fd);
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    // Lets it save ticket 5001: whether it was killed in that save.
    bool KilledInItsSave() {
        char c = 1;
        if (::write(go_[1], &c, 1) != 1) return false;
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }
    bool ready = false;

private:
    int ready_[2] = {-1, -1}, go_[2] = {-1, -1};
    pid_t pid_ = -1;
};

struct timespec ChangeTime(const std::string& folder) {
    struct stat st {};
    ::stat(folder.c_str(), &st);
    return st.st_ctim;
}

bool SameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

struct HotAfter {
    const char* name;
    bool saves_first;       // its journal was in the folder, its writer alive, at the look
    bool folder_unchanged;  // so the folder is as the look left it once its writer is killed
};

const HotAfter kHotAfter[] = {
    {"AKeptJournalWhoseWriterWasKilledInItsNextSave", true, true},
    {"ANewJournalWhoseWriterWasKilledInItsFirstSave", false, false},
};

void PrintTo(const HotAfter& h, std::ostream* out) { *out << h.name; }

class HotAfterALook : public ::testing::TestWithParam<HotAfter> {};

TEST_P(HotAfterALook, IsFoundAndUndoneByTheNextLook) {
    const HotAfter& h = GetParam();
    ChangeMargin trusted(std::chrono::nanoseconds(0));
    ScopedRecordingMessageBoxes boxes;
    boxes.Answer(mb::OK);
    // The first write call of ticket 5001's save after which ALPHA.DAT holds its bytes.
    for (int64_t n = 1; n < 40; ++n) {
        Yard y;
        Workstation other(y, h.saves_first, n);
        ASSERT_TRUE(other.ready);
        const Snapshot before = Take(y.data);
        const std::vector<std::string> files{y.data + "ALPHA.DAT"};
        ASSERT_EQ(LookBeforeReading(files, y.data).kind, ReadLook::Kind::Clear);
        // Nothing changed: the next look lists nothing.
        const uint64_t listed = FolderListings();
        ASSERT_EQ(LookBeforeReading(files, y.data).kind, ReadLook::Kind::Clear);
        ASSERT_EQ(FolderListings(), listed) << "a look over a folder that did not change listed it";
        const struct timespec changed = ChangeTime(y.data);

        ASSERT_TRUE(other.KilledInItsSave()) << "its save ended before write call " << n;
        if (Read(y.data + "ALPHA.DAT") == before.at("ALPHA.DAT")) continue;
        EXPECT_EQ(SameTime(ChangeTime(y.data), changed), h.folder_unchanged);

        const ReadLook look = LookBeforeReading(files, y.data);
        EXPECT_EQ(look.kind, ReadLook::Kind::Undone);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].title, "WORK UNDONE");
        EXPECT_NE(boxes.shown()[0].prompt.find("ticket 5001"), std::string::npos) << boxes.shown()[0].prompt;
        EXPECT_SAME(Take(y.data), before);
        return;
    }
    ADD_FAILURE() << "no write call of the save finds ALPHA.DAT written";
}

INSTANTIATE_TEST_SUITE_P(ReadLook, HotAfterALook, ::testing::ValuesIn(kHotAfter),
                         [](const ::testing::TestParamInfo<HotAfter>& info) { return std::string(info.param.name); });

// A program killed in its save while the files were read (here: between the look before the read
// and the read itself): the look after the read undoes its work, and the files are read again.
TEST(ReadLook, WhatWasReadWhileAProgramStoppedInItsSaveIsReadAgain) {
    ChangeMargin trusted(std::chrono::nanoseconds(0));
    ScopedRecordingMessageBoxes boxes;
    for (int64_t n = 1; n < 40; ++n) {
        Yard y;
        Workstation other(y, true, n);
        ASSERT_TRUE(other.ready);
        boxes.Clear();
        boxes.Answer(mb::OK);
        const std::string before = Read(y.data + "ALPHA.DAT");
        std::vector<std::string> read;
        bool killed = false;
        const ReadLook look = LookedRead({y.data + "ALPHA.DAT"}, y.data, [&] {
            if (read.empty()) killed = other.KilledInItsSave();
            read.push_back(Read(y.data + "ALPHA.DAT"));
        });
        ASSERT_TRUE(killed) << "its save ended before write call " << n;
        if (read.front() == before) continue;  // killed before it wrote ALPHA.DAT
        EXPECT_EQ(look.kind, ReadLook::Kind::Undone);
        ASSERT_EQ(read.size(), 2u);
        EXPECT_EQ(read.back(), before) << "the read after the undoing reads the file as saved";
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].title, "WORK UNDONE");
        return;
    }
    ADD_FAILURE() << "no write call of the save finds ALPHA.DAT written";
}

// A look at a folder changed just before it is not trusted: a journal made in the same tick of
// the folder's time stamp would leave that time as it was. This program's own journal, kept
// between its units, does not keep a look from being trusted.
TEST(ReadLook, AFolderChangedJustBeforeItsLookIsListedAgain) {
    Yard y;
    SaveTicket(y, "ticket 4000", "own", "own");  // this program's journal stays in the folder
    const std::vector<std::string> files{y.data + "ALPHA.DAT"};
    {
        ChangeMargin margin(std::chrono::hours(1));
        ASSERT_EQ(LookBeforeReading(files, y.data).kind, ReadLook::Kind::Clear);
        const uint64_t listed = FolderListings();
        EXPECT_EQ(LookBeforeReading(files, y.data).kind, ReadLook::Kind::Clear);
        EXPECT_EQ(FolderListings(), listed + 1);
    }
    ChangeMargin trusted(std::chrono::nanoseconds(0));
    ASSERT_EQ(LookBeforeReading(files, y.data).kind, ReadLook::Kind::Clear);
    const uint64_t listed = FolderListings();
    EXPECT_EQ(LookBeforeReading(files, y.data).kind, ReadLook::Kind::Clear);
    EXPECT_EQ(FolderListings(), listed);
}

// Folders' change times as a file server gives them, for one test.
class ServedTime {
public:
    explicit ServedTime(std::function<struct timespec(const struct timespec&)> served) {
        SetFolderTimeAsServed(std::move(served));
    }
    ~ServedTime() { SetFolderTimeAsServed({}); }
};

// A file server that stamps coarsely, its clock behind this workstation's: a journal made after a
// look leaves the folder's change time as it was, and that time lies long before the look. The
// look is trusted only once a listing is made the margin after this workstation first saw that
// time, by its own clock: the next look lists the folder again and finds the journal of a program
// killed in its save since. Once the margin has passed, a listing is trusted, and the looks after
// it list nothing while nothing changes.
TEST(ReadLook, AJournalUnderACoarseClockBehindThisWorkstationsIsFound) {
    const ServedTime coarse([](const struct timespec&) { return timespec{1000000000, 0}; });
    ScopedRecordingMessageBoxes boxes;
    boxes.Answer(mb::OK);
    const std::vector<std::string> alpha{"ALPHA.DAT"};
    for (int64_t n = 1; n < 40; ++n) {
        Yard y;
        Workstation other(y, false, n);
        ASSERT_TRUE(other.ready);
        const Snapshot before = Take(y.data);
        const std::vector<std::string> files{y.data + "ALPHA.DAT"};
        ASSERT_EQ(LookBeforeReading(files, y.data).kind, ReadLook::Kind::Clear);
        ASSERT_TRUE(other.KilledInItsSave()) << "its save ended before write call " << n;
        if (Read(y.data + "ALPHA.DAT") == before.at("ALPHA.DAT")) continue;
        EXPECT_EQ(LookBeforeReading(files, y.data).kind, ReadLook::Kind::Undone);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].title, "WORK UNDONE");
        EXPECT_SAME(Take(y.data), before);
        break;
    }
    ASSERT_EQ(boxes.shown().size(), 1u) << "no write call of the save finds ALPHA.DAT written";

    const ChangeMargin margin(std::chrono::milliseconds(1));
    Yard y;
    const std::vector<std::string> files{y.data + "ALPHA.DAT"};
    ASSERT_EQ(LookBeforeReading(files, y.data).kind, ReadLook::Kind::Clear);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the margin passes on this workstation's clock
    ASSERT_EQ(LookBeforeReading(files, y.data).kind, ReadLook::Kind::Clear);
    const uint64_t listed = FolderListings();
    EXPECT_EQ(LookBeforeReading(files, y.data).kind, ReadLook::Kind::Clear);
    EXPECT_EQ(FolderListings(), listed);
}

}  // namespace
}  // namespace corvane
