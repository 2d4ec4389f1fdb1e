// The unit of work's all-or-nothing: a unit over several files (overwrites, growth, a cut and
// a regrowth, a file the unit creates, an appended text file) failed in the process at each of
// its write calls, or killed at each of them and then recovered as the next start would.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/records/unit_of_work.h"
#include "platform/files/folder_identity.h"
#include "platform/files/journal.h"
#include "platform/files/journal_files/journal_file.h"
#include "platform/files/journal_layout.h"
#include "support/undone_work.h"
#include "platform/files/record_file.h"
#include "platform/files/temp_folder.h"
#include "platform/files/text_file.h"
#include "platform/files/write_faults.h"
#include "platform/files/other_program.h"
#include "platform/runtime/runtime_error.h"
#include "support/folder_bytes.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

constexpr int kLength = 8;

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Every file of the folder but the journals, by name.
using Snapshot = std::map<std::string, std::string>;

Snapshot Take(const std::string& folder) {
    Snapshot s;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (!IsJournalName(name) && name != kFolderIdentityName) s[name] = testing::ReadBytes(e.path().string());
    }
    return s;
}

// A journal of a commit, with the old bytes of the pages it writes (a note of the files a
// unit's holds created is far smaller).
bool CommitJournalLeft(const std::string& folder);

std::optional<std::string> JournalOf(const std::string& folder) {
    for (const auto& e : fs::directory_iterator(folder))
        if (IsJournalName(e.path().filename().string())) return e.path().string();
    return std::nullopt;
}

// The records of a journal file from offset 0 on, as (offset, length): a note of the files the
// unit's holds created comes first, and the commit's journal follows it.
std::vector<std::pair<size_t, size_t>> Records(const std::string& bytes) {
    std::vector<std::pair<size_t, size_t>> records;
    for (size_t at = 0; at + 16 <= bytes.size() && bytes.compare(at, 8, "CVJRNL05") == 0;) {
        uint64_t length = 0;
        std::memcpy(&length, bytes.data() + at + 8, 8);
        if (length < 32 || at + length > bytes.size()) break;
        records.emplace_back(at, static_cast<size_t>(length));
        at += static_cast<size_t>(length);
    }
    return records;
}

bool CommitJournalLeft(const std::string& folder) {
    const std::optional<std::string> journal = JournalOf(folder);
    if (!journal || !testing::JournalHoldsAUnit(*journal)) return false;
    // The last record is the commit's; the file may hold an earlier, longer journal's bytes
    // past it.
    const auto records = Records(testing::ReadBytes(*journal));
    return !records.empty() && records.back().second > 4096;
}

// Two record files of several pages and a text file, before the unit.
void MakeFiles(const std::string& dir) {
    RecordFile a(dir + "ALPHA.DAT", kLength, Access::ReadWrite, Share::Shared);
    for (int r = 1; r <= 1200; ++r) a.Put(r, "A" + std::to_string(r));
    RecordFile b(dir + "BETA.DAT", kLength, Access::ReadWrite, Share::Shared);
    for (int r = 1; r <= 600; ++r) b.Put(r, "B" + std::to_string(r));
    WriteTextFile(dir + "EXPORT.IIF", "!HDR\r\n");
}

// The unit, checking as it goes that this program sees its own writes; `left` gets whether a
// commit that failed was left to the next start.
void Work(const std::string& dir, bool* left = nullptr) {
    UnitOfWork unit;
    unit.HoldAll({{dir + "ALPHA.DAT", kLength}, {dir + "BETA.DAT", kLength}, {dir + "GAMMA.DAT", kLength},
                  {dir + "EXPORT.IIF", 1}});
    unit.Describe("ticket 5001");
    RecordFile& a = unit.File(dir + "ALPHA.DAT");
    a.Put(2, "a2");
    for (int r = 700; r <= 1100; ++r) a.Put(r, "x");  // a run of whole pages
    a.Put(1500, "a1500");                                // growth past the end
    RecordFile b(dir + "BETA.DAT", kLength, Access::ReadWrite, Share::Default);  // another open
    b.Truncate(10);
    b.Put(20, "b20");  // records 11 to 19 read as NULs, not as the old bytes
    RecordFile& c = unit.File(dir + "GAMMA.DAT");
    c.Put(3, "c3");
    AppendTextFile(dir + "EXPORT.IIF", "TRNS\r\n");

    EXPECT_EQ(a.Get(2), "a2      ");
    EXPECT_EQ(RecordFile(dir + "ALPHA.DAT", kLength, Access::Read, Share::Default).RecordCount(), 1500);
    EXPECT_EQ(b.Get(15), std::string(kLength, '\0'));
    EXPECT_EQ(b.Get(10), "B10     ");
    EXPECT_EQ(unit.File(dir + "BETA.DAT").RecordCount(), 20);
    EXPECT_EQ(ReadTextFile(dir + "EXPORT.IIF"), "!HDR\r\nTRNS\r\n");
    b.Close();
    try {
        unit.Commit();
    } catch (const RuntimeError&) {
        if (left) *left = unit.LeftToNextStart();
        throw;
    }
}

std::string Differences(const Snapshot& now, const Snapshot& expected) {
    std::string text;
    for (const auto& [name, bytes] : now) {
        auto it = expected.find(name);
        if (it == expected.end()) text += name + " is new (" + std::to_string(bytes.size()) + " bytes); ";
        else if (it->second != bytes) text += name + " differs; ";
    }
    for (const auto& [name, bytes] : expected)
        if (!now.count(name)) text += name + " is missing; ";
    return text;
}

// A program's journal file stays between its units. What an earlier unit of the same program
// leaves in it: nothing (no earlier unit), a journal longer than the next one (its bytes past
// the next journal's end stay in the file), or one past the size a cleared journal keeps.
struct EarlierUnit {
    const char* what;
    int records;  // records of DELTA.DAT the earlier unit rewrites (0: no earlier unit)
};

// DELTA.DAT, of the given records, made before the program starts.
void MakeDelta(const std::string& dir, int records) {
    if (records > 0) WriteBytes(dir + "DELTA.DAT", std::string(static_cast<size_t>(records) * kLength, 'D'));
}

// The earlier unit: every record of DELTA.DAT rewritten, so that its journal holds them all.
void Earlier(const std::string& dir, int records) {
    if (records == 0) return;
    UnitOfWork unit;
    unit.HoldAll({{dir + "DELTA.DAT", kLength}});
    unit.Describe("an earlier save");
    RecordFile& delta = unit.File(dir + "DELTA.DAT");
    const std::string record(kLength, 'E');
    for (int r = 1; r <= records; ++r) delta.Put(r, record);
    unit.Commit();
}

Snapshot Expected(bool after, int earlier_records = 0) {
    TempFolder dir;
    MakeFiles(dir.path());
    MakeDelta(dir.path(), earlier_records);
    Earlier(dir.path(), earlier_records);
    if (after) Work(dir.path());
    return Take(dir.path());
}

TEST(UnitOfWorkJournal, AFailureAtAnyWriteCallLeavesEveryByteAsItWas) {
    const Snapshot before = Expected(false);
    const Snapshot after = Expected(true);
    ASSERT_NE(before, after);
    int failures = 0;
    for (int64_t n = 1;; ++n) {
        SCOPED_TRACE("write call " + std::to_string(n));
        TempFolder dir;
        MakeFiles(dir.path());
        ArmWriteFault(n, WriteFaultAction::Fail, n % 2 ? ENOSPC : EIO);
        int error = 0;
        try {
            Work(dir.path());
        } catch (const RuntimeError& e) {
            error = e.number();
        }
        DisarmWriteFault();
        if (error == 0) {
            EXPECT_EQ(Take(dir.path()), after);
            break;
        }
        ++failures;
        EXPECT_EQ(error, n % 2 ? 61 : 57);
        EXPECT_EQ(Take(dir.path()), before);
        EXPECT_TRUE(testing::RollBackJournals(dir.path()).empty());  // nothing left to undo
        ASSERT_LT(n, 100);
    }
    EXPECT_GT(failures, 5);
}

// The share gone from any write call on (each call from it fails): the unit is refused, or put
// back, or, where its commit point was written and cannot be taken back, ends in doubt with
// nothing put back and an error that says so; where its files could not be put back (the share
// gone at a data write or sync), the error says that the work stays on them until the next start
// undoes it. The next start leaves every file as before the unit or after it, never between.
TEST(UnitOfWorkJournal, TheShareGoneAtAnyWriteCallLeavesTheUnitBeforeOrAfterAtTheNextStart) {
    const Snapshot before = Expected(false);
    const Snapshot after = Expected(true);
    int in_doubt_points = 0, not_put_back_points = 0;
    for (int64_t n = 1;; ++n) {
        SCOPED_TRACE("the share gone from write call " + std::to_string(n));
        TempFolder dir;
        MakeFiles(dir.path());
        ArmWriteFault(n, WriteFaultAction::Gone);
        int error = 0;
        bool left = false;
        std::string text;
        try {
            Work(dir.path(), &left);
        } catch (const RuntimeError& e) {
            error = e.number();
            text = e.description();
        }
        DisarmWriteFault();
        if (error == 0) {
            EXPECT_EQ(Take(dir.path()), after);
            break;
        }
        EXPECT_EQ(error, 57);
        const bool in_doubt = text.find("ticket 5001 may be on file") != std::string::npos;
        const bool not_put_back = text.find("ticket 5001 was not saved, but what was written of it could not be put "
                                            "back: it stays on the files until the next start") != std::string::npos;
        EXPECT_EQ(left, in_doubt || not_put_back) << text;
        if (in_doubt) {
            ++in_doubt_points;
            EXPECT_EQ(Take(dir.path()), after) << "nothing put back";
        }
        not_put_back_points += not_put_back;
        testing::RollBackJournals(dir.path());  // as the next start
        const Snapshot now = Take(dir.path());
        EXPECT_TRUE(now == before || now == after) << Differences(now, before);
        if (not_put_back) {
            EXPECT_EQ(now, before) << Differences(now, before);
        }
        ASSERT_LT(n, 100);
    }
    EXPECT_EQ(in_doubt_points, 2) << "the commit point's write and its sync";
    EXPECT_GT(not_put_back_points, 0) << "the data writes and syncs";
}

// The commit's journal torn as a kill in its write or a power loss would leave it (cut short,
// a byte changed): never whole, so no data write began. The note of the files the unit's holds
// created stands before it, so those files, still empty, go; every other file is left alone.
// A journal file with nothing whole in it leaves everything alone.
void ExpectTornJournalsIgnored(const std::string& folder, const std::string& journal) {
    const std::string bytes = testing::ReadBytes(journal);
    const auto records = Records(bytes);
    ASSERT_EQ(records.size(), 2u) << "a note of GAMMA.DAT, then the commit's journal";
    const auto [commit, length] = records.back();
    struct Tear {
        const char* what;
        std::string bytes;
        bool note_stands;
    };
    std::string flipped = bytes.substr(0, commit + length);
    flipped[commit + length / 2] ^= 0x20;
    for (const Tear& tear : {Tear{"empty", "", false}, Tear{"cut by a byte", bytes.substr(0, commit + length - 1), true},
                             Tear{"cut in half", bytes.substr(0, commit + length / 2), true},
                             Tear{"cut to its first bytes", bytes.substr(0, commit + 10), true},
                             Tear{"a byte changed", flipped, true}}) {
        SCOPED_TRACE(tear.what);
        TempFolder copy;
        fs::copy(folder, copy.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        const std::string copied = copy.path() + fs::path(journal).filename().string();
        WriteBytes(copied, tear.bytes);
        Snapshot expected = Take(copy.path());
        ASSERT_EQ(expected.at("GAMMA.DAT"), "");
        if (tear.note_stands) expected.erase("GAMMA.DAT");
        EXPECT_TRUE(testing::RollBackJournals(copy.path()).empty());
        EXPECT_FALSE(fs::exists(copied));
        EXPECT_EQ(Take(copy.path()), expected);
    }
}

// Writes the journal again as the programs' earlier versions wrote it (mark 01: each file by its
// absolute path, device and inode; its checksum FNV-1a a byte at a time): a start after an
// upgrade must roll it back all the same.
void WriteInOldMarks(const std::string& folder, const std::string& journal) {
    const int fd = ::open(journal.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ReadJournal read;
    ASSERT_TRUE(ReadJournalRecords(
        [fd](int64_t offset, size_t n, std::string& out) {
            out.resize(n);
            const ssize_t got = ::pread(fd, out.data(), n, offset);
            out.resize(got < 0 ? 0 : static_cast<size_t>(got));
            return got >= 0;
        },
        read));
    ::close(fd);
    ASSERT_EQ(read.kind, ReadJournal::Kind::Unit);
    std::string bytes = "CVJRNL01" + std::string(8, '\0');
    const auto u32 = [&](uint32_t v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
    const auto u64 = [&](uint64_t v) { bytes.append(reinterpret_cast<const char*>(&v), 8); };
    u32(static_cast<uint32_t>(read.contents.what.size()));
    bytes += read.contents.what;
    u32(static_cast<uint32_t>(read.contents.files.size()));
    for (const JournalEntry& e : read.contents.files) {
        const std::string path = fs::canonical(folder).string() + "/" + e.name;
        struct stat st {};
        const bool noted = e.new_length < 0;  // a note names no device and inode
        if (!noted) {
            ASSERT_EQ(::stat(path.c_str(), &st), 0) << path;
        }
        u32(static_cast<uint32_t>(path.size()));
        bytes += path;
        u64(noted ? 0 : st.st_dev);
        u64(noted ? 0 : st.st_ino);
        u64(static_cast<uint64_t>(e.old_length));
        u32(static_cast<uint32_t>(e.old.size()));
        for (const JournalEntry::Bytes& r : e.old) {
            u64(static_cast<uint64_t>(r.offset));
            u64(r.size);
            bytes.append(r.data, r.size);
        }
    }
    const uint64_t length = bytes.size() + 16;
    std::memcpy(bytes.data() + 8, &length, 8);
    uint64_t sum = 1469598103934665603ull;
    for (char c : bytes) {
        sum ^= static_cast<unsigned char>(c);
        sum *= 1099511628211ull;
    }
    u64(sum);
    bytes += "CVJEND01";
    WriteBytes(journal, bytes);
}

TEST(UnitOfWorkJournal, AKillAtAnyWriteCallIsUndoneByTheNextStartOrLeavesTheWholeUnit) {
    for (const EarlierUnit& earlier : {EarlierUnit{"no earlier unit", 0}, EarlierUnit{"after a longer unit", 3000},
                                       EarlierUnit{"after a unit past a kept journal's size", 140000}}) {
    SCOPED_TRACE(earlier.what);
    const Snapshot before = Expected(false, earlier.records);
    const Snapshot after = Expected(true, earlier.records);
    int rolled_back = 0;
    bool torn_checked = false;
    for (int64_t n = 1;; ++n) {
        SCOPED_TRACE("write call " + std::to_string(n));
        TempFolder dir;
        MakeFiles(dir.path());
        MakeDelta(dir.path(), earlier.records);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                Earlier(dir.path(), earlier.records);
            } catch (...) {
                ::_exit(4);
            }
            ArmWriteFault(n, WriteFaultAction::Kill);
            try {
                Work(dir.path());
            } catch (...) {
                ::_exit(3);
            }
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (WIFEXITED(status)) {
            ASSERT_EQ(WEXITSTATUS(status), 0);
            EXPECT_EQ(Take(dir.path()), after);
            break;
        }
        ASSERT_TRUE(WIFSIGNALED(status));
        bool old_marks = false;
        if (CommitJournalLeft(dir.path()) && !torn_checked) {
            ExpectTornJournalsIgnored(dir.path(), *JournalOf(dir.path()));
            WriteInOldMarks(dir.path(), *JournalOf(dir.path()));
            torn_checked = old_marks = true;
        }
        const std::vector<std::string> undone = testing::RollBackJournals(dir.path());
        const Snapshot now = Take(dir.path());
        if (old_marks) {
            EXPECT_EQ(undone, std::vector<std::string>{"ticket 5001"}) << "a journal in the old marks";
            EXPECT_EQ(now, before) << "a journal in the old marks";
        }
        if (!undone.empty()) {
            ++rolled_back;
            EXPECT_EQ(undone, std::vector<std::string>{"ticket 5001"});
        }
        EXPECT_TRUE(now == before || now == after) << Differences(now, before);
        EXPECT_FALSE(JournalOf(dir.path()));
        ASSERT_LT(n, 100);
    }
    EXPECT_GT(rolled_back, 3);
    EXPECT_TRUE(torn_checked);
    }
}

// A hot journal that names a file another program has open waits until that program lets go.
TEST(UnitOfWorkJournal, AJournalNamingAFileAnotherProgramHoldsWaitsForIt) {
    TempFolder dir;
    MakeFiles(dir.path());
    const Snapshot before = Take(dir.path());
    // Killed at its first data write: the journal is whole, so it is hot.
    int64_t n = 1;
    for (;; ++n) {
        ASSERT_LT(n, 20);
        const pid_t child = ::fork();
        if (child == 0) {
            ArmWriteFault(n, WriteFaultAction::Kill);
            Work(dir.path());
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        if (CommitJournalLeft(dir.path())) break;
        testing::RollBackJournals(dir.path());
    }
    // Its data write has begun by hand: the first record it writes is on disk, as a killed
    // write would leave it.
    {
        RecordFile a(dir.path() + "ALPHA.DAT", kLength, Access::ReadWrite, Share::Shared);
        a.Put(2, "a2");
    }
    testing::OtherProgram other;
    ASSERT_EQ(other.Open(dir.path() + "BETA.DAT", kLength, Access::Read, Share::Shared), 0);
    EXPECT_TRUE(testing::RollBackJournals(dir.path()).empty());
    EXPECT_TRUE(JournalOf(dir.path()));
    ASSERT_EQ(other.Close(0), 0);
    EXPECT_EQ(testing::RollBackJournals(dir.path()), std::vector<std::string>{"ticket 5001"});
    EXPECT_EQ(Take(dir.path()), before);
}

// The calls of a unit whose hold creates a file, as the program makes them (watched under
// strace): the note of the file in the journal is on disk (synced) before the file is created,
// so that a power loss leaves no created file without its note; and a unit that ends without
// its commit removes the file before it clears the note, so that a kill between leaves the note
// to remove it by.
TEST(UnitOfWorkJournal, ACreatedFileIsNotedOnDiskBeforeItIsMadeAndRemovedBeforeItsNoteGoes) {
    if (std::system("strace -V > /dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
    for (const std::string mode : {"commit", "drop"}) {
        SCOPED_TRACE(mode);
        TempFolder dir;
        const std::string log = dir.path() + "calls.txt";
        // (The leak check of the sanitizer build cannot run under ptrace.)
        const std::string command =
            "ASAN_OPTIONS=detect_leaks=0 strace -qq -f -s 24 "
            "-e trace=openat,pwrite64,pwritev,pwritev2,fdatasync,fsync,unlink,unlinkat -o '" +
            log + "' '" CREATED_FILE_UNIT_PATH "' '" + dir.path() + "' " + mode + " > '" + dir.path() + "out.txt' 2>&1";
        if (std::system(command.c_str()) != 0) GTEST_SKIP() << "strace cannot trace here: " << testing::ReadBytes(dir.path() + "out.txt");
        std::vector<std::string> calls;
        std::ifstream in(log);
        // Each line begins with the process number, padded with blanks.
        for (std::string line; std::getline(in, line);) {
            const size_t call = line.find_first_not_of(' ', line.find(' '));
            if (call != std::string::npos) calls.push_back(line.substr(call));
        }
        // The journal's descriptor, and the calls on it.
        std::string journal;
        for (const std::string& c : calls)
            if (c.rfind("openat(", 0) == 0 && c.find(".JNL.NEW\"") != std::string::npos)
                journal = c.substr(c.rfind("= ") + 2);
        ASSERT_NE(journal, "") << testing::ReadBytes(log);
        const auto on_journal = [&](const std::string& c) {
            for (const char* call : {"pwrite64(", "pwritev(", "pwritev2(", "fdatasync(", "fsync("})
                if (c.rfind(call + journal + ",", 0) == 0 || c.rfind(call + journal + ")", 0) == 0) return true;
            return false;
        };
        const auto is_sync = [](const std::string& c) { return c.rfind("fdatasync(", 0) == 0 || c.rfind("fsync(", 0) == 0; };
        size_t made = calls.size(), removed = calls.size(), last_on_journal = calls.size();
        for (size_t i = 0; i < calls.size(); ++i) {
            const std::string& c = calls[i];
            if (made == calls.size() && c.rfind("openat(", 0) == 0 && c.find("NEW.DAT\"") != std::string::npos &&
                c.find("O_CREAT") != std::string::npos)
                made = i;
            if (c.find("unlink") == 0 && c.find("NEW.DAT\"") != std::string::npos) removed = i;
            if (on_journal(c) && !is_sync(c)) last_on_journal = i;
        }
        ASSERT_LT(made, calls.size()) << testing::ReadBytes(log);
        // The last call on the journal before the file is made is the sync of its note.
        size_t before = calls.size();
        for (size_t i = 0; i < made; ++i)
            if (on_journal(calls[i])) before = i;
        ASSERT_LT(before, calls.size()) << "no note of the file before it was made";
        EXPECT_TRUE(is_sync(calls[before])) << calls[before];
        if (mode == "drop") {
            ASSERT_LT(removed, calls.size()) << "the file the unit made is removed";
            EXPECT_LT(removed, last_on_journal) << "the note is cleared after the file is removed";
        }
    }
}

// A unit begun inside another joins it: its commit writes nothing; the outer one writes both.
TEST(UnitOfWorkJournal, AJoinedUnitCommitsWithTheOuterOneOnly) {
    TempFolder dir;
    MakeFiles(dir.path());
    const std::string before = testing::ReadBytes(dir.path() + "ALPHA.DAT");
    {
        UnitOfWork outer;
        outer.Hold(dir.path() + "BETA.DAT", kLength);
        outer.File(dir.path() + "BETA.DAT").Put(1, "outer");
        {
            UnitOfWork inner;
            EXPECT_TRUE(inner.joined());
            inner.Hold(dir.path() + "ALPHA.DAT", kLength);
            inner.File(dir.path() + "ALPHA.DAT").Put(1, "inner");
            inner.Commit();
            inner.Release();
            EXPECT_EQ(testing::ReadBytes(dir.path() + "ALPHA.DAT"), before);
            EXPECT_TRUE(outer.Holds(dir.path() + "ALPHA.DAT"));  // its holds are the outer unit's
        }
        EXPECT_EQ(outer.File(dir.path() + "ALPHA.DAT").Get(1), "inner   ");
        outer.Commit();
    }
    EXPECT_EQ(testing::ReadBytes(dir.path() + "ALPHA.DAT").substr(0, kLength), "inner   ");
    EXPECT_EQ(testing::ReadBytes(dir.path() + "BETA.DAT").substr(0, kLength), "outer   ");

    // An outer unit that ends without its commit takes the joined unit's writes with it.
    {
        UnitOfWork outer;
        outer.Hold(dir.path() + "BETA.DAT", kLength);
        {
            UnitOfWork inner;
            inner.Hold(dir.path() + "ALPHA.DAT", kLength);
            inner.File(dir.path() + "ALPHA.DAT").Put(1, "lost");
            inner.Commit();
        }
    }
    EXPECT_EQ(testing::ReadBytes(dir.path() + "ALPHA.DAT").substr(0, kLength), "inner   ");
}

// A reader that locks other programs' writes out keeps the pages it read; a commit's writes
// reach the disk under them, and what the reader serves afterwards is the disk as they left it.
TEST(UnitOfWorkJournal, WhatACommitWroteIsReadBackFromTheDisk) {
    TempFolder dir;
    const std::string path = dir.path() + "LOTS.DAT";
    {
        RecordFile file(path, kLength, Access::ReadWrite, Share::Shared);
        for (int r = 1; r <= 600; ++r) file.Put(r, "A" + std::to_string(r));
    }
    RecordFile reader(path, kLength, Access::Read, Share::LockWrite);
    EXPECT_EQ(reader.Get(9), "A9      ");
    {
        UnitOfWork unit;
        unit.HoldAll({{path, kLength, Share::LockWrite}});
        unit.File(path).Put(9, "B9");
        unit.File(path).Put(601, "B601");
        EXPECT_EQ(reader.Get(9), "B9      ");
        unit.Commit();
    }
    // What the reader serves now is the disk as the commit left it: a record that a tool
    // ignoring the share modes changed behind the program's back right after the commit shows.
    {
        std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
        out.seekp(9 * kLength);
        out << "Z10     ";
    }
    EXPECT_EQ(reader.Get(10), "Z10     ");
    EXPECT_EQ(reader.Get(9), "B9      ");
    EXPECT_EQ(reader.RecordCount(), 601);
}

}  // namespace
}  // namespace corvane
