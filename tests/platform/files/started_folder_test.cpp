// The data folder a program was started in is held open for the whole run: every file of it is
// opened, made, renamed and removed in the folder held, whatever its path names meanwhile (the
// folder renamed, an empty folder or another copy put at its path), and nothing is made at the
// path. A look at the path (a save's, a read's) tells the clerk the folder is not there, and what
// can be done: put it back, or, where another folder stands there, start the program again. Put
// back, the same look passes.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files/held_folders.h"
#include "platform/files/journal_yard.h"
#include "platform/files/journal_recovery.h"
#include "platform/files/record_file.h"
#include "platform/files/started_folder.h"
#include "platform/files/temp_folder.h"
#include "platform/files/text_file.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// What is done to the folder's path while the program holds the folder.
struct Gone {
    const char* name;
    enum class Put { Nothing, EmptyFolder, Copy } put;  // what is put at the path
    const char* told;  // what the clerk is told of the folder, after its path
    const char* todo;
};
constexpr const char* kPutBack =
    "Put the folder back at that path, or have its share mounted there again, then try again";
const Gone kGone[] = {
    {"renamed away", Gone::Put::Nothing,
     " this program was started in is not there: a share no longer mounted, or a folder moved, renamed or removed",
     kPutBack},
    {"an empty folder in its place", Gone::Put::EmptyFolder,
     " this program was started in is not at that path any more: the folder there now is another one, which holds no "
     "yard (an empty folder or a mount point put in its place)",
     kPutBack},
    {"a copy of the yard in its place", Gone::Put::Copy,
     " this program was started in is not at that path any more: the folder there now holds another yard (a copy or "
     "another yard put in its place, or another share mounted there)",
     "Close the program and start it again from its yard's folder"},
};
// The names in a folder.
std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

// The DataFolderMissing `code` raises (nullptr when it raises none).
std::unique_ptr<DataFolderMissing> Missing(const std::function<void()>& code) {
    try {
        code();
    } catch (const DataFolderMissing& e) {
        EXPECT_EQ(e.number(), 76);
        return std::make_unique<DataFolderMissing>(e);
    }
    return nullptr;
}

TEST(StartedFolder, EveryFileLandsInTheFolderHeldWhateverItsPathNames) {
    for (const Gone& gone : kGone) {
        SCOPED_TRACE(gone.name);
        TempFolder root;
        const std::string yard = root / "yard/";
        const std::string away = root / "away/";
        fs::create_directory(yard);
        WriteTextFile(yard + "SYSTEM.DAT", std::string(256, ' '));
        WriteTextFile(yard + "VENDOR.DAT", std::string(157, 'v'));
        WriteTextFile(yard + "acctlist.rpt", "old\r\n");
        const auto held = HoldDataFolder(yard);
        EXPECT_EQ(Missing([&] { CheckStartedFolder(yard + "VENDOR.DAT"); }), nullptr);

        fs::rename(yard, away);
        if (gone.put == Gone::Put::EmptyFolder) fs::create_directory(yard);
        if (gone.put == Gone::Put::Copy) fs::copy(away, yard);
        const std::set<std::string> at_path = gone.put == Gone::Put::Nothing ? std::set<std::string>{} : Names(yard);
        // The look at the path tells it, with what can be done there.
        const auto missing = Missing([&] { CheckStartedFolder(yard); });
        ASSERT_NE(missing, nullptr);
        EXPECT_EQ(missing->account(), "the data folder " + yard + gone.told);
        EXPECT_EQ(missing->WhatToDo("try again"), gone.todo);
        EXPECT_EQ(missing->again_here(), gone.put != Gone::Put::Copy);

        // Reads, writes, new files, names in any case and removals all reach the folder held.
        EXPECT_EQ(RecordFile(yard + "VENDOR.DAT", 157, Access::Read, Share::Default).Get(1), std::string(157, 'v'));
        RecordFile(yard + "VENDLIST.DAT", 9, Access::ReadWrite, Share::LockReadWrite).Put(1, "HARTM001:");
        WriteTextFile(yard + "QARPAYMT.IIF", "!HDR\r\n");
        AppendTextFile(yard + "ACCPLIST.RPT", "line\r\n");
        EXPECT_EQ(ReadTextFile(yard + "ACCTLIST.RPT"), "old\r\n");
        DeleteTextFile(yard + "ACCTLIST.RPT");
        EXPECT_EQ(ReadTextFile(away + "VENDLIST.DAT"), "HARTM001:");
        EXPECT_EQ(ReadTextFile(away + "QARPAYMT.IIF"), "!HDR\r\n");
        EXPECT_EQ(ReadTextFile(away + "ACCPLIST.RPT"), "line\r\n");
        EXPECT_FALSE(fs::exists(away + "acctlist.rpt"));
        if (gone.put == Gone::Put::Nothing) {
            EXPECT_FALSE(fs::exists(yard));
        } else {
            EXPECT_EQ(Names(yard), at_path) << "a file was made or removed in the folder at the data folder's path";
            fs::remove_all(yard);
        }

        // Put back: the look passes.
        fs::rename(away, yard);
        EXPECT_EQ(Missing([&] { CheckStartedFolder(yard + "VENDOR.DAT"); }), nullptr);
    }
}

// A folder removed while held keeps its inode: another folder made at its path is another folder
// to the look, never taken for the data folder (a file system hands a removed folder's number to
// the next folder made).
TEST(StartedFolder, AFolderMadeWhereTheHeldOneWasRemovedIsAnotherFolder) {
    TempFolder root;
    const std::string yard = root / "yard/";
    fs::create_directory(yard);
    struct stat before {};
    ASSERT_EQ(::stat(yard.c_str(), &before), 0);
    const auto held = HoldDataFolder(yard);
    fs::remove(yard);
    fs::create_directory(yard);
    struct stat after {};
    ASSERT_EQ(::stat(yard.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
    const auto missing = Missing([&] { CheckStartedFolder(yard); });
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->account(), "the data folder " + yard + kGone[1].told);
    // Nothing reaches the folder now at the path: the folder held is gone, so a new file is refused.
    EXPECT_THROW(RecordFile(yard + "VENDOR.DAT", 157, Access::ReadWrite, Share::Default), RuntimeError);
    EXPECT_TRUE(fs::is_empty(yard));
}

// A screen's read finds the data folder not there before it reads anything: the clerk is told,
// with what to do, and the read is not made. Once the folder is back, it is.
TEST(StartedFolder, AReadUnderItsLooksTellsTheClerkAndReadsNothing) {
    TempFolder root;
    const std::string yard = root / "yard/";
    fs::create_directory(yard);
    WriteTextFile(yard + "VENDOR.DAT", std::string(157, 'v'));
    const auto held = HoldDataFolder(yard);
    fs::rename(yard, root / "away/");
    int reads = 0;
    const auto read = [&] {
        ++reads;
        RecordFile(yard + "VENDOR.DAT", 157, Access::Read, Share::Default).Get(1);
    };
    const ReadLook look = LookedRead({yard + "VENDOR.DAT"}, yard, read);
    EXPECT_TRUE(look.waits());
    EXPECT_TRUE(look.folder_missing);
    EXPECT_EQ(look.title, "DATA FOLDER NOT FOUND");
    EXPECT_EQ(look.text, "Err....The data folder " + yard +
                             " this program was started in is not there: a share no longer mounted, or a folder "
                             "moved, renamed or removed....Nothing was read from it. Put the folder back at that path, "
                             "or have its share mounted there again, then try again !!");
    EXPECT_EQ(reads, 0);

    fs::rename(root / "away/", yard);
    EXPECT_FALSE(LookedRead({yard + "VENDOR.DAT"}, yard, read).waits());
    EXPECT_EQ(reads, 1);
}

// Files a program makes in a folder take the folder's group and the folder's owner and group read
// and write bits whatever the umask, so that every member of a yard's group may use them; their
// others' bits are the folder's no wider than the umask leaves them. Record files, text files
// written whole or appended, and a unit's journal (kept in the folder for the next unit); a file
// replaced keeps its own.
TEST(StartedFolder, FilesMadeInAFolderTakeItsGroupAndBitsTheOthersNoWiderThanTheUmask) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the folder a group of another user";
    constexpr gid_t kGroup = 4711;
    struct Case {
        mode_t folder, umask, made;
    } cases[] = {
        {02775, 022, 0664}, {02775, 077, 0660}, {0775, 022, 0664}, {0775, 077, 0660},
        {0755, 022, 0644},  {0755, 077, 0640},  {0777, 022, 0664}, {0777, 077, 0660},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "folder " << std::oct << c.folder << ", umask " << c.umask);
        TempFolder root;
        const std::string yard = root / "yard/";
        fs::create_directory(yard);
        WriteTextFile(yard + "VOUCHER.RPT", "old\r\n");
        ASSERT_EQ(::chmod((yard + "VOUCHER.RPT").c_str(), 0604), 0);
        ASSERT_EQ(::chown(yard.c_str(), static_cast<uid_t>(-1), kGroup), 0);
        ASSERT_EQ(::chmod(yard.c_str(), c.folder), 0);
        const auto held = HoldDataFolder(yard);
        const mode_t mask = ::umask(c.umask);
        RecordFile(yard + "WRPTDFLT.DAT", 40, Access::ReadWrite, Share::Default).Put(1, "x");
        WriteTextFile(yard + "QARPAYMT.IIF", "!HDR\r\n");
        AppendTextFile(yard + "QCOMVPAY.IIF", "!TRNS\r\n");
        WriteTextFile(yard + "VOUCHER.RPT", "new\r\n");
        {
            testing::Unit unit("ticket 5001");
            unit.Hold(yard + "TICKET.DAT", testing::kLength).Put(1, "t1");
            unit.Commit();
        }
        ::umask(mask);
        const std::vector<std::string> journals = testing::Journals(yard);
        ASSERT_EQ(journals.size(), 1u) << "the unit's journal is not kept in the folder";
        for (const std::string& name : {std::string("WRPTDFLT.DAT"), std::string("QARPAYMT.IIF"),
                                        std::string("QCOMVPAY.IIF"), std::string("TICKET.DAT"), journals[0]}) {
            SCOPED_TRACE(name);
            struct stat st {};
            ASSERT_EQ(::stat((yard + name).c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, c.made);
            EXPECT_EQ(st.st_gid, kGroup);
        }
        struct stat replaced {};
        ASSERT_EQ(::stat((yard + "VOUCHER.RPT").c_str(), &replaced), 0);
        EXPECT_EQ(replaced.st_mode & 07777, 0604u) << "a file replaced keeps its own mode";
    }
}

}  // namespace
}  // namespace corvane
