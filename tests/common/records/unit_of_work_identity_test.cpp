// A unit that writes in the data folder and its ledger folder, where the data folder's identity
// file cannot be made or put right: nothing is saved, and the clerk is told which file to have
// looked at before the error goes on to the program's trap (whose stored text names no file).
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "common/records/unit_of_work.h"
#include "platform/files/folder_identity.h"
#include "platform/files/record_file.h"
#include "platform/files/temp_folder.h"
#include "platform/runtime/msgbox.h"
#include "platform/runtime/runtime_error.h"
#include "support/folder_bytes.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

TEST(UnitOfWorkIdentity, AnIdentityFileThatCannotBePutRightIsNamedAndNothingIsSaved) {
    testing::TempFolder dir;
    const std::string ledger = dir / "LEDGER/";
    fs::create_directory(ledger);
    std::string setting = "LEDGER\\";
    setting.resize(128, ' ');
    std::ofstream(dir / "LEDGRPOS.DAT", std::ios::binary) << setting;
    RecordFile(dir / "ALPHA.DAT", 8, Access::ReadWrite, Share::Shared).Put(1, "alpha");
    RecordFile(ledger + "GENJRNL.DAT", 8, Access::ReadWrite, Share::Shared).Put(1, "genjrnl");
    // A folder in the identity file's name, with a file in it: not removed.
    const std::string fid = dir / kFolderIdentityName;
    fs::create_directory(fid);
    std::ofstream(fid + "/KEEP") << "kept";
    const auto before = testing::FolderBytes(dir.path());

    ScopedRecordingMessageBoxes boxes;
    boxes.Answer(mb::OK);
    try {
        UnitOfWork unit;
        unit.HoldAll({{dir / "ALPHA.DAT", 8}, {ledger + "GENJRNL.DAT", 8}});
        unit.Describe("ticket 5009");
        unit.File(dir / "ALPHA.DAT").Put(1, "saved");
        unit.File(ledger + "GENJRNL.DAT").Put(1, "posted");
        unit.Commit();
        ADD_FAILURE() << "saved without an identity of its data folder";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 57);
    }
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "FOLDER IDENTITY FILE");
    EXPECT_NE(boxes.shown()[0].prompt.find(fid), std::string::npos) << boxes.shown()[0].prompt;
    EXPECT_NE(boxes.shown()[0].prompt.find("Nothing was saved"), std::string::npos) << boxes.shown()[0].prompt;
    EXPECT_EQ(testing::FolderBytes(dir.path()), before);
}

}  // namespace
}  // namespace corvane
