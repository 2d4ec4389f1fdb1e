// A program's data folder is the folder it was started from, also where its file is replaced as it
// starts: a new copy renamed over it, as a second demo session does, or an update of a yard's
// programs while a clerk starts one. The real vendormaint in its window on a private X display,
// started from another folder (as from a shell there) and held by the system as it is loaded while
// the test renames a new copy over its file: it works on its yard (a vendor saved there) and makes
// nothing in the folder it was started from. Where its folder is gone as well, it cannot tell its
// data folder: it says so and ends, making no file anywhere.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>

#include "faults/commodity_records.h"
#include "faults/ledger_site.h"
#include "faults/program_window.h"
#include "faults/tied_process.h"
#include "faults/x_display.h"

namespace corvane::faults {
namespace {

namespace fs = std::filesystem;

// The path the system names process `pid`'s program by.
std::string ProgramPath(pid_t pid) {
    char buf[PATH_MAX];
    const ssize_t n = ::readlink(("/proc/" + std::to_string(pid) + "/exe").c_str(), buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

// A new copy of the build's vendormaint renamed over the yard's.
void RenameANewCopyOver(const std::string& yard) {
    fs::copy_file(VENDORMAINT_PATH, yard + ".vendormaint.new");
    fs::rename(yard + ".vendormaint.new", yard + "vendormaint");
}

class ReplacedProgram : public OnYards {
protected:
    void SetUp() override {
        OnYards::SetUp();
        ASSERT_EQ(display_.error(), "");
    }
    // A fresh site with vendormaint in its yard, and an empty folder beside it to start it from.
    Site Fresh(const std::string& name) {
        const Site site = yards_->Fresh(name);
        fs::copy_file(VENDORMAINT_PATH, site.yard() + "vendormaint");
        fs::create_directory(site.root + "elsewhere");
        return site;
    }
    PrivateDisplay display_;
};

TEST_F(ReplacedProgram, WorksInTheFolderItWasStartedFrom) {
    const Site site = Fresh("replaced");
    ProgramWindow program(display_, site.yard(), ProgramWindow::Held{site.root + "elsewhere"});
    ASSERT_GT(program.pid(), 0);
    RenameANewCopyOver(site.yard());
    ASSERT_TRUE(program.Resume());
    EXPECT_EQ(ProgramPath(program.pid()), site.yard() + "vendormaint (deleted)");
    const std::string walked = KeysUpToTheSave(display_, program);
    ASSERT_EQ(walked, "");
    display_.Press("s", true);
    display_.Press("x", true);
    int status = 0;
    ASSERT_TRUE(program.WaitForEnd(kWaitSeconds, status)) << "still running after its Exit";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "ended by " << EndedBy(status) << "\n" << program.Log();
    EXPECT_EQ(VendorOf(site.yard(), "NEWV").VendorName, Padded("NEW VENDOR", 32));
    EXPECT_TRUE(fs::is_empty(site.root + "elsewhere")) << "the program made files in the folder it was started from";
}

TEST_F(ReplacedProgram, WhoseFolderIsGoneSaysSoAndEndsMakingNothing) {
    const Site site = Fresh("gone");
    ProgramWindow program(display_, site.yard(), ProgramWindow::Held{site.root + "elsewhere"});
    ASSERT_GT(program.pid(), 0);
    fs::remove_all(site.yard());
    ASSERT_TRUE(program.Resume());
    ASSERT_TRUE(display_.WaitForFocus(program.pid(), "DATA FOLDER NOT FOUND", kWaitSeconds))
        << "no box told that the folder is gone:\n" << program.Log();
    display_.Press("Return");
    int status = 0;
    ASSERT_TRUE(program.WaitForEnd(kWaitSeconds, status)) << "still running after its message";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "ended by " << EndedBy(status);
    EXPECT_NE(program.Log().find("vendormaint: cannot tell its data folder: The folder this program was started from, " +
                                 site.yard() + ", is not there any more"),
              std::string::npos)
        << program.Log();
    EXPECT_TRUE(fs::is_empty(site.root + "elsewhere")) << "the program made files in the folder it was started from";
    EXPECT_FALSE(fs::exists(site.yard())) << "the program made its folder again";
}

// A yard on a share let go (unmounted lazily) as its program starts: the system then names the
// program's file by its path inside the share, which here is the path of another yard on this
// disk. The program does not take that yard for its own: it says that the share of its folder is
// not mounted any more and ends, having read and made nothing there. The share is a disk of its
// own, or a folder of this very disk mounted at the share's path (a bind mount), whose files the
// system numbers as this disk's.
TEST_F(ReplacedProgram, StartedFromAShareLetGoItTakesNoOtherYardForItsOwn) {
    ASSERT_TRUE(MountsOfItsOwn());
    for (const bool of_this_disk : {false, true}) {
        SCOPED_TRACE(of_this_disk ? "a folder of this disk" : "a disk of its own");
        const Site site = Fresh(of_this_disk ? "bind-let-go" : "share-let-go");
        const std::string share = site.root + "share/";
        fs::create_directory(share);
        if (of_this_disk) {
            fs::create_directory(site.root + "disk");
            ASSERT_EQ(::mount((site.root + "disk").c_str(), share.c_str(), nullptr, MS_BIND, nullptr), 0);
        } else {
            ASSERT_EQ(::mount("tmpfs", share.c_str(), "tmpfs", 0, "size=512m"), 0);
        }
        // On the share, the yard at the path the other yard has on this disk.
        const std::string inside = share + site.yard().substr(1);
        fs::create_directories(inside);
        fs::copy(site.yard(), inside, fs::copy_options::recursive);
        const FolderState other_yard = DataState(site.yard());
        // The share as the test still reaches it once it is let go: the program's log is there.
        const int share_fd = ::open(share.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(share_fd, 0);
        ProgramWindow program(display_, inside, ProgramWindow::Held{site.root + "elsewhere"});
        ASSERT_GT(program.pid(), 0);
        ASSERT_EQ(::umount2(share.c_str(), MNT_DETACH), 0);
        ASSERT_TRUE(program.Resume());
        EXPECT_EQ(ProgramPath(program.pid()), site.yard() + "vendormaint");
        const auto log = [&] {
            const std::string at = inside.substr(share.size(), inside.size() - share.size() - 1) + ".log";
            std::string text;
            const int fd = ::openat(share_fd, at.c_str(), O_RDONLY | O_CLOEXEC);
            char buf[4096];
            for (ssize_t n; fd >= 0 && (n = ::read(fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
            if (fd >= 0) ::close(fd);
            return text;
        };
        ASSERT_TRUE(display_.WaitForFocus(program.pid(), "DATA FOLDER NOT FOUND", kWaitSeconds))
            << "no box told that the share is gone:\n" << log();
        display_.Press("Return");
        int status = 0;
        ASSERT_TRUE(program.WaitForEnd(kWaitSeconds, status)) << "still running after its message";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "ended by " << EndedBy(status);
        EXPECT_NE(log().find("vendormaint: cannot tell its data folder: The folder this program was started from is "
                             "not mounted any more: its share was let go as the program started"),
                  std::string::npos)
            << log();
        EXPECT_EQ(log().find(site.yard()), std::string::npos) << "the box named a folder the clerk never had";
        ::close(share_fd);
        EXPECT_STATE(DataState(site.yard()), other_yard);
        EXPECT_TRUE(fs::is_empty(site.root + "elsewhere")) << "the program made files in the folder it was started from";
    }
}

// A yard on a share let go after its program checked its folder, while its window is made (the
// program held at its connection to the display): the program works in the folder it checked,
// never in the empty mount point the share leaves at the path. Its start finds the folder gone from
// its path, says so and ends, having made nothing at the path.
TEST_F(ReplacedProgram, AShareLetGoWhileItsWindowIsMadeIsNotTakenForItsFolder) {
    ASSERT_TRUE(MountsOfItsOwn());
    const Site site = Fresh("let-go-in-start");
    const std::string share = site.root + "share/";
    fs::create_directory(share);
    ASSERT_EQ(::mount("tmpfs", share.c_str(), "tmpfs", 0, "size=512m"), 0);
    fs::copy(site.yard(), share, fs::copy_options::recursive);
    ProgramWindow program(display_, share, ProgramWindow::Held{site.root + "elsewhere"});
    ASSERT_GT(program.pid(), 0);
    ASSERT_TRUE(RunHeldToSystemCall(program.pid(), SYS_connect)) << program.Log();
    ASSERT_EQ(::umount2(share.c_str(), MNT_DETACH), 0);
    ASSERT_TRUE(program.Resume());
    ASSERT_TRUE(display_.WaitForFocus(program.pid(), "DATA FOLDER NOT FOUND", kWaitSeconds))
        << "no box told that the share is gone:\n" << program.Log();
    display_.Press("Return");
    int status = 0;
    ASSERT_TRUE(program.WaitForEnd(kWaitSeconds, status)) << "still running after its message";
    EXPECT_TRUE(WIFEXITED(status)) << "ended by " << EndedBy(status);
    EXPECT_TRUE(fs::is_empty(share)) << "the program made files in the empty mount point";
    EXPECT_TRUE(fs::is_empty(site.root + "elsewhere")) << "the program made files in the folder it was started from";
}

}  // namespace
}  // namespace corvane::faults
