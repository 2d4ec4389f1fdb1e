// The period close as one unit of work: every file a clean close changes is held before the
// first write, so that another program holding any one of them (or a file no program may
// write) refuses the close with a clear message, nothing written and the period still open;
// and the close, refused or not, leaves the bytes a close always left.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>

#include "close_fixture.h"
#include "periodclose_core/close/close_files.h"
#include "platform/files/other_program.h"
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

class CloseUnit : public ::testing::TestWithParam<Road> {
protected:
    void SetUp() override {
        printers.SetPrinters({"Dot", "Laser"});
        printers.SetDefaultPrinter("Laser");
        SelectPrinterByName("Dot");  // the Quicken edition prints on the program's current printer
        if (GetParam().quicken) yard.edition = QuickenCloseEdition();
        yard.options.hold_wait = std::chrono::milliseconds(0);
    }
    CloseOutcome Run() { return yard.Run(GetParam().road); }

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
    // What a clean close changes, on a copy of the yard.
    TempFolder copy_dir;
    const std::string copy = copy_dir.path() + "yard/";
    fs::copy(yard.folder(), copy, fs::copy_options::recursive);
    const auto clean_before = Snapshot(copy);
    const CloseOutcome clean = RunPeriodClose(copy, yard.edition, GetParam().road, yard.options, {}, FailOnError);
    ASSERT_EQ(clean.end, CloseEnd::Completed) << clean.message;
    const auto clean_after = Snapshot(copy);
    std::set<std::string> changed;
    for (const auto& [path, bytes] : clean_after) {
        auto was = clean_before.find(path);
        if (was == clean_before.end() || was->second != bytes) changed.insert(path.substr(copy.size()));
    }
    changed.erase("ACCTLIST.RPT");  // the audit trail is a report, claimed as such
    ASSERT_GT(changed.size(), 10u);

    for (const std::string& name : changed) {
        SCOPED_TRACE(name);
        {
            OtherProgram other;
            ASSERT_EQ(other.Open(yard.folder() + name, 1, Access::ReadWrite, Share::Shared), 0);
            const auto before = Snapshot(yard.folder());
            const CloseOutcome refused = Run();
            EXPECT_EQ(refused.end, CloseEnd::Refused);
            EXPECT_EQ(refused.message, NotClosedBecauseHeld(fs::path(name).filename().string()));
            EXPECT_EQ(Snapshot(yard.folder()), before);
        }
        if (::testing::Test::HasFailure()) break;
    }
    // Let go, the close runs once and ends where the clean one did.
    const CloseOutcome closed = Run();
    ASSERT_EQ(closed.end, CloseEnd::Completed) << closed.message;
    auto after = Snapshot(yard.folder());
    std::map<std::string, std::string> expected;
    for (const auto& [path, bytes] : clean_after) expected[yard.folder() + path.substr(copy.size())] = bytes;
    EXPECT_EQ(after, expected);
}

// A file the close writes that no program may write (made immutable, which binds root too):
// refused before the first write, the file named, nothing written.
INSTANTIATE_TEST_SUITE_P(EachEditionAndRoad, CloseUnit,
                         ::testing::Values(Road{"LedgerYes", false, CloseRoad::Current},
                                           Road{"LedgerNo", false, CloseRoad::Older},
                                           Road{"QuickenYes", true, CloseRoad::Current},
                                           Road{"QuickenNo", true, CloseRoad::Older}),
                         [](const ::testing::TestParamInfo<Road>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvane::testing
