#pragma once
// The yard of the journal tests on the file layer: a data folder and, inside it, the ledger folder
// its LEDGRPOS.DAT names, with the files of a unit; a unit of work as the programs' units make one
// on the file layer itself; the unit run in a child process killed at its N-th write call; and the
// folders' files before and after it.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files/folder_identity.h"
#include "platform/files/journal.h"
#include "platform/files/journal_files/journal_file.h"
#include "platform/files/journal_recovery.h"
#include "platform/files/record_file.h"
#include "platform/files/temp_folder.h"
#include "platform/files/write_faults.h"

namespace corvane::testing {

namespace fs = std::filesystem;

inline constexpr int kLength = 8;

inline std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Every file below a folder but the journals, by its path inside the folder.
using Snapshot = std::map<std::string, std::string>;

inline Snapshot Take(const std::string& folder) {
    Snapshot s;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (!e.is_regular_file() || IsJournalName(name) || IsUnnamedJournalName(name) || name == kFolderIdentityName)
            continue;
        s[fs::relative(e.path(), folder).string()] = Read(e.path().string());
    }
    return s;
}

// The files in which two snapshots differ, for a failure's message.
inline std::string Differences(const Snapshot& now, const Snapshot& expected) {
    std::string text;
    for (const auto& [name, bytes] : now)
        if (!expected.count(name)) text += name + " is there (" + std::to_string(bytes.size()) + " bytes); ";
        else if (expected.at(name) != bytes) text += name + " differs; ";
    for (const auto& [name, bytes] : expected)
        if (!now.count(name)) text += name + " is missing; ";
    return text;
}

#define EXPECT_SAME(now, expected) EXPECT_TRUE((now) == (expected)) << Differences((now), (expected))

inline std::vector<std::string> Journals(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (IsJournalName(name) || IsUnnamedJournalName(name)) names.push_back(name);
    }
    return names;
}

// A data folder and, inside it, the ledger folder its LEDGRPOS.DAT names, with the files of the
// unit below.
struct Yard {
    TempFolder dir;
    std::string data = dir.path();
    std::string ledger = dir.path() + "LEDGER/";

    Yard() {
        fs::create_directory(ledger);
        std::string setting = "LEDGER\\";
        setting.resize(128, ' ');
        Write(data + "LEDGRPOS.DAT", setting);
        RecordFile a(data + "ALPHA.DAT", kLength, Access::ReadWrite, Share::Shared);
        for (int r = 1; r <= 1200; ++r) a.Put(r, "A" + std::to_string(r));
        RecordFile b(data + "BETA.DAT", kLength, Access::ReadWrite, Share::Shared);
        for (int r = 1; r <= 600; ++r) b.Put(r, "B" + std::to_string(r));
        RecordFile g(ledger + "GENJRNL.DAT", kLength, Access::ReadWrite, Share::Shared);
        for (int r = 1; r <= 100; ++r) g.Put(r, "G" + std::to_string(r));
    }
};

// A unit of work as the programs' units make one, on the file layer itself: every file held with
// every other program locked out before the first write, a file its hold creates noted first,
// its writes kept until the commit; at its end, a file its hold created and nothing wrote (a
// failed commit put it back empty) is removed again.
class Unit {
public:
    explicit Unit(const std::string& what) {
        BeginKeptWrites();
        DescribeKeptWrites(what);
    }
    ~Unit() {
        DropKeptWrites();
        for (auto& f : files_) f->Close();
        for (const std::string& path : created_) {
            struct stat st;
            if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0) ::unlink(path.c_str());
        }
    }
    RecordFile& Hold(const std::string& path, int length) {
        struct stat st;
        const bool existed = ::stat(path.c_str(), &st) == 0;
        if (!existed) {
            NoteCreatedFile(path);
            created_.push_back(path);
        }
        files_.push_back(std::make_unique<RecordFile>(path, length, Access::ReadWrite, Share::LockReadWrite));
        files_.back()->KeepWritesUntilCommit(!existed);
        return *files_.back();
    }
    void Commit() { CommitKeptWrites(); }

private:
    std::vector<std::unique_ptr<RecordFile>> files_;
    std::vector<std::string> created_;
};

// The unit: overwrites, growth, a cut and a regrowth in the data folder, lines in the ledger
// folder, and a file created in each.
inline void Work(const Yard& y) {
    Unit unit("ticket 5001");
    RecordFile& a = unit.Hold(y.data + "ALPHA.DAT", kLength);
    RecordFile& b = unit.Hold(y.data + "BETA.DAT", kLength);
    RecordFile& n = unit.Hold(y.data + "NEW.DAT", kLength);
    RecordFile& g = unit.Hold(y.ledger + "GENJRNL.DAT", kLength);
    RecordFile& c = unit.Hold(y.ledger + "CHECKPTR.DAT", 1);
    a.Put(2, "a2");
    for (int r = 700; r <= 1100; ++r) a.Put(r, "x");
    a.Put(1500, "a1500");
    b.Truncate(10);
    b.Put(20, "b20");
    n.Put(3, "n3");
    g.Put(1, "g1");
    g.Put(300, "g300");
    c.Put(5, "U");
    unit.Commit();
}

// A unit that writes the first record of one file of the data folder and one of the ledger folder
// (each created where it is not there yet).
inline void TwoFolderWork(Yard& y, const std::string& what, const std::string& data_file,
                          const std::string& ledger_file) {
    Unit unit(what);
    unit.Hold(y.data + data_file, kLength).Put(1, "d1");
    unit.Hold(y.ledger + ledger_file, kLength).Put(1, "g1");
    unit.Commit();
}

// Runs `work` in a child process killed at its n-th write call: true when the kill came (the
// work did not end on its own).
inline bool KilledAt(int64_t n, const std::function<void()>& work, WriteFaultAction action = WriteFaultAction::Kill) {
    const pid_t child = ::fork();
    if (child == 0) {
        ArmWriteFault(n, action);
        try {
            work();
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status);
}

inline const Snapshot& Before() {
    static const Snapshot before = [] {
        Yard y;
        return Take(y.data);
    }();
    return before;
}

inline const Snapshot& After() {
    static const Snapshot after = [] {
        Yard y;
        Work(y);
        return Take(y.data);
    }();
    return after;
}

// A yard whose unit was killed in the middle of its commit: the journal whole, ALPHA.DAT written,
// the other files not yet. The write call it was killed at is `n`.
struct Stopped {
    std::unique_ptr<Yard> yard;
    int64_t n = 0;
};

inline Stopped StoppedInItsCommit() {
    for (int64_t n = 1; n < 60; ++n) {
        auto y = std::make_unique<Yard>();
        if (!KilledAt(n, [&] { Work(*y); })) break;
        const Snapshot now = Take(y->data);
        if (now.at("ALPHA.DAT") != Before().at("ALPHA.DAT")) return {std::move(y), n};
    }
    ADD_FAILURE() << "no write call stops the unit after its first data write";
    return {};
}

inline std::string TheJournal(const std::string& folder) {
    const std::vector<std::string> names = Journals(folder);
    return names.size() == 1 ? names.front() : std::string();
}

inline std::string Titles(const Recovery& r) {
    std::string titles;
    for (const auto& [title, text] : RecoveryMessages(r)) titles += (titles.empty() ? "" : "; ") + title;
    return titles;
}

}  // namespace corvane::testing
