// A unit of work that meets a file another program holds lets go of the files it took for the
// same holds while it waits, and then tries them all again: so two units that each want a file
// the other holds never keep each other out. The unit holds its files in a program of its own (a
// child process); while it waits (it sleeps between its tries), another program opens the file
// it took first, refused at once were the unit to keep it.
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "common/records/unit_of_work.h"
#include "platform/files/other_program.h"
#include "platform/files/record_file.h"
#include "platform/files/temp_folder.h"
#include "platform/runtime/runtime_error.h"
#include "support/watched_process.h"

namespace corvane {
namespace {

using testing::OtherProgram;
using testing::TempFolder;
using testing::WatchedProcess;

constexpr int kLength = 8;

TEST(UnitHolds, AUnitWaitingForAHeldFileLetsGoOfTheOthersItTook) {
    TempFolder dir;
    const std::string alpha = dir.path() + "ALPHA.DAT", beta = dir.path() + "BETA.DAT";
    for (const std::string& path : {alpha, beta}) RecordFile(path, kLength, Access::Write, Share::Shared).Put(1, "1");
    OtherProgram holder, second;
    ASSERT_EQ(holder.Open(beta, kLength, Access::ReadWrite, Share::LockReadWrite), 0);

    WatchedProcess unit;
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int result = 0;
        try {
            UnitOfWork work;
            work.HoldAll({{alpha, kLength}, {beta, kLength}}, kUnitHoldWait);
        } catch (const RuntimeError& e) {
            result = e.number();
        } catch (...) {
            result = 1;
        }
        ::_exit(result);
    }
    unit.Watch(pid);

    // Each time the unit sleeps between its tries, ALPHA.DAT is tried at once; once the unit has
    // given up, it was never free.
    bool taken = false;
    while (!taken && unit.Sleeps()) taken = second.Open(alpha, kLength, Access::ReadWrite, Share::LockReadWrite, kRefuseAtOnce) == 0;
    EXPECT_TRUE(taken) << "ALPHA.DAT stayed held while the unit waited for BETA.DAT";
    // Both let go: the unit holds them on its next try.
    if (taken) {
        EXPECT_EQ(second.Close(0), 0);
    }
    EXPECT_EQ(holder.Close(0), 0);
    const int status = unit.End();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the unit ended with " << status;
}

}  // namespace
}  // namespace corvane
