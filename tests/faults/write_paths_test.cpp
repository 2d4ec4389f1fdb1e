// Every write path, failed and killed at its write calls: after each fault, and after the
// program is started again and the same work done again, the data folder and the ledger folder
// hold the state before plus one clean run, or two clean runs in a row where the faulted one
// was whole. A save is tried at every one of its write calls, a long run at a spread of them.
// And the export files another workstation may hold: the work refused, nothing written.
#include <gtest/gtest.h>

#include <ostream>
#include <tuple>

#include "faults/fault_harness.h"
#include "faults/write_paths.h"

namespace corvane::faults {

void PrintTo(const WritePath& path, std::ostream* out) { *out << path.name; }
void PrintTo(Fault fault, std::ostream* out) { *out << (fault == Fault::Kill ? "killed" : "failed"); }

namespace {

// Failed and killed at every write call.
const WritePath kWritePaths[] = {kTicketSave, kVendorSave, kVendorDeletion, kAccountIndexGrowth};
// The payments, failed and killed at every write call.
const WritePath kPayments[] = {kVendorPayment, kVendorPaymentQuicken, kCustomerPayment};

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
INSTANTIATE_TEST_SUITE_P(Payments, WritePathFaults,
                         ::testing::Combine(::testing::ValuesIn(kPayments), ::testing::Values(Fault::Fail, Fault::Kill)),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(PeriodCloses, WritePathFaults,
                         ::testing::Combine(::testing::Values(kPeriodClose, kPeriodCloseQuicken, kPeriodCloseOlder,
                                                              kPeriodCloseQuickenOlder),
                                            ::testing::Values(Fault::Fail, Fault::Kill)),
                         CaseName);

// The export files another workstation may hold while a payment or a close appends to them.
struct HeldFile {
    WritePath path;
    const char* file;
};

void PrintTo(const HeldFile& held, std::ostream* out) { *out << held.path.name << " " << held.file; }

const HeldFile kHeldFiles[] = {
    {kVendorPaymentQuicken, "QCOMVPAY.IIF"},
    {kCustomerPayment, "QARPAYMT.IIF"},
    {kPeriodCloseQuicken, "TRANSACT.IIF"},
};

class HeldExportFile : public ::testing::TestWithParam<HeldFile> {};

TEST_P(HeldExportFile, RefusesTheWorkAndWritesNothing) {
    PathHarness harness(GetParam().path);
    ASSERT_EQ(harness.setup_error(), "");
    const std::string found = harness.CheckHeld(GetParam().file);
    EXPECT_TRUE(found.empty()) << found;
}

INSTANTIATE_TEST_SUITE_P(Faults, HeldExportFile, ::testing::ValuesIn(kHeldFiles),
                         [](const ::testing::TestParamInfo<HeldFile>& info) {
                             return std::string(info.param.path.name);
                         });

}  // namespace
}  // namespace corvane::faults
