// Files a read keeps open together, between real processes: a read that meets another program's
// hold while it keeps a file lets go of everything it took and runs again whole, past every error
// trap on the way; an open that keeps nothing, one that asked to be refused at once, and a unit's
// read under its holds wait (or are refused) as before.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/files/journal.h"
#include "platform/files/other_program.h"
#include "platform/files/record_file.h"
#include "platform/files/taken_together.h"
#include "platform/files/temp_folder.h"
#include "platform/runtime/guarded.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace {

using testing::OtherProgram;
using testing::TempFolder;

class TakenTogether : public ::testing::Test {
protected:
    TakenTogether() : index(dir / "INDEX.DAT"), master(dir / "MASTER.DAT") {
        RecordFile(index, 8, Access::Write, Share::Default).Put(1, "INDEX   ");
        RecordFile(master, 8, Access::Write, Share::Default).Put(1, "MASTER  ");
    }

    TempFolder dir;
    const std::string index;
    const std::string master;
    OtherProgram holder;  // holds the master as a save's commit holds it
    OtherProgram third;
};

// The first run keeps the index (in an open that outlives the run) and meets the master held; the
// master's open is inside a run of its own and under an error trap. The whole outer run lets go:
// the index is closed, so that a third program takes it with every other program locked out, and
// the trap never hears of it. The second run, the master let go meanwhile, reads both.
TEST_F(TakenTogether, ARunThatMeetsAHoldWhileItKeepsAFileLetsGoOfItAndRunsAgainWhole) {
    ASSERT_EQ(holder.Open(master, 8, Access::ReadWrite, Share::LockReadWrite, kRefuseAtOnce), 0);
    std::unique_ptr<RecordFile> kept;
    int runs = 0, trapped = 0;
    bool index_let_go = false;
    std::string read;
    TakeTogether([&] {
        if (++runs == 2) {
            index_let_go = !kept->is_open() &&
                           third.Open(index, 8, Access::ReadWrite, Share::LockReadWrite, kRefuseAtOnce) == 0 &&
                           third.Close(0) == 0;
            ASSERT_EQ(holder.Close(0), 0);
        }
        kept = std::make_unique<RecordFile>(index, 8, Access::Read, Share::Default);
        GuardedSteps step([&](const RuntimeError&) {
            ++trapped;
            return TrapAction::Continue;
        });
        TakeTogether([&] {
            step([&] { read = kept->Get(1) + RecordFile(master, 8, Access::Read, Share::Default).Get(1); });
        });
    });
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(index_let_go);
    EXPECT_EQ(trapped, 0);
    EXPECT_EQ(read, "INDEX   MASTER  ");
}

// Held for longer than the wait, the master is refused with error 70 at its open, as a file held
// for longer is anywhere, and nothing of the run stays open.
TEST_F(TakenTogether, AHoldLongerThanTheWaitIsError70) {
    ASSERT_EQ(holder.Open(master, 8, Access::ReadWrite, Share::LockReadWrite, kRefuseAtOnce), 0);
    int error = 0;
    try {
        TakeTogether(
            [&] {
                RecordFile kept(index, 8, Access::Read, Share::Default);
                RecordFile held(master, 8, Access::Read, Share::Default);
            },
            std::chrono::milliseconds(200));
    } catch (const RuntimeError& e) {
        error = e.number();
    }
    EXPECT_EQ(error, err::PermissionDenied);
    EXPECT_EQ(OpenFileCount(), 0);
}

// Opens that do not let go: each is refused with error 70 (after its wait, or at once) in the one
// run, as it was outside.
struct NoLettingGo {
    const char* name;
    bool keeps_the_index;
    std::chrono::milliseconds wait;  // the master's open's own
    bool in_a_unit;                  // a unit of work runs: its reads under its holds
};

const NoLettingGo kNoLettingGo[] = {
    {"KeepingNothingItWaits", false, kHeldFileWait, false},
    {"AskedToBeRefusedAtOnce", true, kRefuseAtOnce, false},
    {"AUnitsReadUnderItsHoldsWaits", true, std::chrono::milliseconds(200), true},
};

void PrintTo(const NoLettingGo& c, std::ostream* out) { *out << c.name; }

class AnOpenThatDoesNotLetGo : public TakenTogether, public ::testing::WithParamInterface<NoLettingGo> {};

TEST_P(AnOpenThatDoesNotLetGo, IsRefusedInItsOneRun) {
    const NoLettingGo& c = GetParam();
    ASSERT_EQ(holder.Open(master, 8, Access::ReadWrite, Share::LockReadWrite, kRefuseAtOnce), 0);
    if (c.in_a_unit) BeginKeptWrites();
    int runs = 0, error = 0;
    try {
        TakeTogether(
            [&] {
                ++runs;
                std::unique_ptr<RecordFile> kept;
                if (c.keeps_the_index) kept = std::make_unique<RecordFile>(index, 8, Access::Read, Share::Default);
                RecordFile held(master, 8, Access::Read, Share::Default, c.wait);
            },
            std::chrono::milliseconds(200));
    } catch (const RuntimeError& e) {
        error = e.number();
    }
    if (c.in_a_unit) DropKeptWrites();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(error, err::PermissionDenied);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnOpenThatDoesNotLetGo, ::testing::ValuesIn(kNoLettingGo),
                         [](const ::testing::TestParamInfo<NoLettingGo>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvane
