// Record files inside one program: numbering, counts, NUL reads, errors, names, registry.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/files/record_file.h"
#include "platform/files/share_locks.h"
#include "platform/files/temp_folder.h"
#include "platform/runtime/runtime_error.h"
#include "support/raised_error.h"

namespace corvane {
namespace {

using testing::RaisedError;
using testing::TempFolder;

// The stream is a temporary, so it is destroyed and its bytes flushed to the file before the next
// statement opens the same path; it truncates any earlier contents.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(RecordFile, RecordCountRoundsTheLastPartRecordToNearestHalfToEven) {
    TempFolder dir;
    struct Case {
        int length;  // file length in bytes, records of 10
        int count;
    } cases[] = {
        {0, 0}, {4, 0}, {5, 0},    // half of a first record: to the even 0
        {6, 1}, {10, 1}, {14, 1},  //
        {15, 2},                   // 1.5 goes to 2
        {25, 2},                   // 2.5 goes to 2
        {26, 3}, {35, 4}, {45, 4},
    };
    for (const Case& c : cases) {
        // Each case rewrites the same file, truncating it to the new length before a fresh
        // read-only open.
        WriteBytes(dir / "LOTDATA.DAT", std::string(c.length, 'x'));
        RecordFile f(dir / "LOTDATA.DAT", 10, Access::Read, Share::Shared);
        EXPECT_EQ(f.RecordCount(), c.count) << c.length << " bytes";
    }
}

TEST(RecordFile, NeverWrittenRecordsAndReadsPastTheEndAreNuls) {
    TempFolder dir;
    RecordFile f(dir / "VENDOR.DAT", 8, Access::ReadWrite, Share::LockWrite);
    // Records are numbered from 1, so record 3 of 8-byte records fills bytes 16 to 23 and the new
    // file grows to 24 bytes, leaving records 1 and 2 as NUL holes.
    f.Put(3, "ABCDEFGH");
    EXPECT_EQ(f.RecordCount(), 3);
    EXPECT_EQ(f.Get(1), std::string(8, '\0'));  // a hole before record 3
    EXPECT_EQ(f.Get(3), "ABCDEFGH");
    EXPECT_EQ(f.Get(4), std::string(8, '\0'));
    // A record far beyond the end still reads as NULs and raises no error.
    EXPECT_EQ(f.Get(1000000), std::string(8, '\0'));
    EXPECT_EQ(std::filesystem::file_size(dir / "VENDOR.DAT"), 24u);  // reads never extend it

    // A part-record at the end reads its bytes, then NULs.
    WriteBytes(dir / "PART.DAT", "ABCDEFGHIJK");
    RecordFile part(dir / "PART.DAT", 8, Access::Read, Share::Shared);
    // Record 2 of 8-byte records starts at byte 8, so an 11-byte file gives the three bytes "IJK"
    // followed by five NULs.
    EXPECT_EQ(part.Get(2), std::string("IJK") + std::string(5, '\0'));
}

TEST(RecordFile, PutWritesExactlyOneRecordPaddingWithBlanksOrCutting) {
    TempFolder dir;
    RecordFile f(dir / "PRINTERS.DAT", 6, Access::ReadWrite, Share::Default);
    f.Put(1, "AB");
    // Nine characters into a 6-byte record are cut to "123456"; "AB" above was padded with four
    // blanks, and NULs inside the data are kept while the padding after them is blanks.
    f.Put(2, "123456789");
    f.Put(3, std::string("\0\0x", 3));
    // The file is closed before the ifstream reads its bytes back.
    f.Close();
    std::ifstream in(dir / "PRINTERS.DAT", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes, std::string("AB    123456") + std::string("\0\0x   ", 6));
}

TEST(RecordFile, RunTimeErrorsOfOpensAndRecordNumbers) {
    TempFolder dir;
    WriteBytes(dir / "SYSTEM.DAT", std::string(256, ' '));
    RecordFile reader(dir / "SYSTEM.DAT", 256, Access::Read, Share::Shared);
    RecordFile writer(dir / "SYSTEM.DAT", 256, Access::Write, Share::Shared);
    // Opened and then closed at once, so the cases can exercise use of a closed file.
    RecordFile closed(dir / "SYSTEM.DAT", 256, Access::ReadWrite, Share::Shared);
    closed.Close();
    struct Case {
        const char* what;
        std::function<void()> fn;
        int error;
    } cases[] = {
        {"read open of a missing file", [&] { RecordFile(dir / "NOFILE.DAT", 8, Access::Read, Share::Shared); }, 53},
        {"missing folder", [&] { RecordFile(dir / "NODIR/X.DAT", 8, Access::Read, Share::Shared); }, 76},
        {"missing folder, write", [&] { RecordFile(dir / "NODIR/X.DAT", 8, Access::Write, Share::Shared); }, 76},
        {"record 0", [&] { reader.Get(0); }, 63},
        {"record -1", [&] { reader.Get(-1); }, 63},
        {"put at record 0", [&] { writer.Put(0, "x"); }, 63},
        {"read from a write-only open", [&] { writer.Get(1); }, 54},
        {"write to a read-only open", [&] { reader.Put(1, "x"); }, 54},
        {"closed file", [&] { closed.Get(1); }, 52},
        {"record length 0", [&] { RecordFile(dir / "SYSTEM.DAT", 0, Access::Read, Share::Shared); }, 59},
    };
    // Each case expects the error number that RaisedError reports for the call; 0 would mean
    // nothing was raised.
    for (const Case& c : cases) EXPECT_EQ(RaisedError(c.fn), c.error) << c.what;
    EXPECT_FALSE(std::filesystem::exists(dir / "NOFILE.DAT"));  // a failed read open creates nothing
}

TEST(RecordFile, AnOpenWithWriteAccessCreatesTheFileEmpty) {
    TempFolder dir;
    for (Access a : {Access::Write, Access::ReadWrite}) {
        std::string name = a == Access::Write ? "W.DAT" : "RW.DAT";
        RecordFile f(dir / name, 64, a, Share::Default);
        EXPECT_EQ(f.RecordCount(), 0);
        EXPECT_TRUE(std::filesystem::exists(dir / name));
    }
}

// Runs fn in a child process as an ordinary user (dropping root when the tests run as root,
// since root may write any file); the child's exit status is fn's count of failed checks.
int AsOrdinaryUser(const std::function<int()>& fn) {
    pid_t pid = ::fork();
    if (pid == 0) {
        // The group is dropped before the user, since after setuid the process could no longer
        // change its group; exit code 100 marks a failed drop.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
        ::_exit(fn());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child killed by a signal gives 101, so the caller's expectation of 0 fails rather than
    // passing.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

TEST(RecordFile, ReadingAFileWeMayNotWriteStillWorks) {
    TempFolder dir;
    ::chmod(dir.path().c_str(), 0755);
    WriteBytes(dir / "MASTER.DAT", "COMPANY");
    ::chmod((dir / "MASTER.DAT").c_str(), 0444);
    EXPECT_EQ(AsOrdinaryUser([&] {
                  int failed = 0;
                  RecordFile f(dir / "MASTER.DAT", 7, Access::Read, Share::LockWrite);
                  RecordFile again(dir / "MASTER.DAT", 7, Access::Read, Share::Shared);
                  failed += f.Get(1) != "COMPANY";
                  failed += again.Get(1) != "COMPANY";
                  failed += RaisedError([&] { RecordFile(dir / "MASTER.DAT", 7, Access::ReadWrite, Share::Shared); }) != 70;
                  return failed;
              }),
              0);
}

TEST(RecordFile, NamesMatchWithoutRegardToCase) {
    TempFolder dir;
    WriteBytes(dir / "ticket.dat", "lower-case file!");
    // The upper-case name finds the existing lower-case file, and path() reports the name as it is
    // on disk.
    RecordFile f(dir / "TICKET.DAT", 16, Access::ReadWrite, Share::Shared);
    EXPECT_EQ(f.path(), dir / "ticket.dat");
    EXPECT_EQ(f.Get(1), "lower-case file!");
    f.Close();
    EXPECT_EQ(DataFile(dir.path(), "Ticket.Dat"), dir / "ticket.dat");
    // A new file keeps the name as the system writes it.
    EXPECT_EQ(DataFile(dir.path(), "NXTICK.DAT"), dir / "NXTICK.DAT");
    RecordFile created(DataFile(dir.path(), "NXTICK.DAT"), 4, Access::Write, Share::LockReadWrite);
    EXPECT_TRUE(std::filesystem::exists(dir / "NXTICK.DAT"));
}

TEST(RecordFile, CloseAllFilesClosesEveryOpenOfTheProgram) {
    TempFolder dir;
    RecordFile a(dir / "A.DAT", 4, Access::ReadWrite, Share::LockReadWrite);
    RecordFile b(dir / "A.DAT", 4, Access::Read, Share::Shared);
    RecordFile c(dir / "C.DAT", 4, Access::Write, Share::Shared);
    EXPECT_EQ(OpenFileCount(), 3);
    // Three opens but only two distinct files, A.DAT and C.DAT, so two shared entries.
    EXPECT_EQ(SharedFileCount(), 2);  // one lock descriptor a file
    CloseAllFiles();
    EXPECT_EQ(OpenFileCount(), 0);
    EXPECT_EQ(SharedFileCount(), 0);
    EXPECT_FALSE(a.is_open());
    // After CloseAllFiles, b counts as a closed file and raises 52 as any closed open does.
    EXPECT_EQ(RaisedError([&] { b.Get(1); }), 52);
    c.Close();  // closing again is harmless
}

TEST(DataFolder, IsTheExecutablesFolderWithASlash) {
    std::string why;
    // The call fills why with a reason when it fails, in which case the returned folder is empty.
    std::string folder = ExecutableDataFolder(&why);
    ASSERT_FALSE(folder.empty()) << why;
    EXPECT_EQ(folder.back(), '/');
    // The running test executable, test_platform_files, is expected to sit in that folder.
    EXPECT_TRUE(std::filesystem::exists(folder + "test_platform_files"));
}

}  // namespace
}  // namespace corvane
