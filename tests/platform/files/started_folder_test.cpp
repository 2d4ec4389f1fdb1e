// The data folder a program was started in stays its folder: where another folder stands at its
// path (it was renamed or removed, an empty mount point or another folder put there), every open of
// a file there is refused with the folder named, and nothing is made or read there; put back, the
// same opens work again. A read under its looks tells the clerk and reads nothing.
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/files/journal_recovery.h"
#include "platform/files/record_file.h"
#include "platform/files/started_folder.h"
#include "platform/files/temp_folder.h"
#include "platform/files/text_file.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// The folder taken from its path to `away`, and what stands at the path meanwhile.
struct Gone {
    const char* name;
    bool other_folder;  // an empty folder at the path (a share's mount point, a folder put there)
    const char* told;   // what the clerk is told of the folder, after its path
};
const Gone kGone[] = {
    {"renamed away", false, " this program was started in is not there: a share no longer mounted"},
    {"an empty folder in its place", true,
     " this program was started in is not there (the folder at that path now is another one, such as the empty "
     "mount point a share leaves): a share no longer mounted"},
};

// The text of the DataFolderMissing `code` raises ("" when it raises none).
std::string Missing(const std::function<void()>& code) {
    try {
        code();
    } catch (const DataFolderMissing& e) {
        EXPECT_EQ(e.number(), 76);
        return e.account();
    }
    return "";
}

TEST(StartedFolder, AnotherFolderAtItsPathIsRefusedAndNothingIsMadeThere) {
    for (const Gone& gone : kGone) {
        SCOPED_TRACE(gone.name);
        TempFolder root;
        const std::string yard = root / "yard/";
        const std::string away = root / "away/";
        fs::create_directory(yard);
        WriteTextFile(yard + "VENDOR.DAT", std::string(157, 'v'));
        RememberStartedFolder(yard);
        EXPECT_EQ(Missing([&] { CheckStartedFolder(yard + "VENDOR.DAT"); }), "");

        fs::rename(yard, away);
        if (gone.other_folder) fs::create_directory(yard);
        const std::string told = "the data folder " + yard + gone.told;
        const std::function<void()> uses[] = {
            [&] { RecordFile(yard + "VENDOR.DAT", 157, Access::Read, Share::Default); },
            [&] { RecordFile(yard + "VENDLIST.DAT", 9, Access::ReadWrite, Share::LockReadWrite); },
            [&] { ReadTextFile(yard + "QARPAYMT.IIF"); },
            [&] { WriteTextFile(yard + "QARPAYMT.IIF", "!HDR\r\n"); },
            [&] { AppendTextFile(yard + "ACCPLIST.RPT", "line\r\n"); },
            [&] { CheckStartedFolder(yard); },
        };
        for (const auto& use : uses) EXPECT_EQ(Missing(use).rfind(told, 0), 0u);
        if (gone.other_folder) {
            EXPECT_TRUE(fs::is_empty(yard)) << "a file was made in the folder at the data folder's path";
            fs::remove(yard);
        } else {
            EXPECT_FALSE(fs::exists(yard));
        }
        // A folder elsewhere is not the data folder: its files are opened as ever.
        EXPECT_EQ(Missing([&] { WriteTextFile(away + "OTHER.TXT", "x"); }), "");

        // Put back: the same folder, and its files, as before.
        fs::rename(away, yard);
        EXPECT_EQ(Missing([&] { RecordFile(yard + "VENDOR.DAT", 157, Access::Read, Share::Default); }), "");
        EXPECT_EQ(RecordFile(yard + "VENDOR.DAT", 157, Access::Read, Share::Default).Get(1), std::string(157, 'v'));
    }
}

// A screen's read finds the data folder not there before it reads anything: the clerk is told,
// with what to do, and the read is not made. Once the folder is back, it is.
TEST(StartedFolder, AReadUnderItsLooksTellsTheClerkAndReadsNothing) {
    TempFolder root;
    const std::string yard = root / "yard/";
    fs::create_directory(yard);
    WriteTextFile(yard + "VENDOR.DAT", std::string(157, 'v'));
    RememberStartedFolder(yard);
    fs::rename(yard, root / "away/");
    fs::create_directory(yard);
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
                             " this program was started in is not there (the folder at that path now is another one, "
                             "such as the empty mount point a share leaves): a share no longer mounted, or a folder "
                             "moved, renamed or removed....Nothing was read from it. Put the folder back at that path, "
                             "or have its share mounted there again, then try again !!");
    EXPECT_EQ(reads, 0);
    EXPECT_TRUE(fs::is_empty(yard));

    fs::remove(yard);
    fs::rename(root / "away/", yard);
    EXPECT_FALSE(LookedRead({yard + "VENDOR.DAT"}, yard, read).waits());
    EXPECT_EQ(reads, 1);
}

}  // namespace
}  // namespace corvane
