// The runtime folder Qt expects: kept when the session set one; otherwise the user's own
// /run/user/UID, or a private folder made in the temporary folder; never a folder that others
// may enter.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/qtforms/runtime_folder.h"

namespace corvane {
namespace {

// XDG_RUNTIME_DIR and TMPDIR as the test sets them, put back afterwards.
class RuntimeFolder : public ::testing::Test {
protected:
    RuntimeFolder() {
        for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
            if (const char* v = std::getenv(name)) saved_.emplace_back(name, v);
        }
        char pattern[] = "/tmp/corvane-runtime-test.XXXXXX";
        tmp_ = mkdtemp(pattern);
        setenv("TMPDIR", tmp_.c_str(), 1);
        unsetenv("XDG_RUNTIME_DIR");
    }
    ~RuntimeFolder() override {
        unsetenv("XDG_RUNTIME_DIR");
        unsetenv("TMPDIR");
        for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
        std::filesystem::remove_all(tmp_);
    }
    static std::string Variable() {
        const char* v = std::getenv("XDG_RUNTIME_DIR");
        return v ? v : "";
    }
    // Where the folder goes when the system has none for the user.
    std::string Fallback() const { return tmp_ + "/runtime-" + std::to_string(geteuid()); }
    static bool SystemHasOne() {
        struct stat st {};
        const std::string run = "/run/user/" + std::to_string(geteuid());
        return lstat(run.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
               (st.st_mode & 0777) == 0700;
    }

    std::string tmp_;
    std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(RuntimeFolder, ASessionsFolderIsKept) {
    setenv("XDG_RUNTIME_DIR", "/somewhere/else", 1);
    PrepareRuntimeFolder();
    EXPECT_EQ(Variable(), "/somewhere/else");
}

TEST_F(RuntimeFolder, APrivateFolderIsMadeWhenTheSystemHasNone) {
    if (SystemHasOne()) GTEST_SKIP() << "this machine keeps /run/user for the user";
    PrepareRuntimeFolder();
    ASSERT_EQ(Variable(), Fallback());
    struct stat st {};
    ASSERT_EQ(lstat(Fallback().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // A second start uses the same folder.
    unsetenv("XDG_RUNTIME_DIR");
    PrepareRuntimeFolder();
    EXPECT_EQ(Variable(), Fallback());
}

TEST_F(RuntimeFolder, AFolderOthersMayEnterOrALinkIsNotUsed) {
    if (SystemHasOne()) GTEST_SKIP() << "this machine keeps /run/user for the user";
    ASSERT_EQ(mkdir((tmp_ + "/elsewhere").c_str(), 0700), 0);
    for (bool link : {false, true}) {
        std::filesystem::remove_all(Fallback());
        if (link) {
            std::filesystem::create_directory_symlink(tmp_ + "/elsewhere", Fallback());
        } else {
            ASSERT_EQ(mkdir(Fallback().c_str(), 0700), 0);
            ASSERT_EQ(chmod(Fallback().c_str(), 0777), 0);
        }
        unsetenv("XDG_RUNTIME_DIR");
        PrepareRuntimeFolder();
        EXPECT_EQ(Variable(), "") << (link ? "a link" : "a folder open to others");
    }
}

}  // namespace
}  // namespace corvane
