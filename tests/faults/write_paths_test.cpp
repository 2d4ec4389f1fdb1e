// Every write path, failed and killed at its write calls: after each fault, and after the
// program is started again and the same work done again, the data folder and the ledger folder
// hold the state before plus one clean run, or two clean runs in a row where the faulted one
// was whole. A save is tried at every one of its write calls, a long run at a spread of them.
#include <gtest/gtest.h>

#include <ostream>
#include <tuple>

#include "faults/fault_harness.h"

namespace corvane::faults {

void PrintTo(const WritePath& path, std::ostream* out) { *out << path.name; }
void PrintTo(Fault fault, std::ostream* out) { *out << (fault == Fault::Kill ? "killed" : "failed"); }

namespace {

// The write paths and the walk that reaches each (the demo's scripts where they do the work).
const WritePath kWritePaths[] = {
    {"VendorSave", "vendormaint", "tools/demo/vendormaint.scn"},
};

class WritePathFaults : public ::testing::TestWithParam<std::tuple<WritePath, Fault>> {};

TEST_P(WritePathFaults, LeaveACleanStateAndTheWorkDoneAgainWritesItOnce) {
    const auto& [path, fault] = GetParam();
    PathHarness harness(path);
    ASSERT_EQ(harness.setup_error(), "");
    ASSERT_GT(harness.CountWriteCalls(), 0);
    for (int64_t n : harness.Points()) {
        const std::string found = harness.Check(fault, n);
        if (!found.empty()) ADD_FAILURE() << found;
    }
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<WritePath, Fault>>& info) {
    return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) == Fault::Kill ? "Killed" : "Failed");
}

INSTANTIATE_TEST_SUITE_P(Faults, WritePathFaults,
                         ::testing::Combine(::testing::ValuesIn(kWritePaths),
                                            ::testing::Values(Fault::Fail, Fault::Kill)),
                         CaseName);

}  // namespace
}  // namespace corvane::faults
