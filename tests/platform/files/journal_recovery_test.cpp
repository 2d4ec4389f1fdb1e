// The recovery of rollback journals at its edges: a copy of the data folder, a crafted or damaged
// journal, a file restored or replaced since the program stopped, the files a stopped unit
// created, a journal read that fails, a start that took its lock late, and what a recovery
// leaves behind and tells the clerk. The unit of these tests is a real one on the file layer,
// over a data folder and the ledger folder its LEDGRPOS.DAT names, stopped by a real kill.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files/folder_identity.h"
#include "platform/files/heap_meter.h"
#include "platform/files/journal.h"
#include "platform/files/journal_files/journal_locks.h"
#include "platform/files/journal_layout.h"
#include "platform/files/journal_recovery.h"
#include "platform/files/journal_yard.h"
#include "platform/files/other_program.h"
#include "platform/files/record_file.h"
#include "platform/files/temp_folder.h"
#include "platform/files/text_file.h"
#include "platform/files/write_faults.h"
#include "platform/runtime/msgbox.h"
#include "platform/runtime/runtime_error.h"
#include "support/cpu_bound.h"
#include "support/journal_bytes.h"
#include "support/undone_work.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using namespace testing;

TEST(JournalRecovery, ACopyOfTheFolderRollsBackItselfAndLeavesTheOriginalAlone) {
    Stopped stopped = StoppedInItsCommit();
    ASSERT_TRUE(stopped.yard);
    const Yard& original = *stopped.yard;
    const Snapshot half = Take(original.data);
    ASSERT_NE(half, Before());
    // A backup or a move to a new disk, made while the unit was stopped in its commit.
    TempFolder copy;
    fs::copy(original.data, copy.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);

    const Recovery r = RecoverJournals(copy.path());
    ASSERT_EQ(r.journals.size(), 1u);
    EXPECT_EQ(r.journals[0].kind, JournalOutcome::Kind::Undone);
    EXPECT_EQ(r.journals[0].what, "ticket 5001");
    EXPECT_SAME(Take(copy.path()), Before()) << "the copy, its ledger folder too, as before the unit";
    EXPECT_TRUE(Journals(copy.path()).empty() && Journals(copy.path() + "LEDGER/").empty());
    EXPECT_SAME(Take(original.data), half) << "the original is the copy's business no more";
    EXPECT_NE(TheJournal(original.data), "");

    RecoverJournals(original.data);
    EXPECT_SAME(Take(original.data), Before());
}

// A file of the unit found otherwise than the commit can have left it is named and left alone;
// the others are put back.
TEST(JournalRecovery, AFileRestoredOrReplacedSinceIsNamedAndLeftAsItIs) {
    struct Case {
        const char* what;
        std::function<void(const Yard&)> since;
        std::vector<std::string> left;  // empty: the whole unit is undone
    };
    const Case cases[] = {
        {"restored from an older backup", [](const Yard& y) { Write(y.data + "BETA.DAT", "B1      B2      "); },
         {"BETA.DAT (it was changed or replaced since)"}},
        {"deleted", [](const Yard& y) { fs::remove(y.data + "BETA.DAT"); }, {"BETA.DAT (it is missing)"}},
        {"written by other means", [](const Yard& y) {
             std::fstream f(y.ledger + "GENJRNL.DAT", std::ios::in | std::ios::out | std::ios::binary);
             f.write("HAND", 4);
         },
         {"GENJRNL.DAT (it was changed or replaced since)"}},
        {"restored from the backup of just before", [](const Yard& y) {
             Write(y.data + "BETA.DAT", Before().at("BETA.DAT"));
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stopped stopped = StoppedInItsCommit();
        ASSERT_TRUE(stopped.yard);
        const Yard& y = *stopped.yard;
        c.since(y);
        Snapshot expected = Before();
        const Snapshot now = Take(y.data);
        for (const std::string& name : {std::string("BETA.DAT"), std::string("LEDGER/GENJRNL.DAT")}) {
            if (!c.left.empty() && c.left[0].rfind(fs::path(name).filename().string(), 0) == 0) {
                if (now.count(name)) expected[name] = now.at(name);
                else expected.erase(name);
            }
        }
        const Recovery r = RecoverJournals(y.data);
        ASSERT_EQ(r.journals.size(), 1u);
        EXPECT_EQ(r.journals[0].left, c.left);
        EXPECT_SAME(Take(y.data), expected);
        EXPECT_TRUE(Journals(y.data).empty() && Journals(y.ledger).empty());
        const auto messages = RecoveryMessages(r);
        ASSERT_EQ(messages.size(), 1u);
        if (c.left.empty()) {
            EXPECT_EQ(messages[0].first, "WORK UNDONE");
        } else {
            EXPECT_EQ(messages[0].first, "WORK UNDONE IN PART");
            EXPECT_NE(messages[0].second.find(c.left[0]), std::string::npos) << messages[0].second;
            EXPECT_NE(messages[0].second.find("ALPHA.DAT"), std::string::npos) << messages[0].second;
        }
    }
}

// A start over the journals in `folders`, data folder first, as a program's start makes it,
// with what it takes of the heap and of the processor checked against what the journals hold: a
// start reads a journal whole, once, and says what it is, whatever it claims. So it holds no more
// than twice their bytes and a megabyte (a journal of 31 MB, the record read and a few hundred
// bytes), and makes a thousand blocks at the most (some dozens to 133). A start that made room for
// what a crafted journal claims (a sum for each of the 2^31 pieces a written run of 2^40 bytes
// claims: 16 GB) is refused the memory at the limit and fails here, on any machine; so does one
// that walks the parts a journal names one by one: it makes a block or more for each, and the
// links of 400,000 parts alone come to more than 80 MB. Work that costs time without the heap (a
// walk of the pieces a run claims: 2^31 of them for 2^40 bytes, 2^51 for 2^60) meets the bound
// on the start's own processor time (CpuBound), which ends the test at once, a start that would
// never return too. An honest start takes some tens of milliseconds of it over the 31 MB journal
// in the sanitizer build, the slowest (well under one over the others); two seconds leave it
// thirty times that and still end a walk of 2^31 pieces long before it is done. A busy machine
// does not count: the clock is the thread's own.
Recovery MeteredStart(const std::vector<std::string>& folders, const std::string& what) {
    int64_t bytes = 0;
    for (const std::string& folder : folders)
        for (const std::string& name : Journals(folder))
            if (fs::is_regular_file(fs::symlink_status(folder + name))) bytes += fs::file_size(folder + name);
    constexpr int64_t kMostBlocks = 1000;
    constexpr std::chrono::milliseconds kMostProcessorTime{2000};
    const int64_t limit = 2 * bytes + (int64_t{1} << 20);
    Recovery r;
    std::string error;
    int64_t most_held = 0, blocks = 0;
    {
        const CpuBound cpu(kMostProcessorTime, "the start over " + what + " (journals of " + std::to_string(bytes) +
                                                   " bytes)");
        HeapMeter heap(static_cast<size_t>(limit));
        try {
            for (const std::string& folder : folders) r.Add(RecoverJournals(folder));
        } catch (const std::exception& e) {
            error = e.what();
        }
        most_held = heap.most_held();
        blocks = heap.blocks();
    }
    EXPECT_EQ(error, "") << "the start raised an error";
    EXPECT_LE(most_held, limit) << "bytes held at the most, over journals of " << bytes << " bytes";
    EXPECT_LE(blocks, kMostBlocks) << "blocks made, over journals of " << bytes << " bytes";
    return r;
}

// Journals written by no program of ours: whatever they name, nothing outside the folder and its
// ledger folder is written, created or removed, and the clerk is told.
TEST(JournalRecovery, ACraftedJournalWritesNothingOutsideItsFoldersAndIsRefused) {
    struct Case {
        const char* what;
        // The journal's bytes, given the yard and the folder outside it.
        std::function<std::string(const Yard&, const std::string& outside)> journal;
        bool refused;
    };
    const auto entry = [](std::string name, int64_t old_length, int64_t new_length) {
        JournalEntry e;
        e.name = std::move(name);
        e.old_length = old_length;
        e.new_length = new_length;
        e.shortest = std::max<int64_t>(old_length, 0);
        return e;
    };
    // ALPHA.DAT given a length of `bytes`, all of it written by the commit.
    const auto claiming = [&](int64_t bytes) {
        JournalEntry e = entry("ALPHA.DAT", 9600, bytes);
        e.written.push_back({0, bytes, {}});
        return e;
    };
    static const std::string kOld = "OLD BYTES";
    const auto record = [](std::vector<JournalEntry> files) {
        for (JournalEntry& e : files)
            if (e.old_length >= static_cast<int64_t>(kOld.size()) && e.old_length < (int64_t{1} << 30))
                e.old.push_back({0, kOld.data(), kOld.size()});
        JournalContents contents;
        contents.unit = 7;
        contents.identity = {7, 7};
        contents.what = "ticket 6001";
        contents.files = std::move(files);
        return JournalRecordBytes(contents);
    };
    // A journal of an earlier version: one file by its absolute path, device and inode.
    const auto earlier = [](const std::string& path) {
        struct stat st {};
        ::stat(path.c_str(), &st);
        std::string b = "CVJRNL01" + std::string(8, '\0');
        const auto u32 = [&](uint32_t v) { b.append(reinterpret_cast<const char*>(&v), 4); };
        const auto u64 = [&](uint64_t v) { b.append(reinterpret_cast<const char*>(&v), 8); };
        u32(0);
        u32(1);
        u32(static_cast<uint32_t>(path.size()));
        b += path;
        u64(st.st_dev);
        u64(st.st_ino);
        u64(kOld.size());
        u32(1);
        u64(0);
        u64(kOld.size());
        b += kOld;
        const uint64_t length = b.size() + 16;
        std::memcpy(b.data() + 8, &length, 8);
        uint64_t sum = 1469598103934665603ull;
        for (char c : b) sum = (sum ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        u64(sum);
        return b + "CVJEND01";
    };
    const Case cases[] = {
        {"a name up out of the folder",
         [&](const Yard&, const std::string& out) {
             return record({entry("../" + fs::path(out).parent_path().filename().string() + "/OUTSIDE.DAT", 100, 100)});
         },
         true},
        {"an absolute path", [&](const Yard&, const std::string& out) { return record({entry(out + "OUTSIDE.DAT", 100, 100)}); },
         true},
        {"a link in the folder to a file outside",
         [&](const Yard&, const std::string&) { return record({entry("LINK.DAT", 100, 100)}); }, true},
        {"a folder in the folder", [&](const Yard&, const std::string&) { return record({entry("DIR.DAT", 100, 100)}); },
         true},
        {"a note of an empty file outside",
         [&](const Yard&, const std::string& out) { return record({entry(out + "EMPTY.DAT", -1, -1)}); }, true},
        {"a name with a NUL and control bytes, 256 bytes long",
         [&](const Yard&, const std::string&) {
             return record({entry(std::string("BAD\0\n\x1b[2J", 10) + std::string(246, 'N'), 100, 100)});
         },
         true},
        {"a length no file of it had",
         [&](const Yard&, const std::string&) { return record({entry("ALPHA.DAT", int64_t{1} << 40, 9600)}); }, false},
        // Whole records whose written runs claim more pieces than any journal holds sums for:
        // refused at once, not after counting (or making room for) every piece they claim.
        {"a written run that claims 2^40 bytes",
         [&](const Yard&, const std::string&) { return record({claiming(int64_t{1} << 40)}); }, true},
        {"a written run that claims 2^60 bytes",
         [&](const Yard&, const std::string&) { return record({claiming(int64_t{1} << 60)}); }, true},
        {"a header longer than any journal",
         [&](const Yard&, const std::string&) {
             std::string b = "CVJRNL03" + std::string(8, '\0') + std::string(64, 'x');
             const uint64_t length = uint64_t{1} << 40;
             std::memcpy(b.data() + 8, &length, 8);
             return b;
         },
         true},
        {"an earlier version's journal of a file outside",
         [&](const Yard&, const std::string& out) { return earlier(out + "OUTSIDE.DAT"); }, true},
        {"an earlier version's journal up out of the folder",
         [&](const Yard& y, const std::string& out) {
             return earlier(y.data + "../" + fs::path(out).parent_path().filename().string() + "/OUTSIDE.DAT");
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Yard y;
        TempFolder outside;
        Write(outside / "OUTSIDE.DAT", std::string(100, 'K'));
        Write(outside / "EMPTY.DAT", "");
        fs::create_symlink(outside / "OUTSIDE.DAT", y.data + "LINK.DAT");
        fs::create_directory(y.data + "DIR.DAT");
        const Snapshot outside_before = Take(outside.path());
        const Snapshot inside_before = Take(y.data);
        const std::string journal = y.data + "CORVANE-424242.JNL";
        Write(journal, c.journal(y, outside.path()));

        const Recovery r = MeteredStart({y.data}, c.what);
        EXPECT_SAME(Take(outside.path()), outside_before);
        EXPECT_SAME(Take(y.data), inside_before);
        EXPECT_EQ(fs::exists(journal), c.refused) << "a refused journal stays for the clerk to see to";
        ASSERT_EQ(r.journals.size(), 1u);
        // What the clerk is shown is printable and of a size a message box holds, whatever the
        // journal names.
        for (const auto& [title, text] : RecoveryMessages(r)) {
            EXPECT_TRUE(std::none_of(text.begin(), text.end(), [](char ch) { return ch >= 0 && ch < ' '; })) << text;
            EXPECT_LT(text.size(), 600u) << text;
        }
        if (c.refused) {
            EXPECT_EQ(r.journals[0].kind, JournalOutcome::Kind::Refused);
            EXPECT_EQ(Titles(r), "JOURNAL NOT USED");
            // Every later start says so again, and nothing more happens.
            EXPECT_EQ(Titles(RecoverJournals(y.data)), "JOURNAL NOT USED");
            EXPECT_SAME(Take(outside.path()), outside_before);
        } else {
            EXPECT_EQ(r.journals[0].left, std::vector<std::string>{"ALPHA.DAT (it was changed or replaced since)"});
            EXPECT_EQ(Titles(r), "WORK UNDONE IN PART");
        }
    }
}

// Files in a journal's name that are no journal (a link, a FIFO, a folder) are named to the clerk
// at every start and left as they are; they keep no unit off any file.
TEST(JournalRecovery, AFileInAJournalsNameThatIsNoJournalIsNamedAtEveryStart) {
    Yard y;
    const Snapshot before = Take(y.data);
    TempFolder outside;
    Write(outside / "CORVANE-1-1.JNL", "");
    fs::create_symlink(outside / "CORVANE-1-1.JNL", y.data + "CORVANE-2-2.JNL");
    ASSERT_EQ(::mkfifo((y.data + "CORVANE-3-3.JNL").c_str(), 0644), 0);
    fs::create_directory(y.data + "CORVANE-4-4.JNL");
    for (int start = 0; start < 2; ++start) {
        const Recovery r = RecoverJournals(y.data);
        ASSERT_EQ(r.journals.size(), 3u);
        for (const JournalOutcome& o : r.journals) EXPECT_EQ(o.kind, JournalOutcome::Kind::Refused) << o.journal;
        EXPECT_EQ(Titles(r), "JOURNAL NOT USED; JOURNAL NOT USED; JOURNAL NOT USED");
        EXPECT_NE(r.journals[0].why.find("link"), std::string::npos) << r.journals[0].why;
        EXPECT_EQ(r.Blocking(y.data + "ALPHA.DAT"), nullptr);
    }
    EXPECT_SAME(Take(y.data), before);
    EXPECT_TRUE(fs::is_symlink(y.data + "CORVANE-2-2.JNL"));
    EXPECT_TRUE(fs::is_fifo(y.data + "CORVANE-3-3.JNL"));
    EXPECT_TRUE(fs::is_directory(y.data + "CORVANE-4-4.JNL"));
}

// Part journals written by no program of ours: a part is undone only on the word of its unit's
// journal, and a journal that names more than one part is no unit's. Nothing is written, every
// start says the same in a message of a size a message box holds, and none takes more than the
// journals hold (MeteredStart), not even over 400,000 parts.
TEST(JournalRecovery, ACraftedPartIsUndoneOnlyOnTheWordOfAUnitsJournal) {
    static const std::string kOld = "OLD BYTE";
    // A record of the unit `unit`: a part naming the journal `name` in `folder`, or a unit's
    // journal naming `parts` parts; one file of the folder it lies in.
    const auto record = [](JournalContents::Role role, const std::string& folder, const std::string& absolute,
                           const std::string& name, size_t parts = 0) {
        JournalContents c;
        c.unit = 9;
        c.identity = {9, 9};
        c.what = "voucher 7001";
        c.role = role;
        JournalLink link;
        link.folder = folder;
        link.absolute = absolute;
        // The identity of the folder it names, as a journal of a unit that writes data in both
        // folders gives it.
        link.folder_identity = FolderIdentityOf(absolute, true);
        link.name = name;
        if (role == JournalContents::Role::Part) c.unit_journal = link;
        else c.parts.assign(parts, link);
        JournalEntry e;
        e.name = role == JournalContents::Role::Part ? "GENJRNL.DAT" : "ALPHA.DAT";
        e.old_length = e.new_length = e.shortest = 800;
        e.old.push_back({0, kOld.data(), kOld.size()});
        c.files.push_back(e);
        return JournalRecordBytes(c);
    };
    const auto part = JournalContents::Role::Part;
    struct Case {
        const char* what;
        std::function<void(const Yard&)> make;  // the journals, in the data folder and its ledger folder
        const char* titles;
        const char* said;  // in a message
    };
    const Case cases[] = {
        {"a unit's journal that names 400,000 parts",
         [&](const Yard& y) {
             Write(y.data + "CORVANE-1-1.JNL",
                   record(JournalContents::Role::Unit, "LEDGER/", y.ledger, "CORVANE-2-2.JNL", 400000));
         },
         "JOURNAL NOT USED", "400000 journals of other folders"},
        {"two parts that name each other",
         [&](const Yard& y) {
             Write(y.data + "CORVANE-1-1.JNL", record(part, "LEDGER/", y.ledger, "CORVANE-2-2.JNL"));
             Write(y.ledger + "CORVANE-2-2.JNL", record(part, "../", y.data, "CORVANE-1-1.JNL"));
         },
         "JOURNAL NOT USED", "is no unit's journal"},
        {"a part whose unit's journal is a link",
         [&](const Yard& y) {
             Write(y.ledger + "CORVANE-2-2.JNL", record(part, "../", y.data, "CORVANE-1-1.JNL"));
             fs::create_symlink(y.data + "ALPHA.DAT", y.data + "CORVANE-1-1.JNL");
         },
         "JOURNAL NOT USED; WORK WAITING TO BE UNDONE", "CORVANE-1-1.JNL, is a link, not a plain file"},
        {"a part whose unit's journal is a folder",
         [&](const Yard& y) {
             Write(y.ledger + "CORVANE-2-2.JNL", record(part, "../", y.data, "CORVANE-1-1.JNL"));
             fs::create_directory(y.data + "CORVANE-1-1.JNL");
         },
         "JOURNAL NOT USED; WORK WAITING TO BE UNDONE", "CORVANE-1-1.JNL, is a folder, not a plain file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Yard y;
        c.make(y);
        const Snapshot before = Take(y.data);
        const std::vector<std::string> data_journals = Journals(y.data), ledger_journals = Journals(y.ledger);
        for (int start = 0; start < 2; ++start) {
            const Recovery r = MeteredStart({y.data, y.ledger}, c.what);
            EXPECT_EQ(Titles(r), c.titles);
            std::string said;
            for (const auto& [title, text] : RecoveryMessages(r)) {
                EXPECT_LT(text.size(), 600u) << text;
                said += text + "\n";
            }
            EXPECT_NE(said.find(c.said), std::string::npos) << said;
            EXPECT_SAME(Take(y.data), before);
            EXPECT_EQ(Journals(y.data), data_journals);
            EXPECT_EQ(Journals(y.ledger), ledger_journals);
        }
    }
}

// A unit stopped anywhere before its first data write wrote nothing: the files its holds created,
// in either folder, go; nothing else changes. Also when the kill or a power loss tore the
// commit's journal: the note of the created files stands before it.
TEST(JournalRecovery, FilesTheUnitCreatedGoAfterAKillAtAnyWriteBeforeItsData) {
    int points = 0;
    for (int64_t n = 1;; ++n) {
        SCOPED_TRACE("write call " + std::to_string(n));
        ASSERT_LT(n, 60);
        Yard y;
        ASSERT_TRUE(KilledAt(n, [&] { Work(y); }));
        if (Take(y.data).at("ALPHA.DAT") != Before().at("ALPHA.DAT")) break;  // its data write began
        ++points;
        // The commit's journals, where they are there (after the notes of the created files), each
        // torn in its second half: the unit's journal and its ledger part.
        for (const auto& [folder, file] : {std::pair{y.data, "ALPHA.DAT"}, std::pair{y.ledger, "GENJRNL.DAT"}}) {
            const std::string name = TheJournal(folder);
            const std::string journal = folder + name;
            const std::string bytes = name.empty() ? std::string() : Read(journal);
            const size_t commit = bytes.rfind("CVJRNL05");
            if (commit != std::string::npos && commit > 0 && bytes.find(file, commit) != std::string::npos)
                Write(journal, bytes.substr(0, commit + (bytes.size() - commit) / 2));
        }
        // As a start does: the temporary files of writers gone removed, then the data folder's
        // journals, then the ledger folder's.
        RemoveAbandonedTempFiles(y.data);
        RemoveAbandonedTempFiles(y.ledger);
        Recovery r = RecoverJournals(y.data);
        r.Add(RecoverJournals(y.ledger));
        EXPECT_TRUE(RecoveryMessages(r).empty()) << Titles(r);
        EXPECT_SAME(Take(y.data), Before());
        EXPECT_TRUE(Journals(y.data).empty() && Journals(y.ledger).empty());
    }
    EXPECT_GT(points, 3);
}

TEST(JournalRecovery, AFailedReadOfAJournalKeepsItAndRaisesTheError) {
    Stopped stopped = StoppedInItsCommit();
    ASSERT_TRUE(stopped.yard);
    const Yard& y = *stopped.yard;
    const Snapshot half = Take(y.data);
    const std::string journal = TheJournal(y.data);
    for (int error : {EIO, ESTALE}) {
        ArmReadFault(error);
        try {
            RecoverJournals(y.data);
            ADD_FAILURE() << "a failed read of the journal is no end of it";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), 57);
        }
        ArmReadFault(0);
        EXPECT_EQ(TheJournal(y.data), journal);
        EXPECT_SAME(Take(y.data), half);
    }
    EXPECT_EQ(testing::RollBackJournals(y.data), std::vector<std::string>{"ticket 5001"});
    EXPECT_SAME(Take(y.data), Before());
}

// A running screen's look before it reads files: where no program stopped, they are clear and
// nothing is told; a journal over the files that is not used is told in place of anything read,
// with nothing written; a unit a program stopped in its commit is undone as a start undoes it, the
// clerk told, before the read.
TEST(JournalRecovery, ALookBeforeAReadUndoesAStoppedUnitOrSaysWhatKeepsItFromIt) {
    ScopedRecordingMessageBoxes boxes;
    {
        Yard y;
        const ReadLook clean = LookBeforeReading({y.data + "ALPHA.DAT"}, y.data);
        EXPECT_EQ(clean.kind, ReadLook::Kind::Clear);
        EXPECT_TRUE(boxes.shown().empty());
    }
    Stopped stopped = StoppedInItsCommit();
    ASSERT_TRUE(stopped.yard);
    const Yard& y = *stopped.yard;
    // A folder where the unit created NEW.DAT: its journal is not used while it is there.
    fs::remove(y.data + "NEW.DAT");
    fs::create_directory(y.data + "NEW.DAT");
    const Snapshot half = Take(y.data);
    const ReadLook refused = LookBeforeReading({y.data + "ALPHA.DAT"}, y.data);
    EXPECT_EQ(refused.kind, ReadLook::Kind::Waits);
    EXPECT_EQ(refused.title, "JOURNAL NOT USED");
    EXPECT_NE(refused.text.find("NEW.DAT is not a plain file"), std::string::npos) << refused.text;
    // At a start whose first forms read it, the clerk is told that the program ends there.
    const ReadLook at_start = LookBeforeReading({y.data + "ALPHA.DAT"}, y.data, Reader::Start);
    EXPECT_EQ(at_start.title, "JOURNAL NOT USED");
    EXPECT_NE(at_start.text.find("NEW.DAT is not a plain file"), std::string::npos) << at_start.text;
    EXPECT_TRUE(at_start.text.ends_with(" of its work before this program is started again: it reads those files as "
                                        "it starts, and ends here, having shown nothing of them and written nothing !!"))
        << at_start.text;
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_SAME(Take(y.data), half);
    // A file it does not name is read.
    fs::remove(y.data + "NEW.DAT");
    Write(y.data + "OTHER.DAT", "O1      ");
    fs::create_directory(y.data + "NEW.DAT");
    EXPECT_EQ(LookBeforeReading({y.data + "OTHER.DAT"}, y.data).kind, ReadLook::Kind::Clear);

    fs::remove(y.data + "NEW.DAT");
    fs::remove(y.data + "OTHER.DAT");
    boxes.Answer(mb::OK);
    const ReadLook undone = LookBeforeReading({y.data + "ALPHA.DAT"}, y.data);
    EXPECT_EQ(undone.kind, ReadLook::Kind::Undone);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "WORK UNDONE");
    EXPECT_SAME(Take(y.data), Before());
    EXPECT_TRUE(Journals(y.data).empty() && Journals(y.ledger).empty());
}

// A part whose data folder is not to be found asks whether that folder is lost for good, No the
// default. Where no boxes were installed (a tool, a caller that forgot them), the question is
// answered with its default button: nothing is undone, and the part waits. Only a clerk's Yes
// undoes it in the ledger folder alone.
TEST(JournalRecovery, TheQuestionOfAFolderLostForGoodUndoesNothingUnlessTheClerkSaysYes) {
    // The unit killed once it has written in the ledger folder, before its commit point.
    std::unique_ptr<Yard> killed;
    for (int64_t n = 1; n < 80 && !killed; ++n) {
        auto yard = std::make_unique<Yard>();
        if (!KilledAt(n, [&] { Work(*yard); })) break;
        const std::string unit = TheJournal(yard->data);
        if (!unit.empty() && Read(yard->data + unit).substr(0, 8) != "CVJDONE5" &&
            Take(yard->ledger).at("GENJRNL.DAT") != Before().at("LEDGER/GENJRNL.DAT"))
            killed = std::move(yard);
    }
    ASSERT_TRUE(killed) << "no write call stops the unit in the ledger folder before its commit point";
    const Yard& y = *killed;
    // The part names its data folder at a path where there is none.
    const std::string part = y.ledger + TheJournal(y.ledger);
    ReadJournal read = ReadJournalBytes(Read(part));
    ASSERT_EQ(read.kind, ReadJournal::Kind::Unit);
    ASSERT_FALSE(read.contents.files.empty());
    read.contents.unit_journal.folder = "../GONE/";
    read.contents.unit_journal.absolute = y.data + "GONE/";
    Write(part, JournalRecordBytes(read.contents));
    const Snapshot ledger_stopped = Take(y.ledger);
    const auto ledger_of = [](const Snapshot& all) {
        Snapshot ledger;
        for (const auto& [name, bytes] : all)
            if (name.rfind("LEDGER/", 0) == 0) ledger[name.substr(7)] = bytes;
        return ledger;
    };

    ShowRecovery(RecoverJournals(y.ledger));
    EXPECT_SAME(Take(y.ledger), ledger_stopped);
    EXPECT_EQ(Journals(y.ledger).size(), 1u) << "the part waits";

    ScopedRecordingMessageBoxes boxes;
    boxes.Answer(mb::Yes);
    boxes.Answer(mb::OK);
    ShowRecovery(RecoverJournals(y.ledger));
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].title, "WORK WAITING TO BE UNDONE");
    EXPECT_EQ(boxes.shown()[0].style, mb::YesNo | mb::Exclamation | mb::DefaultButton2);
    EXPECT_EQ(boxes.shown()[1].title, "WORK UNDONE");
    EXPECT_SAME(Take(y.ledger), ledger_of(Before())) << "undone in the ledger folder alone";
}

// A start opened the journal, another start rolled it back and deleted it, and a unit wrote the
// files since: when the first start takes its lock at last, its copy is stale.
TEST(JournalRecovery, AStaleCopyOfAJournalIsNotRolledBackOverNewerWork) {
    Stopped stopped = StoppedInItsCommit();
    ASSERT_TRUE(stopped.yard);
    const Yard& y = *stopped.yard;
    const std::string name = TheJournal(y.data);
    const int late = ::open((y.data + name).c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(late, 0);
    RecoverJournals(y.data);
    ASSERT_EQ(Take(y.data), Before());
    {
        Unit unit("ticket 5002");
        unit.Hold(y.data + "ALPHA.DAT", kLength).Put(2, "newer");
        unit.Commit();
    }
    const Snapshot newer = Take(y.data);
    const Recovery r = RecoverOpenedJournal(y.data, name, late);
    ::close(late);
    EXPECT_TRUE(r.journals.empty());
    EXPECT_SAME(Take(y.data), newer);
}

// Unnamed journal files and journals that hold no unit, of programs gone: removed. A program
// that runs keeps its own.
TEST(JournalRecovery, WhatProgramsGoneLeftOfTheirJournalsIsRemoved) {
    Yard y;
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string g = std::to_string(gone);
    Write(y.data + "CORVANE-" + g + ".JNL.NEW", "");
    Write(y.data + "CORVANE-" + g + ".JNL", "");
    Write(y.data + "CORVANE-" + g + "-1.JNL", std::string(16, '\0') + "CVJRNL03 an earlier unit's bytes");
    // A save refused on a full disk in a program killed afterwards.
    ASSERT_TRUE(KilledAt(1, [&] {
        ArmWriteFault(2, WriteFaultAction::Fail, ENOSPC);
        try {
            Unit unit("ticket 5003");
            unit.Hold(y.data + "ALPHA.DAT", kLength).Put(1, "full");
            unit.Commit();
        } catch (const RuntimeError&) {
        }
        ::kill(::getpid(), SIGKILL);
    }, WriteFaultAction::None));
    // A program that runs (on another workstation, where its process number means nothing
    // here), its journal made a moment ago: its lock is what counts.
    OtherProgram running;
    const std::string unnamed = "CORVANE-" + g + "-5.JNL.NEW", named = "CORVANE-" + g + "-6.JNL";
    Write(y.data + unnamed, "");
    ASSERT_EQ(running.LockByte(y.data + unnamed, kJournalWriterByte), 0);
    Write(y.data + named, "");
    ASSERT_EQ(running.LockByte(y.data + named, kJournalWriterByte), 0);

    const Recovery r = RecoverJournals(y.data);
    EXPECT_TRUE(r.journals.empty());
    std::vector<std::string> left = Journals(y.data);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{unnamed, named}));
    const Snapshot now = Take(y.data);
    for (const auto& [name, bytes] : now)
        EXPECT_TRUE(Before().count(name) && Before().at(name) == bytes) << name;
}

// A program on another workstation sharing the folder runs under the same process number (an
// earlier version names its journal by that number alone). This program's journal takes a name
// of its own, removes no file of the other's, and at its end removes its journal's name only
// while the name is still its journal.
TEST(JournalRecovery, AProgramOfTheSameNumberOnAnotherWorkstationKeepsItsJournal) {
    Yard y;
    OtherProgram other;  // made first: it keeps no end of the pipes below
    int go[2], name[2], end[2];
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(name), 0);
    ASSERT_EQ(::pipe(end), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        char c;
        if (::read(go[0], &c, 1) != 1) ::_exit(2);
        try {
            Unit unit("ticket 5006");
            unit.Hold(y.data + "ALPHA.DAT", kLength).Put(1, "own");
            unit.Commit();
        } catch (...) {
            ::_exit(3);
        }
        std::string journal;
        for (const std::string& j : Journals(y.data))
            if (j.find(".NEW") == std::string::npos && j.find("-", 8) != std::string::npos) journal = j;
        if (::write(name[1], journal.data(), journal.size()) < 0 || ::read(end[0], &c, 1) != 1) ::_exit(2);
        std::exit(0);  // as a program ends: its journal goes
    }
    // The other workstation's program, number `child`, making its journal this moment.
    const std::string number = std::to_string(child);
    const std::string unnamed = "CORVANE-" + number + ".JNL.NEW", named = "CORVANE-" + number + ".JNL";
    Write(y.data + unnamed, "");
    Write(y.data + named, "");
    ASSERT_EQ(other.LockByte(y.data + unnamed, kJournalWriterByte), 0);
    ASSERT_EQ(other.LockByte(y.data + named, kJournalWriterByte), 0);
    ASSERT_EQ(::write(go[1], "g", 1), 1);
    ::close(name[1]);  // the child's end ends the read
    char buf[256];
    const ssize_t got = ::read(name[0], buf, sizeof buf);
    ASSERT_GT(got, 0);
    const std::string own(buf, static_cast<size_t>(got));
    EXPECT_NE(own, named);
    EXPECT_TRUE(fs::exists(y.data + unnamed)) << "the other's journal in the making";
    EXPECT_TRUE(fs::exists(y.data + named));
    // The name taken by another file before the program ends: that file stays.
    Write(y.data + "OTHER.JNL", "another file");
    fs::rename(y.data + "OTHER.JNL", y.data + own);
    ASSERT_EQ(::write(end[1], "e", 1), 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(Read(y.data + own), "another file");
    EXPECT_TRUE(fs::exists(y.data + unnamed) && fs::exists(y.data + named));
}

// A file the stopped unit created and another program has open since is not removed from under
// it: the journal waits until the file is let go.
TEST(JournalRecovery, ACreatedFileIsHeldBeforeItIsRemoved) {
    // Killed once its hold has created the file, before its commit's journal.
    std::unique_ptr<Yard> stopped;
    for (int64_t n = 1; n < 10 && !stopped; ++n) {
        auto y = std::make_unique<Yard>();
        ASSERT_TRUE(KilledAt(n, [&] {
            Unit unit("ticket 5004");
            unit.Hold(y->data + "NEW.DAT", kLength).Put(1, "n1");
            unit.Commit();
        }));
        if (fs::exists(y->data + "NEW.DAT")) stopped = std::move(y);
    }
    ASSERT_TRUE(stopped);
    const Yard& y = *stopped;
    ASSERT_EQ(Read(y.data + "NEW.DAT"), "");
    OtherProgram other;
    ASSERT_EQ(other.Open(y.data + "NEW.DAT", kLength, Access::Read, Share::Shared), 0);
    Recovery r = RecoverJournals(y.data);
    ASSERT_EQ(r.journals.size(), 1u);
    EXPECT_EQ(r.journals[0].kind, JournalOutcome::Kind::Waiting);
    EXPECT_NE(r.journals[0].why.find("NEW.DAT is in use by another program"), std::string::npos);
    // A wait that passes once the other program lets go: the clerk is to start again in a moment.
    const auto told = RecoveryMessages(r);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].second.ends_with("start this program again in a moment !!")) << told[0].second;
    EXPECT_TRUE(fs::exists(y.data + "NEW.DAT"));
    ASSERT_EQ(other.Close(0), 0);
    r = RecoverJournals(y.data);
    EXPECT_TRUE(RecoveryMessages(r).empty()) << "nothing of the unit was on file";
    EXPECT_FALSE(fs::exists(y.data + "NEW.DAT"));
    EXPECT_TRUE(Journals(y.data).empty());
}

// Told to end in the middle of its commit (a session that ends), a program ends once the commit is
// whole: the work is on file, no journal is hot.
TEST(JournalRecovery, AnEndSignalDuringTheCommitTakesEffectOnceItIsWhole) {
    Stopped stopped = StoppedInItsCommit();
    ASSERT_TRUE(stopped.yard);
    Yard y;
    const pid_t child = ::fork();
    if (child == 0) {
        ArmWriteFault(stopped.n, WriteFaultAction::Terminate);
        Work(y);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_SAME(Take(y.data), After());
    EXPECT_TRUE(RecoverJournals(y.data).journals.empty());
    EXPECT_TRUE(Journals(y.data).empty());
}

// Every clerk who may write the data may roll its journal back: the journal takes the data
// files' mode and group.
TEST(JournalRecovery, TheJournalTakesTheDataFilesModeAndGroup) {
    Yard y;
    const gid_t group = ::getuid() == 0 ? 100 : ::getgid();
    ASSERT_EQ(::chmod((y.data + "ALPHA.DAT").c_str(), 0664), 0);
    ASSERT_EQ(::chown((y.data + "ALPHA.DAT").c_str(), static_cast<uid_t>(-1), group), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::umask(022);
        Unit unit("ticket 5005");
        unit.Hold(y.data + "ALPHA.DAT", kLength).Put(1, "mode");
        unit.Commit();
        // The journal stays, cleared, while its program runs.
        struct stat st {};
        const std::string journal = y.data + TheJournal(y.data);
        ::_exit(::stat(journal.c_str(), &st) == 0 && (st.st_mode & 07777) == 0664 && st.st_gid == group ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace corvane
