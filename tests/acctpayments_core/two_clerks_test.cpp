// Two clerks posting payments to the lots of one account at the same time: every payment is
// in PAYMENTS.DAT once, in the chain of its own billing record, and the received figures add
// up. A Save refused while the other clerk's holds the files (on a busy disk, longer than it
// waits) is saved again, and one refused because the other clerk paid the same charges since its
// Ok is listed again first, as its clerk would.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <set>

#include "acctpayments_core/payment_save.h"
#include "payments_yard.h"
#include "platform/files/record_file.h"
#include "platform/runtime/runtime_error.h"
#include "support/try_again.h"

namespace corvane::testing {
namespace {

constexpr int kSavesEach = 10;

using TwoClerks = PaymentsYard;

// One clerk's Saves: 0.10 on lot 1001's charges and 0.10 on lot 1003's, check 0.20, each time.
bool Clerk(const std::string& folder, int clerk) {
    try {
        PaymentRun run;
        GuardedSteps load(LeaveOnError);
        if (!LoadPaymentSettings(folder, run.settings, load)) return false;
        for (int i = 0; i < kSavesEach; ++i) {
            PaymentHeader h;
            h.date_paid = "03-17-2011";
            h.lot_pattern = "????????";
            h.check_amount = "0.2";
            h.payer_account = 1;
            h.check_number = std::to_string(clerk * 100 + i);
            h.print_register = false;
            SaveOutcome saved;
            // A Save refused because the other clerk paid the same charges since this Ok listed
            // them is listed again and saved over the balances left, as its clerk would.
            do {
                GuardedSteps step([&](const RuntimeError& e) {
                    std::fprintf(stderr, "clerk %d, Ok: error %d %s\n", clerk, e.number(), e.description().c_str());
                    return TrapAction::Leave;
                });
                PaymentSelection s = SelectPayment(run.settings, h, ++run.oks, step);
                if (step.left() || s.refusal || s.rows.size() != 5) {
                    std::fprintf(stderr, "clerk %d: Ok %d gave %zu rows\n", clerk, i, s.rows.size());
                    return false;
                }
                TakeSelection(run, s);
                s.rows[0].to_pay = "0.1";
                s.rows[4].to_pay = "0.1";
                TryAgainWhileRefused([&] { saved = SavePayment(run, s.rows, ""); });
            } while (saved.result == SaveOutcome::Result::NotAsListed);
            if (saved.result != SaveOutcome::Result::Posted) {
                std::fprintf(stderr, "clerk %d: Save %d not posted (%d)\n", clerk, i, static_cast<int>(saved.result));
                return false;
            }
        }
        return true;
    } catch (const RuntimeError& e) {
        std::fprintf(stderr, "clerk %d: error %d %s\n", clerk, e.number(), e.description().c_str());
        return false;
    }
}

TEST_F(TwoClerks, PostAtOnceWithoutLosingAPaymentOrBreakingAChain) {
    std::vector<pid_t> children;
    for (int clerk = 1; clerk <= 2; ++clerk) {
        const pid_t pid = fork();
        if (pid == 0) _exit(Clerk(folder(), clerk) ? 0 : 1);
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const int total = 2 * 2 * kSavesEach;
    ASSERT_EQ(yard.RecordCount(kPaymentFile), total);
    std::set<int32_t> seen;
    for (int32_t record : {1, 5}) {
        const LotInfoRecord info = yard.Get<LotInfoRecord>(kLotInfoFile, record);
        int count = 0;
        for (int32_t p = info.PaymentHead; p > 0; p = yard.Get<PaymentRecord>(kPaymentFile, p).PayPrevious) {
            ASSERT_LE(p, total);
            EXPECT_TRUE(seen.insert(p).second) << p;
            EXPECT_EQ(yard.Get<PaymentRecord>(kPaymentFile, p).PayInfoRecord, record);
            ++count;
        }
        EXPECT_EQ(count, 2 * kSavesEach) << record;
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(total));
    EXPECT_EQ(yard.Get<LotInfoRecord>(kLotInfoFile, 1).ChargePaid[0], 2500 + 10 * 2 * kSavesEach);
    EXPECT_EQ(yard.Get<LotInfoRecord>(kLotInfoFile, 5).ChargePaid[0], 10 * 2 * kSavesEach);
}

}  // namespace
}  // namespace corvane::testing
