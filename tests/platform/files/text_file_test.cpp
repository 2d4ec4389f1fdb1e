// The text work files: whole reads and writes, appends, lines, names and errors.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files/temp_folder.h"
#include "platform/files/text_file.h"
#include "platform/runtime/runtime_error.h"
#include "support/raised_error.h"

namespace corvane {
namespace {

using testing::RaisedError;
using testing::TempFolder;

// A first write of over 5000 bytes, then a shorter one: a write that did not cut the file to its
// new length would leave the old tail after the new text.
TEST(TextFile, WriteReplacesTheWholeFileByteForByte) {
    TempFolder dir;
    const std::string report = dir / "ACCTLIST.RPT";
    WriteTextFile(report, std::string(5000, 'x') + "\r\n");
    // The text mixes an escape, form feeds, a byte above 0x7f and, through the two-byte length
    // given, a NUL followed by 'a', so any byte-translating or C-string handling would show up in
    // the compare.
    const std::string text = std::string("\x1b" "E  TICKET REPORT\r\n\x0c\r\n") + "caf\xe9\r\n" + std::string("\0a", 2);
    WriteTextFile(report, text);
    EXPECT_EQ(ReadTextFile(report), text);  // the longer earlier file is gone entirely
    // Nothing but the report is left in the folder.
    int entries = 0;
    // Each entry adds 1; a temporary file left behind by the replacement would make the count 2.
    for (auto& e : std::filesystem::directory_iterator(dir.path())) entries += e.exists();
    EXPECT_EQ(entries, 1);
}

TEST(TextFile, AppendCreatesAndThenAdds) {
    TempFolder dir;
    const std::string iif = dir / "QARPAYMT.IIF";
    AppendTextFile(iif, "!TRNS\t\r\n");
    AppendTextFile(iif, "TRNS\t\r\n");
    // An empty append adds nothing and raises no error.
    AppendTextFile(iif, "");
    EXPECT_EQ(ReadTextFile(iif), "!TRNS\t\r\nTRNS\t\r\n");
}

TEST(TextFile, LinesSplitAtEveryKindOfLineEnd) {
    TempFolder dir;
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"ONE\r\nTWO\r\n", {"ONE", "TWO"}},
        {"ONE\r\n\r\nTHREE", {"ONE", "", "THREE"}},
        {"CR\rLF\nEND", {"CR", "LF", "END"}},
        {"\x0c\r\n  \x0c  \r\n", {"\x0c", "  \x0c  "}},
        {"\r\n", {""}},
    };
    // One file is rewritten for every case, so each case also relies on WriteTextFile dropping the
    // last case's text.
    for (const Case& c : cases) {
        WriteTextFile(dir / "VOUCHER.RPT", c.text);
        EXPECT_EQ(ReadTextLines(dir / "VOUCHER.RPT"), c.lines) << ::testing::PrintToString(c.text);
    }
}

TEST(TextFile, NamesMatchWithoutRegardToCase) {
    TempFolder dir;
    WriteTextFile(dir / "acctlist.rpt", "old");
    // The upper-case write lands in the lower-case file and keeps that name on disk, which is why
    // the upper-case path must not exist afterwards.
    WriteTextFile(dir / "ACCTLIST.RPT", "new");
    AppendTextFile(dir / "AcctList.Rpt", "er");
    EXPECT_EQ(ReadTextFile(dir / "acctlist.rpt"), "newer");
    EXPECT_FALSE(std::filesystem::exists(dir / "ACCTLIST.RPT"));
    DeleteTextFile(dir / "ACCTLIST.RPT");
    EXPECT_FALSE(std::filesystem::exists(dir / "acctlist.rpt"));
}

TEST(TextFile, Errors) {
    TempFolder dir;
    struct Case {
        const char* what;
        std::function<void()> fn;
        int error;
    } cases[] = {
        {"read a missing file", [&] { ReadTextFile(dir / "NONE.RPT"); }, 53},
        {"lines of a missing file", [&] { ReadTextLines(dir / "NONE.RPT"); }, 53},
        {"delete a missing file", [&] { DeleteTextFile(dir / "NONE.RPT"); }, 53},
        {"read in a missing folder", [&] { ReadTextFile(dir / "NODIR/A.RPT"); }, 76},
        {"write in a missing folder", [&] { WriteTextFile(dir / "NODIR/A.RPT", "x"); }, 76},
        {"append in a missing folder", [&] { AppendTextFile(dir / "NODIR/A.IIF", "x"); }, 76},
    };
    // RaisedError gives the error number the call raised: 53 for a missing file, 76 for a missing
    // folder.
    for (const Case& c : cases) EXPECT_EQ(RaisedError(c.fn), c.error) << c.what;
}

// The temporary file of a replacement whose writer was killed before it took its name: the
// start of a program removes it, and only when its writer is gone.
TEST(TextFile, AStartRemovesTheTempFilesOfWritersGoneAndNoOthers) {
    TempFolder dir;
    // The child exits at once and is reaped, so its process id names a process that is gone.
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    // Temporary names take the form ".corvane-<process id>-<six characters>"; the "short" and
    // ".RPT" names do not fit it.
    const std::string of_gone = ".corvane-" + std::to_string(gone) + "-";
    const std::vector<std::string> names = {
        of_gone + "aB3xY9",                                       // its writer gone: removed
        of_gone + "Lk0ck1",                                       // locked: a writer elsewhere
        ".corvane-" + std::to_string(::getpid()) + "-Mine01",     // this program's own
        ".corvane-" + std::to_string(::getppid()) + "-Runs01",    // a program still running
        of_gone + "short", of_gone + "aB3xY9.RPT", "VOUCHER.RPT",  // not temporary files
    };
    for (const std::string& name : names) std::ofstream(dir / name) << "text";
    // An open-file-description write lock over the whole file (l_len 0) marks a writer still at
    // work, even though the process id in its name is gone.
    const int held = ::open((dir / names[1]).c_str(), O_RDWR | O_CLOEXEC);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(held, F_OFD_SETLK, &lock), 0);

    RemoveAbandonedTempFiles(dir.path());
    ::close(held);

    std::set<std::string> left;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) left.insert(e.path().filename().string());
    // Only names[0] may go: dead writer, no lock, right form.
    EXPECT_EQ(left, std::set<std::string>(names.begin() + 1, names.end()));
}

}  // namespace
}  // namespace corvane
