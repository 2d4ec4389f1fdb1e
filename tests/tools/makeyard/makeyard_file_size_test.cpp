// makeyard under a file size limit smaller than the yard it writes: it ends with its message
// for a run-time error (61, disk full), not killed by SIGXFSZ.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/files/file_size_limit.h"
#include "support/temp_folder.h"

namespace corvane {
namespace {

TEST(Makeyard, FileSizeLimitEndsWithTheDiskFullMessage) {
    TempFolder scratch;
    const std::string yard = scratch.path() + "yard";
    const std::string errors = scratch.path() + "stderr.txt";
    int status = testing::RunWithFileSizeLimit(8192, [&] {
        int out = ::open("/dev/null", O_WRONLY);
        int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) return 90;
        // The limit and the ignored signal are both kept across exec; the program must not
        // count on the latter, so it is set back to its default here.
        ::signal(SIGXFSZ, SIG_DFL);
        ::execl(MAKEYARD_PATH, MAKEYARD_PATH, yard.c_str(), "--size", "large", static_cast<char*>(nullptr));
        return 91;
    });
    std::ifstream in(errors);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(status, 1) << "a negative status is the signal that ended makeyard\n" << text.str();
    EXPECT_NE(text.str().find("run-time error 61"), std::string::npos) << text.str();
}

}  // namespace
}  // namespace corvane
