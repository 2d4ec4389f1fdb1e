// A folder's identity file: made once, and put right where a file in its name is none (a link, a
// FIFO, a folder, a file cut short or of other bytes), but only where no journal in another folder
// may name the one it had; a failing disk is not written over, and the error names the file.
#include <sys/stat.h>

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/files/folder_identity.h"
#include "platform/files/journal_layout.h"
#include "platform/files/journal_yard.h"
#include "platform/files/temp_folder.h"
#include "platform/files/write_faults.h"
#include "platform/runtime/runtime_error.h"
#include "support/journal_bytes.h"

namespace corvane {
namespace {

using namespace testing;

bool HasIdentity(const std::string& folder) {
    const FolderIdentity id = FolderIdentityOf(folder, false);
    return id != FolderIdentity{};
}

TEST(FolderIdentity, AFileInItsNameThatIsNoneIsPutRightWhenAUnitNeedsIt) {
    struct Damage {
        const char* what;
        std::function<void(const std::string& fid)> make;
        bool put_right;
    };
    const Damage damages[] = {
        {"missing", [](const std::string&) {}, true},
        {"cut short", [](const std::string& fid) { Write(fid, "CVFOLD"); }, true},
        {"other bytes", [](const std::string& fid) { Write(fid, std::string(24, 'x')); }, true},
        {"a link", [](const std::string& fid) { fs::create_symlink("/etc/hostname", fid); }, true},
        {"a FIFO", [](const std::string& fid) { ASSERT_EQ(::mkfifo(fid.c_str(), 0644), 0); }, true},
        {"an empty folder", [](const std::string& fid) { fs::create_directory(fid); }, true},
        {"a folder with a file in it", [](const std::string& fid) {
             fs::create_directory(fid);
             Write(fid + "/KEEP", "kept");
         },
         false},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        TempFolder folder;
        const std::string fid = folder / kFolderIdentityName;
        d.make(fid);
        EXPECT_FALSE(HasIdentity(folder.path()));
        if (!d.put_right) {
            try {
                FolderIdentityOf(folder.path(), true);
                ADD_FAILURE() << "a folder in its name that holds a file is not removed";
            } catch (const RuntimeError& e) {
                EXPECT_NE(std::string(e.what()).find(fid), std::string::npos) << e.what();
            }
            EXPECT_EQ(Read(fid + "/KEEP"), "kept");
            continue;
        }
        const FolderIdentity made = FolderIdentityOf(folder.path(), true);
        EXPECT_NE(made, FolderIdentity{});
        EXPECT_EQ(FolderIdentityOf(folder.path(), false), made);
        struct stat st {};
        ASSERT_EQ(::lstat(fid.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(FolderIdentityOf(folder.path(), true), made) << "made once";
    }
    // One that cannot be read for a failing disk is not written over: the error names it.
    TempFolder folder;
    const FolderIdentity made = FolderIdentityOf(folder.path(), true);
    ArmReadFault(EIO);
    EXPECT_FALSE(HasIdentity(folder.path()));
    ArmReadFault(EIO);
    try {
        FolderIdentityOf(folder.path(), true);
        ADD_FAILURE() << "an identity file that cannot be read is no identity";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 57);
        EXPECT_NE(std::string(e.what()).find(folder / kFolderIdentityName), std::string::npos) << e.what();
    }
    ArmReadFault(0);
    EXPECT_EQ(FolderIdentityOf(folder.path(), false), made);
}

// A unit of files of its own, in both folders.
void OtherWork(Yard& y) { TwoFolderWork(y, "ticket 5008", "OTHER.DAT", "OTHERGL.DAT"); }

// A unit that writes data in both folders, in a data folder that lost its identity file: while
// the work of a stopped program waits there whose journal in the ledger folder names the identity
// the folder had, the unit is refused with nothing written and no identity made (a link without
// one would take any folder at its path for the data folder). Work that cannot name it (a unit of
// the data folder alone, a journal that was not used) does not keep it from being made. Once the
// work is undone, the next such unit makes the folder an identity again.
TEST(FolderIdentity, NoneIsMadeWhileAJournalElsewhereMayNameTheOneTheFolderHad) {
    {
        Stopped stopped = StoppedInItsCommit();
        ASSERT_TRUE(stopped.yard);
        Yard& y = *stopped.yard;
        fs::remove(y.data + kFolderIdentityName);
        const Snapshot before = Take(y.data);
        try {
            OtherWork(y);
            ADD_FAILURE() << "a unit whose links would give no identity is refused";
        } catch (const FolderIdentityError& e) {
            EXPECT_EQ(e.number(), 70);
            EXPECT_EQ(e.path(), y.data + kFolderIdentityName);
            EXPECT_NE(e.why().find(TheJournal(y.data)), std::string::npos) << e.why();
        }
        EXPECT_FALSE(HasIdentity(y.data));
        EXPECT_SAME(Take(y.data), before) << "nothing written";

        Recovery r = RecoverJournals(y.data);
        r.Add(RecoverJournals(y.ledger));
        EXPECT_EQ(Titles(r), "WORK UNDONE");
        OtherWork(y);
        EXPECT_TRUE(HasIdentity(y.data));
    }
    // Journals that name no identity of the folder: a unit of the data folder alone stopped in its
    // commit, and a journal that was not used.
    Yard y;
    ASSERT_TRUE(KilledAt(4, [&] {
        Unit unit("ticket 5009");
        unit.Hold(y.data + "ALPHA.DAT", kLength).Put(1, "x1");
        unit.Commit();
    }));
    ASSERT_EQ(ReadJournalBytes(Read(y.data + TheJournal(y.data))).kind, ReadJournal::Kind::Unit);
    JournalContents outside;
    outside.what = "ticket 5010";
    JournalEntry e;
    e.name = "../OUTSIDE.DAT";
    e.old_length = e.new_length = e.shortest = 8;
    outside.files.push_back(e);
    Write(y.data + "CORVANE-77-77.JNL", JournalRecordBytes(outside));
    fs::remove(y.data + kFolderIdentityName);
    OtherWork(y);
    EXPECT_TRUE(HasIdentity(y.data));
}

}  // namespace
}  // namespace corvane
