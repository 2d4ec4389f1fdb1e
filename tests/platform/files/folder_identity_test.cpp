// A folder's identity file: made once, and put right where a file in its name is none (a link, a
// FIFO, a folder, a file cut short or of other bytes), but only once no work a program gone left
// waits in the folder; a failing disk is not written over, and the error names the file.
#include <sys/stat.h>

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/files/folder_identity.h"
#include "platform/files/journal_yard.h"
#include "platform/files/temp_folder.h"
#include "platform/files/write_faults.h"
#include "platform/runtime/runtime_error.h"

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

// While the work of a stopped program waits in the data folder, a unit that writes in both folders
// makes the folder no identity in place of the one it lost: the journals of that work may name it.
// Once the work is undone, the next such unit makes one.
TEST(FolderIdentity, NoneIsMadeWhileWorkWaitsInTheFolder) {
    Stopped stopped = StoppedInItsCommit();
    ASSERT_TRUE(stopped.yard);
    Yard& y = *stopped.yard;
    fs::remove(y.data + kFolderIdentityName);
    OtherWork(y);
    EXPECT_FALSE(HasIdentity(y.data));
    EXPECT_TRUE(HasIdentity(y.ledger)) << "nothing waits in the ledger folder";

    Recovery r = RecoverJournals(y.data);
    r.Add(RecoverJournals(y.ledger));
    EXPECT_EQ(Titles(r), "WORK UNDONE");
    OtherWork(y);
    EXPECT_TRUE(HasIdentity(y.data));
}

}  // namespace
}  // namespace corvane
