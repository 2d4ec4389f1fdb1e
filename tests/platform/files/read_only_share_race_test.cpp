// A program that cannot write a data file (no write permission) opens it through a read-only
// descriptor; its opens must keep the sharing rules against other programs, even when they
// open at the same instant. Needs root, to run programs as an unprivileged user.
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <new>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "platform/files/record_file.h"
#include "platform/files/temp_folder.h"
#include "platform/runtime/runtime_error.h"
#include "support/hang_guard.h"

namespace corvane {
namespace {

using testing::kHangGuard;
using testing::TempFolder;

constexpr uid_t kNobody = 65534;

struct Side {
    bool read_only_user;  // runs as a user without write permission on the file
    Access access;
    Share share;
};

struct Race {
    const char* what;
    Side side[2];
    // Two read-only programs each take their bytes before checking, so at the same instant
    // both may see the other and refuse; with a program that can write, one always gets in.
    bool both_may_refuse = false;
};

// Two programs, each told by the board when to open (both at once) and when to close.
struct Board {
    std::atomic<int> start{0};    // round to open in
    std::atomic<int> release{0};  // round whose opens to close
    std::atomic<int> result[2];   // per side: 0 opened, else the error number; -1 pending
    std::atomic<int> closed[2];   // per side: last round closed
};

class ReadOnlyShareRace : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a program as another user";
        // The folder open to every user, the file writable by its owner (root) only.
        ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
        { RecordFile create(path, 16, Access::Write, Share::Shared); }
        ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    }

    // Runs rounds of the race; returns how many rounds let both in, and counts the rounds.
    int RunRaces(const Race& race, int rounds, int& ran, int& one_in);

    TempFolder dir;
    const std::string path = dir / "TICKLIST.DAT";
};

[[noreturn]] void RunSide(Board* board, int me, const Side& side, const std::string& path, int rounds) {
    // A hang guard only: the parent kills the sides when its own wait is over.
    ::alarm(static_cast<unsigned>(2 * kHangGuard.count()));
    if (side.read_only_user && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(3);
    std::mt19937 rng(7 + me);
    for (int round = 1; round <= rounds; ++round) {
        while (board->start.load() < round) ::sched_yield();
        // A few hundred nanoseconds of head start either way, so that every interleaving
        // of the two opens' steps comes up.
        for (int spin = static_cast<int>(rng() % 64); spin > 0; --spin) std::atomic_signal_fence(std::memory_order_seq_cst);
        std::unique_ptr<RecordFile> f;
        int result = 0;
        try {
            // Refused at once: the side let in holds the file until both have answered.
            f = std::make_unique<RecordFile>(path, 16, side.access, side.share, kRefuseAtOnce);
        } catch (const RuntimeError& e) {
            result = e.number();
        }
        board->result[me].store(result);
        while (board->release.load() < round) ::sched_yield();
        f.reset();
        board->closed[me].store(round);
    }
    ::_exit(0);
}

int ReadOnlyShareRace::RunRaces(const Race& race, int rounds, int& ran, int& one_in) {
    void* mem = ::mmap(nullptr, sizeof(Board), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (mem == MAP_FAILED) return -1;
    Board* board = new (mem) Board{};
    pid_t pids[2];
    for (int s = 0; s < 2; ++s) {
        board->closed[s].store(0);
        pids[s] = ::fork();
        if (pids[s] == 0) RunSide(board, s, race.side[s], path, rounds);
    }
    // A hang guard, not a speed check: on a loaded machine (a parallel build beside the suite)
    // the three processes take turns slowly, and 400 rounds have taken over 20 s.
    auto deadline = std::chrono::steady_clock::now() + kHangGuard;
    auto wait_for = [&](auto done) {
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            ::sched_yield();
        }
        return true;
    };
    int both_in = 0;
    ran = one_in = 0;
    for (int round = 1; round <= rounds; ++round) {
        board->result[0].store(-1);
        board->result[1].store(-1);
        board->start.store(round);
        if (!wait_for([&] { return board->result[0].load() >= 0 && board->result[1].load() >= 0; })) break;
        int a = board->result[0].load(), b = board->result[1].load();
        EXPECT_TRUE(a == 0 || a == err::PermissionDenied) << race.what << ": " << a;
        EXPECT_TRUE(b == 0 || b == err::PermissionDenied) << race.what << ": " << b;
        if (a == 0 && b == 0) ++both_in;
        if ((a == 0) != (b == 0)) ++one_in;
        board->release.store(round);
        if (!wait_for([&] { return board->closed[0].load() == round && board->closed[1].load() == round; })) break;
        ++ran;
    }
    board->start.store(rounds + 1);
    board->release.store(rounds + 1);
    for (pid_t pid : pids) {
        if (ran < rounds) ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    ::munmap(mem, sizeof(Board));
    return both_in;
}

TEST_F(ReadOnlyShareRace, ConflictingOpensAtTheSameInstantNeverBothGetIn) {
    const Race races[] = {
        {"read-only user's read with lock write / another user's read-write",
         {{true, Access::Read, Share::LockWrite}, {false, Access::ReadWrite, Share::Shared}}},
        {"read-only user's read / another user's read-write with lock read",
         {{true, Access::Read, Share::Shared}, {false, Access::ReadWrite, Share::LockRead}}},
        {"two read-only users: read with lock read-write / read",
         {{true, Access::Read, Share::LockReadWrite}, {true, Access::Read, Share::Shared}},
         true},
    };
    constexpr int kRounds = 400;
    for (const Race& race : races) {
        int ran = 0, one_in = 0;
        EXPECT_EQ(RunRaces(race, kRounds, ran, one_in), 0) << race.what << ": both opens got in";
        EXPECT_EQ(ran, kRounds) << race.what << ": the rounds did not finish in time";
        if (race.both_may_refuse) {
            EXPECT_GT(one_in, 0) << race.what << ": never one let in";
        } else {
            EXPECT_EQ(one_in, ran) << race.what << ": a round with both refused";
        }
    }
}

TEST_F(ReadOnlyShareRace, OpensThatDoNotConflictAreBothLetIn) {
    const Race race{"read-only user's read with lock write / another user's read",
                    {{true, Access::Read, Share::LockWrite}, {false, Access::Read, Share::Shared}}};
    int ran = 0, one_in = 0;
    RunRaces(race, 200, ran, one_in);
    EXPECT_EQ(ran, 200);
    EXPECT_EQ(one_in, 0) << "an open refused although nothing conflicts";
}

}  // namespace
}  // namespace corvane
