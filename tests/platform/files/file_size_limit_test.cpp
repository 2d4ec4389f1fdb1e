// A write past the process's file size limit: the program is not killed by SIGXFSZ (the test
// harness ignores it as every program does), the write fails as "Disk full" (61), and what
// fitted stays written.
#include <signal.h>

#include <gtest/gtest.h>

#include "platform/files/file_size_limit.h"
#include "platform/files/record_file.h"
#include "platform/files/temp_folder.h"
#include "platform/files/text_file.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace {

using testing::RunWithFileSizeLimit;
using testing::TempFolder;

TEST(FileSizeLimit, HarnessIgnoresTheSignal) {
    struct sigaction now {};
    ASSERT_EQ(::sigaction(SIGXFSZ, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
}

TEST(FileSizeLimit, RecordWritePastTheLimitIsDiskFullAndKeepsWhatFitted) {
    TempFolder dir;
    const std::string path = dir / "TICKET.DAT";
    // 4096 bytes hold 24 whole records of 164; the 25th crosses the limit part-way.
    int result = RunWithFileSizeLimit(4096, [&] {
        RecordFile f(path, 164, Access::ReadWrite, Share::LockReadWrite);
        for (int r = 1; r <= 30; ++r) {
            try {
                f.Put(r, std::string(164, static_cast<char>('A' + r % 26)));
            } catch (const RuntimeError& e) {
                return e.number() == 61 && r == 25 ? 0 : 1;
            }
        }
        return 2;
    });
    EXPECT_EQ(result, 0) << "a negative status is the signal that ended the child";
    RecordFile f(path, 164, Access::Read, Share::Shared);
    EXPECT_EQ(f.Get(24), std::string(164, 'A' + 24 % 26));
}

TEST(FileSizeLimit, TextFileReplacedPastTheLimitIsDiskFullAndKeepsTheEarlierFile) {
    TempFolder dir;
    const std::string path = dir / "BATCH.IIF";
    WriteTextFile(path, "earlier\r\n");
    int result = RunWithFileSizeLimit(1000, [&] {
        try {
            WriteTextFile(path, std::string(5000, 'x'));
        } catch (const RuntimeError& e) {
            return e.number() == 61 ? 0 : 1;
        }
        return 2;
    });
    EXPECT_EQ(result, 0) << "a negative status is the signal that ended the child";
    EXPECT_EQ(ReadTextFile(path), "earlier\r\n");
}

}  // namespace
}  // namespace corvane
