// The vendor save and deletion as one unit of work: a file another program holds, a damaged
// index and a write that fails part-way, each with the folder's bytes compared.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/files/other_program.h"
#include "vendor_screen_fixture.h"

namespace corvane::testing {
namespace {

constexpr const char* kChangeAcme = "type txtId ACME\nkey Enter\ntype txtPtdp 44.44\nclick cmdSave\n";
constexpr const char* kDeleteBob = "type txtId BOB\nkey Enter\nclick cmdDel\nclick optYes\nclick cmdSdel\n";
constexpr const char* kAddNewv =
    "type txtId NEWV\nanswer OK\nkey Enter\nkeys NEW VENDOR\nkey Enter\n";

class VendorUnit : public VendorScreen {
protected:
    // Runs the script with the program waiting for no other program's hold; the error trap
    // ends the program with its message, then the unit's account.
    void RunEnding(const std::string& script, const std::string& error, const std::string& account) {
        NewRun();
        run->program.frmCvene.HoldWait = std::chrono::milliseconds(0);
        RunText(script + "answer OK\nanswer OK\nclick cmdSave\n");
        const auto& boxes = Boxes();
        ASSERT_GE(boxes.size(), 2u);
        EXPECT_EQ(boxes[boxes.size() - 2].prompt, error);
        EXPECT_EQ(boxes.back().prompt, account);
        CloseAllFiles();
    }
};

TEST_F(VendorUnit, AHeldFileStopsASaveOrDeletionWithNothingWritten) {
    WriteIndex(folder(), {"ACME", "BOB", "", "CARL", "DAVE"});
    for (const char* file : {"VENDLIST.DAT", "VENDOR.DAT"}) {
        for (const auto& [script, account] :
             {std::pair{kChangeAcme, "Err....Vendor ACME was not saved: nothing was written !!"},
              std::pair{kDeleteBob, "Err....Vendor BOB was not deleted: nothing was written !!"}}) {
            SCOPED_TRACE(std::string(file) + " " + account);
            OtherProgram other;
            // Held once the look-up is done, as another workstation's save would be.
            const std::string typed = std::string(script);
            const size_t at = typed.find("click cmdSave") != std::string::npos ? typed.find("click cmdSave")
                                                                               : typed.find("click cmdDel");
            NewRun();
            run->program.frmCvene.HoldWait = std::chrono::milliseconds(0);
            RunText(typed.substr(0, at));
            CloseAllFiles();
            const std::string vendors = Vendors(), index = Index();
            ASSERT_EQ(other.Open(folder() + file, 9, Access::Read, Share::Shared), 0);
            RunText("answer OK\nanswer OK\n" + typed.substr(at));
            const auto& boxes = Boxes();
            ASSERT_GE(boxes.size(), 2u);
            EXPECT_EQ(boxes[boxes.size() - 2].prompt, "Permission Denied. You Must Abort!.");
            EXPECT_EQ(boxes.back().prompt, account);
            CloseAllFiles();
            EXPECT_EQ(Vendors(), vendors);
            EXPECT_EQ(Index(), index);
        }
    }
}

// A truncated index offers a new vendor the slot of a record that holds a vendor: refused with
// the repair, nothing written.
TEST_F(VendorUnit, ATruncatedIndexDoesNotLetANewVendorOverwriteRecord1) {
    WriteIndex(folder(), {});
    const std::string vendors = Vendors();
    NewRun();
    RunText(std::string(kAddNewv) + "answer OK\nclick cmdSave\n");
    EXPECT_EQ(Boxes().back().prompt,
              "Err....The vendor index VENDLIST.DAT does not match VENDOR.DAT....Type QUAFMIX to rebuild the index, "
              "then ZIRGOPAW to repair the vendor file !!");
    EXPECT_EQ(Vendors(), vendors);
    EXPECT_EQ(Index(), "");  // the block the look-up added goes with the refused save
}

// VENDOR.DAT on a device that takes no writes: the index entry written before it at the commit
// is put back, and the save says nothing was written.
TEST_F(VendorUnit, AWriteFailingAtTheCommitPutsTheIndexBack) {
    WriteIndex(folder(), {"ACME", "BOB", "", "CARL", "DAVE"});
    std::filesystem::remove(folder() + "VENDOR.DAT");
    std::filesystem::create_symlink("/dev/full", folder() + "VENDOR.DAT");
    RunEnding(kAddNewv, "Disk is Full.You Must Abort!.", "Err....Vendor NEWV was not saved: nothing was written !!");
    EXPECT_EQ(SlotOf(Index(), 3), "        :");
    std::filesystem::remove(folder() + "VENDOR.DAT");
}

}  // namespace
}  // namespace corvane::testing
