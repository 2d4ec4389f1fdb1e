// Sharing clauses between programs, tested between real processes.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files/other_program.h"
#include "platform/files/record_file.h"
#include "platform/files/share_locks.h"
#include "platform/files/temp_folder.h"
#include "platform/runtime/runtime_error.h"
#include "support/hang_guard.h"

namespace corvane {
namespace {

using testing::kHangGuard;
using testing::OtherProgram;
using testing::TempFolder;

struct Mode {
    Access access;
    Share share;
};

const char* Name(Access a) {
    switch (a) {
        case Access::Read: return "Read";
        case Access::Write: return "Write";
        case Access::ReadWrite: return "ReadWrite";
    }
    return "?";
}

const char* Name(Share s) {
    switch (s) {
        case Share::Shared: return "Shared";
        case Share::LockRead: return "LockRead";
        case Share::LockWrite: return "LockWrite";
        case Share::LockReadWrite: return "LockReadWrite";
        case Share::Default: return "Default";
    }
    return "?";
}

std::string Name(const Mode& m) { return std::string(Name(m.access)) + "/" + Name(m.share); }

std::vector<Mode> AllModes() {
    std::vector<Mode> modes;
    for (Access a : {Access::Read, Access::Write, Access::ReadWrite}) {
        for (Share s : {Share::Shared, Share::LockRead, Share::LockWrite, Share::LockReadWrite,
                        Share::Default}) {
            modes.push_back({a, s});
        }
    }
    return modes;
}

// The Windows rule, stated from the sharing side: every open names the accesses it lets
// others have; a new open is refused unless each side lets the other have what it asked.
bool Reads(const Mode& m) { return m.access != Access::Write; }
bool Writes(const Mode& m) { return m.access != Access::Read; }
bool LetsRead(const Mode& m) { return m.share != Share::LockRead && m.share != Share::LockReadWrite; }
bool LetsWrite(const Mode& m) { return m.share != Share::LockWrite && m.share != Share::LockReadWrite; }
bool WindowsRefuses(const Mode& held, const Mode& second) {
    return (Reads(second) && !LetsRead(held)) || (Writes(second) && !LetsWrite(held)) ||
           (Reads(held) && !LetsRead(second)) || (Writes(held) && !LetsWrite(second));
}

// Whether the share modes let the open in now: refused at once rather than after the wait an
// open makes for another program's save.
int TryOpen(const std::string& path, const Mode& m) {
    try {
        RecordFile f(path, 16, m.access, m.share, kRefuseAtOnce);
        return 0;
    } catch (const RuntimeError& e) {
        return e.number();
    }
}

// The rule itself, on the cases that a clerk's programs meet.
TEST(SharingRule, NamedCases) {
    const Mode read_shared{Access::Read, Share::Shared};
    const Mode read_denywrite{Access::Read, Share::LockWrite};
    const Mode rw_exclusive{Access::ReadWrite, Share::LockReadWrite};
    const Mode rw_denywrite{Access::ReadWrite, Share::LockWrite};
    const Mode rw_shared{Access::ReadWrite, Share::Shared};
    const Mode rw_plain{Access::ReadWrite, Share::Default};
    const Mode write_denyread{Access::Write, Share::LockRead};
    struct Case {
        Mode held, second;
        bool refused;
    } cases[] = {
        {rw_denywrite, read_shared, false},     // deny-write lets readers in
        {rw_denywrite, rw_shared, true},        // ... and keeps writers out
        {read_denywrite, read_denywrite, false},
        {read_shared, read_denywrite, false},
        {rw_shared, read_denywrite, true},      // cannot deny writing to a writer already in
        {rw_shared, rw_shared, false},          // shared opens coexist
        {rw_plain, rw_plain, false},            // no clause denies nothing
        {rw_plain, read_denywrite, true},       // but cannot shut out a writer already in
        {rw_plain, rw_exclusive, true},
        {write_denyread, {Access::Write, Share::Shared}, false},
        {write_denyread, read_shared, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowsRefuses(c.held, c.second), c.refused) << Name(c.held) << " then " << Name(c.second);
    }
    for (const Mode& m : AllModes()) EXPECT_TRUE(WindowsRefuses(rw_exclusive, m)) << Name(m);
    for (const Mode& m : AllModes()) {
        EXPECT_TRUE(WindowsRefuses({Access::Read, Share::LockReadWrite}, m)) << Name(m);
    }
}

// Every holder against every second opener, the holder being another process.
TEST(ShareModes, MatrixBetweenTwoProcessesFollowsTheWindowsRule) {
    TempFolder dir;
    const std::string path = dir / "TICKET.DAT";
    { RecordFile create(path, 16, Access::Write, Share::Shared); }
    std::vector<std::string> wrong;
    for (const Mode& held : AllModes()) {
        OtherProgram other;
        ASSERT_EQ(other.Open(path, 16, held.access, held.share), 0) << Name(held);
        for (const Mode& second : AllModes()) {
            int got = TryOpen(path, second);
            int want = WindowsRefuses(held, second) ? err::PermissionDenied : 0;
            if (got != want) {
                wrong.push_back(Name(held) + " then " + Name(second) + ": got " + std::to_string(got));
            }
        }
    }
    EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
}

TEST(ShareModes, SecondOpenInsideOneProgramSucceedsWhileAnotherProgramIsRefused) {
    TempFolder dir;
    const std::string path = dir / "TICKET.DAT";
    RecordFile walk(path, 16, Access::ReadWrite, Share::LockReadWrite);
    walk.Put(3, "TICKET-3");
    {
        // The per-ticket read of a report walk, while the walk holds the file.
        RecordFile again(path, 16, Access::ReadWrite, Share::LockReadWrite);
        EXPECT_EQ(again.Get(3).substr(0, 8), "TICKET-3");
        OtherProgram other;
        EXPECT_EQ(other.Open(path, 16, Access::ReadWrite, Share::LockReadWrite, kRefuseAtOnce), err::PermissionDenied);
        EXPECT_EQ(other.Open(path, 16, Access::Read, Share::Shared, kRefuseAtOnce), err::PermissionDenied);
    }
    {
        OtherProgram other;  // the walk's own open still holds the file
        EXPECT_EQ(other.Open(path, 16, Access::Read, Share::Shared, kRefuseAtOnce), err::PermissionDenied);
    }
    walk.Close();
    OtherProgram other;
    EXPECT_EQ(other.Open(path, 16, Access::ReadWrite, Share::LockReadWrite), 0);
}

TEST(ShareModes, ClosingOrKillingTheHolderReleases) {
    TempFolder dir;
    const std::string path = dir / "NXTICK.DAT";
    const Mode exclusive{Access::ReadWrite, Share::LockReadWrite};
    {
        OtherProgram holder;
        ASSERT_EQ(holder.Open(path, 16, exclusive.access, exclusive.share), 0);
        EXPECT_EQ(TryOpen(path, {Access::Read, Share::Shared}), err::PermissionDenied);
        ASSERT_EQ(holder.Close(0), 0);
        EXPECT_EQ(TryOpen(path, exclusive), 0);
    }
    {
        OtherProgram holder;
        ASSERT_EQ(holder.Open(path, 16, exclusive.access, exclusive.share), 0);
        EXPECT_EQ(TryOpen(path, exclusive), err::PermissionDenied);
        holder.Kill();
        EXPECT_EQ(TryOpen(path, exclusive), 0);
    }
}

// A close lets go of an open file only with its last reference, and another process may hold
// one a moment longer (one reading this program's open files from /proc does; here a second
// descriptor of the same open file stands for it): the closed open keeps no byte meanwhile, so
// the program opens the file again at once, as another program would.
TEST(ShareModes, AClosedOpenKeepsNoByteWhileAReferenceToItLingers) {
    TempFolder dir;
    const std::string path = dir / "TICKLIST.DAT";
    { RecordFile create(path, 16, Access::Write, Share::Shared); }
    for (const Mode& first : {Mode{Access::Read, Share::Default}, Mode{Access::ReadWrite, Share::LockReadWrite}}) {
        int lingering = -1;
        {
            RecordFile f(path, 16, first.access, first.share);
            struct stat st {};
            ASSERT_EQ(::stat(path.c_str(), &st), 0);
            lingering = ::fcntl(SharedFileDescriptor(FindSharedFile(st.st_dev, st.st_ino)), F_DUPFD_CLOEXEC, 0);
            ASSERT_GE(lingering, 0);
        }
        EXPECT_EQ(TryOpen(path, {Access::ReadWrite, Share::LockReadWrite}), 0);
        OtherProgram other;
        EXPECT_EQ(other.Open(path, 16, Access::ReadWrite, Share::LockReadWrite, kRefuseAtOnce), 0);
        ::close(lingering);
    }
}

// A program's opens of one file are one claim to others; closing one open gives back only
// what no other open of that program still needs.
TEST(ShareModes, ClosingOneOfAProgramsOpensKeepsWhatTheOthersNeed) {
    TempFolder dir;
    const std::string path = dir / "LOTINFO.DAT";
    { RecordFile create(path, 16, Access::Write, Share::Shared); }
    OtherProgram other;
    ASSERT_EQ(other.Open(path, 16, Access::Read, Share::Shared), 0);     // handle 0
    ASSERT_EQ(other.Open(path, 16, Access::Read, Share::LockWrite), 0);  // handle 1
    ASSERT_EQ(other.Open(path, 16, Access::Read, Share::LockWrite), 0);  // handle 2
    EXPECT_EQ(TryOpen(path, {Access::ReadWrite, Share::Shared}), err::PermissionDenied);
    ASSERT_EQ(other.Close(1), 0);
    EXPECT_EQ(TryOpen(path, {Access::ReadWrite, Share::Shared}), err::PermissionDenied);
    ASSERT_EQ(other.Close(2), 0);
    EXPECT_EQ(TryOpen(path, {Access::ReadWrite, Share::Shared}), 0);
    EXPECT_EQ(TryOpen(path, {Access::Read, Share::LockRead}), err::PermissionDenied);  // 0 still reads
}

// Each share byte is taken as a lock of its own: a network file system whose server keeps the
// locks (SMB) frees on an unlock only the locks lying wholly inside it, so a lock over several
// bytes given back in parts would keep other workstations out until the program ends. (The
// local kernel merges a program's adjacent locks, so only the calls show it: they are watched
// under strace.)
TEST(ShareModes, EveryShareByteIsTakenAsALockOfItsOwn) {
    if (std::system("strace -V > /dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
    TempFolder dir;
    const std::string path = dir / "VENDOR.DAT";
    { RecordFile create(path, 16, Access::Write, Share::Shared); }
    const std::string log = dir / "calls.txt";
    // (The leak check of the sanitizer build cannot run under ptrace.)
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 strace -qq -f -e trace=fcntl -o '" + log + "' '" SHARE_CLAIMS_PATH "' '" + path +
                                "' > '" + dir / "out.txt" + "' 2>&1";
    if (std::system(command.c_str()) != 0) {
        std::ifstream out(dir / "out.txt");
        GTEST_SKIP() << "strace cannot trace here: " << out.rdbuf();
    }
    std::ifstream in(log);
    int taken = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.find("F_OFD_SETLK") == std::string::npos || line.find("F_UNLCK") != std::string::npos) continue;
        const size_t start = line.find("l_start=");
        if (start == std::string::npos || std::stoll(line.substr(start + 8)) < kShareLockBase) continue;
        ++taken;
        EXPECT_NE(line.find("l_len=1}"), std::string::npos) << line;
    }
    // The gate twice, and the open-read, deny-write and open-write bytes.
    EXPECT_EQ(taken, 5);
}

// Only another program's hold is waited for: an open that meets one tries again, sleeping between
// its tries, and is refused with error 70 once the wait is over, also through a descriptor this
// user may only read; a refusal of another kind is raised at once, with no sleep (a file this
// user may not write opened for writing, afresh or while the program reads it, a missing file).
// Each case is a program of its own, whose sleeps are watched under strace; the other program
// holds the file past the wait.
TEST(ShareModes, OnlyAnotherProgramsHoldIsWaitedFor) {
    if (std::system("strace -V > /dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
    TempFolder dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const std::string held = dir / "TICKET.DAT";
    const std::string unheld = dir / "VENDOR.DAT";
    for (const std::string& path : {held, unheld}) {
        { RecordFile create(path, 16, Access::Write, Share::Shared); }
        ASSERT_EQ(::chmod(path.c_str(), 0644), 0);  // written by its owner (root) only
    }
    OtherProgram other;
    ASSERT_EQ(other.Open(held, 16, Access::ReadWrite, Share::LockReadWrite), 0);
    const bool as_root = ::geteuid() == 0;
    const struct {
        const char* what;
        std::string path;
        const char* mode;
        bool read_only_user;
        int error;
        bool waits;
    } cases[] = {
        {"a read of a file another program holds", held, "read", false, err::PermissionDenied, true},
        {"the same through a descriptor this user may only read", held, "read", true, err::PermissionDenied, true},
        {"a write open of a file this user may not write", unheld, "write", true, err::PermissionDenied, false},
        {"the same while this program reads it", unheld, "read write", true, err::PermissionDenied, false},
        {"a read of a missing file", dir / "SHIPPER.DAT", "read", false, err::FileNotFound, false},
    };
    for (const auto& c : cases) {
        if (c.read_only_user && !as_root) continue;  // needs root to run a program as another user
        SCOPED_TRACE(c.what);
        const std::string log = dir / "calls.txt";
        const std::string out = dir / "out.txt";
        // (The leak check of the sanitizer build cannot run under ptrace.)
        const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 strace -qq -f -e trace=nanosleep,clock_nanosleep ") +
                                    (c.read_only_user ? "-u nobody " : "") + "-o '" + log + "' '" OPEN_ONCE_PATH "' '" +
                                    c.path + "' " + c.mode + " > '" + out + "' 2>&1";
        if (std::system(command.c_str()) != 0) GTEST_SKIP() << "strace cannot trace here: " << std::ifstream(out).rdbuf();
        int error = -1;
        std::ifstream(out) >> error;
        EXPECT_EQ(error, c.error);
        std::ifstream calls(log);
        int sleeps = 0;
        for (std::string line; std::getline(calls, line);) sleeps += line.find("nanosleep(") != std::string::npos;
        EXPECT_EQ(sleeps > 0, c.waits) << sleeps << " sleeps";
    }
}

// Several programs open one file at random modes; every open that succeeds records its
// claim in shared memory and checks it against the claims of the others while it holds the
// file. A refused open is fine; two conflicting opens at once are a violation. The opens are
// refused at once, not after a wait, so that the check and the taking of the bytes race as
// often as they can.
TEST(ShareModes, StressOfRandomOpensRecordsNoViolation) {
    constexpr int kPrograms = 4;
    constexpr int kOpensEach = 6000;
    struct Board {
        std::atomic<int> held[kPrograms];  // index into AllModes() + 1, 0 = nothing held
        std::atomic<int> start, opened, refused, failed, violations;
    };
    void* mem = ::mmap(nullptr, sizeof(Board), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mem, MAP_FAILED);
    Board* board = new (mem) Board{};
    TempFolder dir;
    const std::string path = dir / "TICKLIST.DAT";
    { RecordFile create(path, 16, Access::Write, Share::Shared); }
    const std::vector<Mode> modes = AllModes();

    std::vector<pid_t> children;
    for (int p = 0; p < kPrograms; ++p) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::alarm(static_cast<unsigned>(2 * kHangGuard.count()));  // the parent's guard ends it first
            std::mt19937 rng(1234 + p);
            while (board->start.load() == 0) {
            }
            for (int i = 0; i < kOpensEach; ++i) {
                int m = static_cast<int>(rng() % modes.size());
                try {
                    RecordFile f(path, 16, modes[m].access, modes[m].share, kRefuseAtOnce);
                    board->held[p].store(m + 1);
                    for (int round = 0; round < 2; ++round) {
                        for (int q = 0; q < kPrograms; ++q) {
                            int other = board->held[q].load();
                            if (q != p && other != 0 && WindowsRefuses(modes[other - 1], modes[m])) {
                                board->violations.fetch_add(1);
                            }
                        }
                    }
                    board->held[p].store(0);
                    board->opened.fetch_add(1);
                } catch (const RuntimeError& e) {
                    (e.number() == err::PermissionDenied ? board->refused : board->failed).fetch_add(1);
                }
            }
            ::_exit(0);
        }
        children.push_back(pid);
    }
    auto started = std::chrono::steady_clock::now();
    board->start.store(1);
    for (pid_t pid : children) {
        int status = -1;
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            // A hang guard, not a speed check: on a busy machine the programs take turns slowly.
            if (std::chrono::steady_clock::now() - started > kHangGuard) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                ADD_FAILURE() << "a stress program did not finish in time";
                break;
            }
            ::usleep(2000);
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(board->violations.load(), 0);
    EXPECT_EQ(board->failed.load(), 0);
    EXPECT_EQ(board->opened.load() + board->refused.load(), kPrograms * kOpensEach);
    EXPECT_GT(board->refused.load(), 0);  // the programs really did meet each other
    EXPECT_GT(board->opened.load(), 0);
    ::munmap(mem, sizeof(Board));
}

}  // namespace
}  // namespace corvane
