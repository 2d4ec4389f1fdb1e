// The period close as one unit of work: every file a clean close changes is held before the
// first write, so that another program holding any one of them, a file no program may write, a
// full disk or a file size limit leaves every file as it was, the period still open and the
// clerk told why; and the close, run again once the cause is gone, leaves the bytes a close
// always left.
#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <set>

#include "close_fixture.h"
#include "periodclose_core/close/close_files.h"
#include "platform/files/file_size_limit.h"
#include "platform/files/other_program.h"
#include "platform/files/write_faults.h"
#include "platform/print/printer_list.h"
#include "platform/print/recording_print_services.h"
#include "platform/runtime/msgbox.h"

namespace corvane::testing {
namespace {

namespace fs = std::filesystem;

struct Road {
    const char* name;
    bool quicken;
    CloseRoad road;
};

// The files two snapshots of the folder differ in, one a line ("" when none). The audit trail is
// a report, not data: a close that stops keeps it.
std::string Differing(std::map<std::string, std::string> now, std::map<std::string, std::string> was) {
    for (auto* state : {&now, &was})
        for (auto it = state->begin(); it != state->end();)
            it = fs::path(it->first).filename() == "ACCTLIST.RPT" ? state->erase(it) : std::next(it);
    std::string out;
    for (const auto& [path, bytes] : now) {
        auto it = was.find(path);
        if (it == was.end()) out += path + " is new\n";
        else if (it->second != bytes) out += path + " differs\n";
    }
    for (const auto& [path, bytes] : was)
        if (!now.count(path)) out += path + " is gone\n";
    return out;
}

class CloseUnit : public ::testing::TestWithParam<Road> {
protected:
    void SetUp() override {
        printers.SetPrinters({"Dot", "Laser"});
        printers.SetDefaultPrinter("Laser");
        SelectPrinterByName("Dot");  // the Quicken edition prints on the program's current printer
        if (GetParam().quicken) yard.UseQuickenEdition();
        yard.options.hold_wait = std::chrono::milliseconds(0);
    }
    CloseOutcome Run() { return yard.Run(GetParam().road); }
    CloseOutcome Run(const Trap& trap) {
        return RunPeriodClose(yard.folder(), yard.edition, GetParam().road, yard.options, yard.progress, trap);
    }

    // What a clean close of the yard leaves, worked on a copy: the files it changes (by their
    // names in the folder; the audit trail, a report, left out) and every file's bytes after it,
    // by their paths in the yard's folder.
    struct CleanClose {
        std::set<std::string> changed;
        std::map<std::string, std::string> after;
    };
    CleanClose CloseACopy() {
        TempFolder copy_dir;
        const std::string copy = copy_dir.path() + "yard/";
        std::filesystem::copy(yard.folder(), copy, std::filesystem::copy_options::recursive);
        const auto before = Snapshot(copy);
        const CloseOutcome clean = RunPeriodClose(copy, yard.edition, GetParam().road, yard.options, {}, FailOnError);
        EXPECT_EQ(clean.end, CloseEnd::Completed) << clean.message;
        CleanClose result;
        for (const auto& [path, bytes] : Snapshot(copy)) {
            const std::string name = path.substr(copy.size());
            result.after[yard.folder() + name] = bytes;
            auto was = before.find(path);
            if (was == before.end() || was->second != bytes) result.changed.insert(name);
        }
        result.changed.erase("ACCTLIST.RPT");  // the audit trail is a report, claimed as such
        return result;
    }
    // The close run once more, nothing in its way: it completes and leaves what a clean close
    // of the untouched yard leaves.
    void ExpectTheCloseRunsOnce(const CleanClose& clean) {
        const CloseOutcome closed = Run();
        ASSERT_EQ(closed.end, CloseEnd::Completed) << closed.message;
        EXPECT_EQ(Differing(Snapshot(yard.folder()), clean.after), "");
    }

    ScopedRecordingPrintServices printers;
    ScopedRecordingMessageBoxes boxes;
    CloseYard yard;
};

std::string NotClosedBecauseHeld(const std::string& name) {
    return "The period was not closed: " + name +
           " is in use by another program. Nothing was written and the period is still open.";
}

// Each file a clean close writes, held by another program in turn: the close is refused before
// its first write and says which file; every file is as it was; once the other program lets
// go, the same close runs and leaves what a close on an untouched yard leaves.
TEST_P(CloseUnit, EachFileTheCloseWritesHeldByAnotherProgramRefusesItWithNothingWritten) {
    const CleanClose clean = CloseACopy();
    ASSERT_GT(clean.changed.size(), 10u);

    for (const std::string& name : clean.changed) {
        SCOPED_TRACE(name);
        {
            OtherProgram other;
            ASSERT_EQ(other.Open(yard.folder() + name, 1, Access::ReadWrite, Share::Shared), 0);
            const auto before = Snapshot(yard.folder());
            const CloseOutcome refused = Run();
            EXPECT_EQ(refused.end, CloseEnd::Refused);
            EXPECT_EQ(refused.message, NotClosedBecauseHeld(fs::path(name).filename().string()));
            EXPECT_EQ(Differing(Snapshot(yard.folder()), before), "");
        }
        if (::testing::Test::HasFailure()) break;
    }
    // Let go, the close runs once and ends where the clean one did.
    ExpectTheCloseRunsOnce(clean);
}

// A data file made read-only: its mode taken away and, where the test runs as root (whom modes
// do not bind), the file made immutable; both put back when the object goes.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(std::string path) : path_(std::move(path)) {
        struct stat st;
        if (::stat(path_.c_str(), &st) == 0) mode_ = st.st_mode & 07777;
        ::chmod(path_.c_str(), mode_ & ~0222);
        if (::geteuid() == 0) immutable_ = SetImmutable(true);
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
        binds_ = fd < 0;
        if (fd >= 0) ::close(fd);
    }
    ~ReadOnlyFile() { PutBack(); }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // Whether this process can no longer open the file for writing.
    bool binds() const { return binds_; }
    void PutBack() {
        if (immutable_) SetImmutable(false);
        immutable_ = false;
        ::chmod(path_.c_str(), mode_);
    }

private:
    bool SetImmutable(bool on) {
        const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    std::string path_;
    mode_t mode_ = 0644;
    bool immutable_ = false;
    bool binds_ = false;
};

// A file the close writes that this program may not write: refused before the first write,
// the file named, nothing written; writable again, the close runs once.
TEST_P(CloseUnit, AFileTheCloseCannotWriteRefusesItWithNothingWritten) {
    const CleanClose clean = CloseACopy();
    int tried = 0;
    for (const char* name : {"LOTDATA.DAT", "BILLHIST.DAT", "DATEMAST.DAT", "LEDGER/GENJRNL.DAT", "TRANSACT.IIF"}) {
        if (!clean.changed.count(name) || !fs::exists(yard.folder() + name)) continue;
        SCOPED_TRACE(name);
        ReadOnlyFile read_only(yard.folder() + name);
        if (!read_only.binds())
            GTEST_SKIP() << "this process may still write a file whose mode forbids it and cannot make it immutable "
                            "(root without the right to set the immutable flag, or a file system without it)";
        ++tried;
        const auto before = Snapshot(yard.folder());
        const CloseOutcome refused = Run();
        EXPECT_EQ(refused.end, CloseEnd::Refused);
        const std::string file = fs::path(name).filename().string();
        EXPECT_EQ(refused.message.rfind("The period was not closed: " + file + " cannot be written (", 0), 0u)
            << refused.message;
        EXPECT_NE(refused.message.find("Nothing was written and the period is still open."), std::string::npos);
        read_only.PutBack();
        EXPECT_EQ(Differing(Snapshot(yard.folder()), before), "");
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_GE(tried, 3);
    ExpectTheCloseRunsOnce(clean);
}

// A full disk or the file size limit met by the commit's writes (the write-fault seam: the
// journal's write, and a data file's write in the middle of the commit): the commit puts back
// what it wrote and the close is refused, the period still open; then the close runs once.
TEST_P(CloseUnit, AFullDiskOrASizeLimitAtTheCommitRefusesTheCloseWithNothingWritten) {
    const CleanClose clean = CloseACopy();
    // Where the commit's write calls are, found on copies of the yard. A write failed in the
    // commit refuses the close; so does one of the notes the holds write into the journal
    // before anything else (all of them made before the first lot shows); one failed between
    // them (outside the unit) or after the commit (the audit trail's print on the older road,
    // the daily work files' deletion) does not.
    int64_t all = 0, held = -1;
    auto refused_at = [&](int64_t n) {
        TempFolder copy_dir;
        const std::string copy = copy_dir.path() + "yard/";
        fs::copy(yard.folder(), copy, fs::copy_options::recursive);
        ArmWriteFault(n, n > 0 ? WriteFaultAction::Fail : WriteFaultAction::None, ENOSPC);
        CloseProgress progress;
        progress.show_lot_box = [&] {
            if (held < 0) held = WriteCalls();
        };
        const CloseOutcome outcome = RunPeriodClose(copy, yard.edition, GetParam().road, yard.options, progress,
                                                    [](const RuntimeError&) { return TrapAction::Leave; });
        if (n == 0) all = WriteCalls();
        DisarmWriteFault();
        return outcome.end == CloseEnd::Refused;
    };
    ASSERT_FALSE(refused_at(0));
    ASSERT_GE(held, 0) << "no lot shown";
    int64_t last = all, before_commit = held;
    while (last > 0 && !refused_at(last)) --last;
    ASSERT_LT(before_commit, last) << "no write call of the commit after the holds";
    int64_t commit = last;
    while (commit - before_commit > 1) {
        const int64_t mid = (before_commit + commit) / 2;
        (refused_at(mid) ? commit : before_commit) = mid;
    }
    ASSERT_GT(last - commit, 4) << "the commit writes the journal and every changed file";

    struct Case {
        const char* what;
        int64_t call;
        int error;
    };
    const int64_t middle = commit + (last - commit) / 2;
    const Case cases[] = {
        {"the journal's write, the disk full", commit, ENOSPC},
        {"the journal's write, past the size limit", commit, EFBIG},
        {"a data file's write, the disk full", middle, ENOSPC},
        {"a data file's write, past the size limit", middle, EFBIG},
    };
    const std::string refusal = "The period was not closed: there is not room enough on the disk for it "
                                "(run-time error 61: Disk full). Nothing was written and the period is still open.";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = Snapshot(yard.folder());
        std::vector<int> trapped;
        ArmWriteFault(c.call, WriteFaultAction::Fail, c.error);
        const CloseOutcome refused = Run([&](const RuntimeError& error) {
            trapped.push_back(error.number());
            return TrapAction::Leave;
        });
        DisarmWriteFault();
        EXPECT_EQ(refused.end, CloseEnd::Refused);
        EXPECT_EQ(refused.message, refusal);
        EXPECT_TRUE(trapped.empty());
        EXPECT_EQ(Differing(Snapshot(yard.folder()), before), "");
        EXPECT_EQ(yard.DateMasterRecord(3), "03-31-11");
        if (::testing::Test::HasFailure()) break;
    }
    ExpectTheCloseRunsOnce(clean);
}

// The close in a process whose file size limit is below what the close's largest file grows to
// (a real limit, in a child): the close stops with nothing written, the period still open, the
// clerk told the disk is full; run again without the limit, it closes once.
TEST_P(CloseUnit, AFileSizeLimitStopsTheCloseWithNothingWritten) {
    const CleanClose clean = CloseACopy();
    uintmax_t largest = 0;
    for (const std::string& name : clean.changed)
        largest = std::max<uintmax_t>(largest, clean.after.at(yard.folder() + name).size());
    ASSERT_GT(largest, 1u);
    const auto before = Snapshot(yard.folder());

    // The child's exit code: 0 refused for a full disk, 1 left by the error trap after a full
    // disk, 2 closed, 3 anything else.
    ::signal(SIGXFSZ, SIG_IGN);
    const int code = RunWithFileSizeLimit(largest - 1, [&] {
        int trapped = 0;
        const CloseOutcome outcome = Run([&](const RuntimeError& error) {
            trapped = error.number();
            return TrapAction::Leave;
        });
        if (outcome.end == CloseEnd::Completed) return 2;
        if (outcome.end == CloseEnd::Refused &&
            outcome.message.find("there is not room enough on the disk") != std::string::npos)
            return 0;
        if (outcome.end == CloseEnd::Left && trapped == err::DiskFull) return 1;
        return 3;
    });
    EXPECT_TRUE(code == 0 || code == 1) << "the child ended with " << code;
    EXPECT_EQ(Differing(Snapshot(yard.folder()), before), "");
    EXPECT_EQ(yard.DateMasterRecord(3), "03-31-11");
    ExpectTheCloseRunsOnce(clean);
}

INSTANTIATE_TEST_SUITE_P(EachEditionAndRoad, CloseUnit,
                         ::testing::Values(Road{"LedgerYes", false, CloseRoad::Current},
                                           Road{"LedgerNo", false, CloseRoad::Older},
                                           Road{"QuickenYes", true, CloseRoad::Current},
                                           Road{"QuickenNo", true, CloseRoad::Older}),
                         [](const ::testing::TestParamInfo<Road>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvane::testing
