// The write-fault seam: a fault armed at the n-th write call fails that call alone, in process,
// with the armed error, or every call from it on (a share gone), a second point of the same count
// too; armed to kill, it stops the process at that call, before the write.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files/record_file.h"
#include "platform/files/temp_folder.h"
#include "platform/files/text_file.h"
#include "platform/files/write_faults.h"
#include "platform/runtime/runtime_error.h"
#include "support/raised_error.h"

namespace corvane {
namespace {

using testing::RaisedError;
using testing::TempFolder;

TEST(WriteFaults, TheArmedCallAloneFailsWithTheArmedError) {
    TempFolder dir;
    RecordFile file(dir / "TICKET.DAT", 4, Access::ReadWrite, Share::Shared);
    ArmWriteFault(2, WriteFaultAction::Fail, ENOSPC);
    file.Put(1, "AAAA");
    EXPECT_EQ(RaisedError([&] { file.Put(2, "BBBB"); }), 61);  // the disk is full for this call
    file.Put(3, "CCCC");                                      // and not for the next
    EXPECT_EQ(WriteCalls(), 3);
    DisarmWriteFault();
    EXPECT_EQ(file.Get(1), "AAAA");
    EXPECT_EQ(file.Get(2), std::string(4, '\0'));  // never written
    EXPECT_EQ(file.Get(3), "CCCC");

    // The text files' appends and replacements count too; a failed replacement keeps the old file.
    WriteTextFile(dir / "ACCTLIST.RPT", "old\r\n");
    ArmWriteFault(1, WriteFaultAction::Fail, EIO);
    EXPECT_NE(RaisedError([&] { WriteTextFile(dir / "ACCTLIST.RPT", "new\r\n"); }), 0);
    EXPECT_EQ(ReadTextFile(dir / "ACCTLIST.RPT"), "old\r\n");
    ArmWriteFault(1, WriteFaultAction::Fail, EIO);
    EXPECT_NE(RaisedError([&] { AppendTextFile(dir / "QCOMVPAY.IIF", "TRNS\r\n"); }), 0);
    DisarmWriteFault();
}

// A share gone: from the armed call on every call fails, also after a point that failed alone.
TEST(WriteFaults, AGoneShareFailsEveryCallFromTheArmedOneOn) {
    TempFolder dir;
    RecordFile file(dir / "TICKET.DAT", 4, Access::ReadWrite, Share::Shared);
    ArmWriteFault(2, WriteFaultAction::Fail, EIO);
    ArmSecondWriteFault(4, WriteFaultAction::Gone, ESTALE);
    std::vector<int> errors;
    for (int r = 1; r <= 6; ++r) errors.push_back(RaisedError([&] { file.Put(r, std::string(4, 'x')); }));
    EXPECT_EQ(errors, (std::vector<int>{0, 57, 0, 57, 57, 57}));
    // A new ArmWriteFault drops the second point.
    ArmWriteFault(1, WriteFaultAction::Fail, EIO);
    EXPECT_EQ(RaisedError([&] { file.Put(1, "AAAA"); }), 57);
    EXPECT_EQ(RaisedError([&] { file.Put(2, "BBBB"); }), 0);
    DisarmWriteFault();
    EXPECT_EQ(file.Get(3), "xxxx");
    EXPECT_EQ(file.Get(4), std::string(4, '\0'));

}

TEST(WriteFaults, AKillStopsTheProcessBeforeTheArmedWrite) {
    TempFolder dir;
    const std::string path = dir / "TICKET.DAT";
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ArmWriteFault(3, WriteFaultAction::Kill);
        RecordFile file(path, 4, Access::ReadWrite, Share::Shared);
        for (int r = 1; r <= 5; ++r) file.Put(r, std::string(4, static_cast<char>('0' + r)));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    RecordFile file(path, 4, Access::Read, Share::Shared);
    EXPECT_EQ(file.RecordCount(), 2);  // the first two records and nothing of the third
    EXPECT_EQ(file.Get(2), "2222");
}

}  // namespace
}  // namespace corvane
