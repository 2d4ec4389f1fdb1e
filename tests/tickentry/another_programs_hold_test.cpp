// The ticket screen's contract check meets CONTRACT.DAT held by another program with every other
// program locked out, as another workstation's ticket save holds it for the moment of its
// commit: the check waits for it, as a save waits for its holds, and goes on once it is let go;
// a file held past that wait (a workstation gone until the server's lease on its locks ends) is
// still refused with run-time error 70 and the error trap's message. The ticket screen is the
// real program, run by the scenario runner in a process of its own and fed its script a line at
// a time; the other program is a process of the test that holds the file with the same share
// locks. The two are put in order by what the screen's process is doing (reading its next line,
// or sleeping in its wait for the file), never by a sleep.
#include <sys/wait.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/files/other_program.h"
#include "support/fed_screen.h"
#include "support/folder_bytes.h"
#include "support/temp_folder.h"
#include "support/yard_builder.h"
#include "tickentry_fixture.h"

namespace corvane::testing {
namespace {

// A ticket typed up to its contract, C100 (corn from AGRI): the next Enter checks it.
constexpr char kUpToTheContract[] = "type txtNum 5001\nkey Enter\nkey Enter\nkeys C100\n";
// The contract checked, and what it fills.
constexpr char kContractChecked[] =
    "key Enter\nexpect-focus txtComm\nexpect txtComm CORN\nexpect lblAcid \"AGRI SUPPLY CO              \"\n";

class AnotherProgramsHold : public ::testing::Test {
protected:
    AnotherProgramsHold() : yard(dir.path()) { BuildScenarioYard(yard); }

    // The screen typed up to the contract while nothing holds it, then CONTRACT.DAT held by the
    // other program as a save's commit holds it, and the contract checked.
    void ContractCheckedWhileHeld() {
        ASSERT_TRUE(screen.Start("tickentry", dir.path()));
        screen.Type(kUpToTheContract);
        ASSERT_TRUE(screen.process.ReadsItsInput()) << screen.Output();
        ASSERT_EQ(holder.Open(dir.path() + "CONTRACT.DAT", 128, Access::ReadWrite, Share::LockReadWrite), 0);
        screen.Type(kContractChecked);
    }

    TempFolder dir;
    YardBuilder yard;
    OtherProgram holder;  // made before the screen's pipe, which it must not keep open
    FedScreen screen;
};

TEST_F(AnotherProgramsHold, TheContractCheckWaitsWhileAnotherProgramsSaveHoldsTheFileAndGoesOn) {
    ContractCheckedWhileHeld();
    ASSERT_TRUE(screen.process.Sleeps()) << "the contract check did not wait for the file\n" << screen.Output();
    ASSERT_EQ(holder.Close(0), 0);
    ASSERT_TRUE(screen.process.ReadsItsInput()) << screen.Output();
    int status = 0;
    const std::string shown = screen.Finish(status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
    EXPECT_EQ(shown.find("MSGBOX"), std::string::npos) << shown;
}

TEST_F(AnotherProgramsHold, AFileHeldPastTheWaitIsStillRefusedWithError70) {
    ContractCheckedWhileHeld();
    ASSERT_TRUE(screen.process.Sleeps()) << screen.Output();
    const std::string contracts = ReadBytes(dir.path() + "CONTRACT.DAT");
    int status = 0;
    const std::string shown = screen.Finish(status);  // held all the while
    // The contract check's read is not under the error trap: the program ends with the error.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << shown;
    EXPECT_NE(shown.find("RUN-TIME ERROR 70 line 5: Permission denied"), std::string::npos) << shown;
    EXPECT_EQ(holder.Close(0), 0);
    EXPECT_EQ(ReadBytes(dir.path() + "CONTRACT.DAT"), contracts);
}

}  // namespace
}  // namespace corvane::testing
