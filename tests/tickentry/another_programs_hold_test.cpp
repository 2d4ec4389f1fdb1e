// The ticket screen's contract check meets CONTRACT.DAT held by another program with every other
// program locked out, as another workstation's ticket save holds it for the moment of its
// commit: the check waits for it, as a save waits for its holds, and goes on once it is let go;
// a file held past that wait (a workstation gone until the server's lease on its locks ends) is
// still refused with run-time error 70 and the error trap's message. The ticket screen is the
// real program, run by the scenario runner in a process of its own and fed its script a line at
// a time; the other program is a process of the test that holds the file with the same share
// locks. The two are put in order by what the screen's process is doing (reading its next line,
// or sleeping in its wait for the file), never by a sleep.
//
// A save that is killed while a check waits for its files leaves them half written the moment its
// holds go: the check reads them again once that work is undone, and shows the records as saved
// before it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "common/commodity/commodity_files.h"
#include "common/records/unit_of_work.h"
#include "platform/files/other_program.h"
#include "platform/files/write_faults.h"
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

// Another program's save of the commodity CORN (its name changed), a unit of work in a process of
// the test, stopped (SIGSTOP) at the n-th write call of its commit: its journal names the record,
// its writer is alive, and it holds COMMODS.DAT with every other program locked out.
class StoppedSave {
public:
    static constexpr char kHalfSavedName[] = "HALF SAVED NAME ";

    // Forked before the screen starts, whose pipe it must not keep open; saves when told to.
    StoppedSave(const std::string& folder, int64_t n) {
        if (::pipe(go_) != 0) return;
        pid_ = ::fork();
        if (pid_ != 0) return;
        ::alarm(static_cast<unsigned>(2 * kHangGuard.count()));
        char c = 0;
        if (::read(go_[0], &c, 1) != 1) ::_exit(2);
        try {
            const std::string path = folder + "COMMODS.DAT";
            UnitOfWork unit;
            unit.Describe("the commodity CORN");
            unit.Hold(path, CommodityRecord::kLength);
            std::string record = unit.File(path).Get(1);
            record.replace(4, 16, kHalfSavedName);
            unit.File(path).Put(1, record);
            ArmWriteFault(n, WriteFaultAction::Stop);
            unit.Commit();
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(0);
    }
    ~StoppedSave() {
        ::close(go_[0]);
        ::close(go_[1]);
        Kill();
    }
    StoppedSave(const StoppedSave&) = delete;
    StoppedSave& operator=(const StoppedSave&) = delete;

    // Lets it save: whether it stood still at its n-th write call (false: it ended first).
    bool Stopped() {
        char c = 1;
        if (pid_ <= 0 || ::write(go_[1], &c, 1) != 1) return false;
        const auto give_up = std::chrono::steady_clock::now() + kHangGuard;
        int status = 0;
        while (std::chrono::steady_clock::now() < give_up) {
            const pid_t seen = ::waitpid(pid_, &status, WUNTRACED | WNOHANG);
            if (seen == pid_ && WIFSTOPPED(status)) return true;
            if (seen == pid_) {
                pid_ = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // Killed where it stands: its writer is gone, its journal hot, its holds let go.
    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    int go_[2] = {-1, -1};
    pid_t pid_ = -1;
};

// The first write call of that save at which, stopped there, COMMODS.DAT holds what it writes:
// its commit is under way, and a kill there leaves its work to be undone.
int64_t FirstStopAfterWritingTheCommodity() {
    for (int64_t n = 1; n < 60; ++n) {
        TempFolder dir;
        YardBuilder yard(dir.path());
        BuildScenarioYard(yard);
        const std::string before = ReadBytes(dir.path() + "COMMODS.DAT");
        StoppedSave save(dir.path(), n);
        if (!save.Stopped()) return 0;
        if (ReadBytes(dir.path() + "COMMODS.DAT") != before) return n;
    }
    return 0;
}

// A check of the ticket screen that reads the commodity: what is typed before the other program
// saves, and the line that starts the check.
struct CommodityRead {
    const char* name;
    const char* before;
    const char* check;
};

const CommodityRead kCommodityReads[] = {
    {"TheContractCheck", kUpToTheContract, "key Enter\n"},
    {"TheCommodityCheck", "type txtNum 5001\nkey Enter\nkey Enter\nkeys C100\nkey Enter\nexpect-focus txtComm\n",
     "key Enter\n"},
};

void PrintTo(const CommodityRead& r, std::ostream* out) { *out << r.name; }

class ASaveKilledWhileACheckWaits : public ::testing::TestWithParam<CommodityRead> {};

TEST_P(ASaveKilledWhileACheckWaits, ShowsTheRecordsAsSavedBeforeIt) {
    const CommodityRead& r = GetParam();
    const int64_t n = FirstStopAfterWritingTheCommodity();
    ASSERT_GT(n, 0) << "no write call of the save finds COMMODS.DAT written";
    TempFolder dir;
    YardBuilder yard(dir.path());
    BuildScenarioYard(yard);
    const std::string commodities = ReadBytes(dir.path() + "COMMODS.DAT");
    StoppedSave save(dir.path(), n);
    FedScreen screen;
    ASSERT_TRUE(screen.Start("tickentry", dir.path()));
    screen.Type(r.before);
    ASSERT_TRUE(screen.process.ReadsItsInput()) << screen.Output();
    ASSERT_TRUE(save.Stopped());
    ASSERT_NE(ReadBytes(dir.path() + "COMMODS.DAT"), commodities) << "the save stopped before it wrote";
    screen.Type(r.check);
    ASSERT_TRUE(screen.process.Sleeps()) << "the check did not wait for the save's files\n" << screen.Output();
    save.Kill();
    ASSERT_TRUE(screen.process.ReadsItsInput()) << screen.Output();
    screen.Type("expect lblComid \"YELLOW CORN     \"\n");
    int status = 0;
    const std::string shown = screen.Finish(status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
    EXPECT_EQ(shown.find(StoppedSave::kHalfSavedName), std::string::npos) << shown;
    EXPECT_NE(shown.find("WORK UNDONE"), std::string::npos) << shown;
    EXPECT_EQ(ReadBytes(dir.path() + "COMMODS.DAT"), commodities);
}

INSTANTIATE_TEST_SUITE_P(AnotherProgramsHold, ASaveKilledWhileACheckWaits, ::testing::ValuesIn(kCommodityReads),
                         [](const ::testing::TestParamInfo<CommodityRead>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvane::testing
