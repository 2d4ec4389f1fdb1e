// A program started from a folder that holds no yard: its file copied into an empty folder, or put
// in a folder of programs (as /usr/local/bin, where it is started by its name) in which an earlier
// start left an empty CONTLIST.DAT. The real vendormaint in its window on a private X display says
// that the folder is not a yard's data folder, naming it, and ends with status 1, having made
// nothing there. A yard whose settings files are named in small letters, as the Windows programs
// may have named them, is a yard: where its CONTLIST.DAT is there but empty, the program shows its
// conversion box, as ever, and ends having changed nothing there either.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "faults/ledger_site.h"
#include "faults/program_window.h"
#include "faults/x_display.h"
#include "support/folder_bytes.h"

namespace corvane::faults {
namespace {

namespace fs = std::filesystem;

class OutsideAYard : public OnYards {
protected:
    void SetUp() override {
        OnYards::SetUp();
        ASSERT_EQ(display_.error(), "");
    }
    PrivateDisplay display_;
};

TEST_F(OutsideAYard, OnlyAFolderThatHoldsNoYardIsToldSoAndNothingIsMade) {
    // A new folder holding empty files of these names, for the program's file to be copied into.
    const auto folder_of = [](const std::string& name, const std::vector<std::string>& empty_files) {
        const std::string folder = yards_->Named(name).root;
        fs::create_directories(folder);
        for (const std::string& file : empty_files) std::ofstream(folder + file).flush();
        return folder;
    };
    struct Case {
        const char* name;
        std::string folder;
        const char* box;  // the box the start shows
        int status;       // the program's exit status once it is answered
    };
    const Case cases[] = {
        {"an empty folder", folder_of("empty", {}), "NOT A DATA FOLDER", 1},
        {"a folder of programs an earlier start left an empty CONTLIST.DAT in", folder_of("programs", {"CONTLIST.DAT"}),
         "NOT A DATA FOLDER", 1},
        {"a yard of settings named in small letters, with an empty CONTLIST.DAT", [] {
             const std::string yard = yards_->Fresh("small-letters").yard();
             fs::rename(yard + "SYSTEM.DAT", yard + "system.dat");
             fs::rename(yard + "DATEMAST.DAT", yard + "Datemast.Dat");
             fs::resize_file(yard + "CONTLIST.DAT", 0);
             return yard;
         }(),
         "COMMODITY CONTRACT CONVERSION", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::copy_file(VENDORMAINT_PATH, c.folder + "vendormaint");
        const auto before = testing::FolderBytes(c.folder);
        ProgramWindow program(display_, c.folder, "");
        ASSERT_GT(program.pid(), 0);
        ASSERT_TRUE(display_.WaitForFocus(program.pid(), c.box, kWaitSeconds)) << "no box " << c.box << ":\n" << program.Log();
        display_.Press("Return");
        int status = 0;
        ASSERT_TRUE(program.WaitForEnd(kWaitSeconds, status)) << "still running after its message";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.status)
            << "ended by " << EndedBy(status) << "\n" << program.Log();
        const std::string told = "vendormaint: no yard in its folder: The folder this program was started from, " +
                                 c.folder + ", is not a yard's data folder";
        EXPECT_EQ(program.Log().find(told) != std::string::npos, c.status == 1) << program.Log();
        EXPECT_TRUE(testing::FolderBytes(c.folder) == before) << "the program made or changed files in " << c.folder;
    }
}

}  // namespace
}  // namespace corvane::faults
