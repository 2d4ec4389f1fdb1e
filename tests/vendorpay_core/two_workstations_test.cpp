// Two workstations paying vendors at the same time: every ticket paid once, every check queued
// once with its own number, every journal line posted.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "common/commodity/current_records.h"
#include "payment_fixture.h"
#include "vendorpay_core/payment_posting.h"
#include "support/raw_bytes.h"

namespace corvane::testing {
namespace {

// Each of the two children makes this many payments: 8 tickets per vendor, 16 checks in all, and 1
// + 2 × 2 × 8 = 33 journal records expected at the end.
constexpr int kPayments = 8;

// The Ok of one payment of 1.00 on one ticket, as the screen hands it over.
PaymentRequest OnePayment(const std::string& folder, int vendor_slot, const std::string& vendor, int ticket,
                          int record, int check) {
    PaymentRequest r;
    r.folder = folder;
    r.vendor_slot = vendor_slot;
    r.vendor_key = vendor;
    // The ticket key is padded with four spaces, as the screen hands it over; ticket 4003 becomes
    // "4003    ".
    r.entries = {{std::to_string(ticket) + "    ", record, 1.0}};
    r.payment_amount = 1.0;
    r.voucher_text = "V" + std::to_string(check);
    r.check_text = std::to_string(check);
    r.date_text = "03-17-2011";
    r.voucher_date = "03-17-11";
    // The system record is built by hand instead of read from SYSTEM.DAT. The flag positions are
    // 1-based, hence the - 1. It turns on the interface and the check queue and sets bank letter
    // A.
    r.system_record = std::string(256, ' ');
    r.system_record[kInterfaceFlag - 1] = 'Y';
    r.system_record[kCheckQueueFlag - 1] = 'Y';
    r.system_record[kBankLetter - 1] = 'A';
    r.fixed_accounts = LoadLedgerAccounts(folder);
    r.print_voucher = false;
    return r;
}

TEST(TwoWorkstations, PayVendorsAtOnceWithoutLosingOrDoublingAnything) {
    TempFolder dir;
    YardBuilder yard(dir.path());
    BuildPaymentYard(yard);
    for (int i = 0; i < kPayments; ++i) {
        yard.AddTicket(PaymentTicket(std::to_string(4000 + i), "AGRI    ", "CORN", 100, 0));
        yard.AddTicket(PaymentTicket(std::to_string(4100 + i), "BOB     ", "MILO", 100, 0));
    }
    std::vector<pid_t> children;
    for (int v = 0; v < 2; ++v) {
        // Each forked child stands for one workstation. The two share only the data folder, so any
        // locking has to happen through the files themselves.
        const pid_t pid = fork();
        if (pid == 0) {
            CurrentRecords cur;
            LoadCommodityList(dir.path(), cur);
            bool ok = true;
            for (int i = 0; i < kPayments; ++i) {
                // Tickets 4 to 19 were added after the three of the yard, alternating AGRI and BOB.
                PaymentRequest r = OnePayment(dir.path(), v + 1, v == 0 ? "AGRI    " : "BOB     ",
                                              (v == 0 ? 4000 : 4100) + i, 4 + 2 * i + v, 1000 * (v + 1) + i);
                r.commodity_key_list = cur.CommodityKeyList;
                ok = ok && !ApplyPayment(r).refusal;
            }
            // _exit leaves without returning, so the child's copies of dir and yard are never
            // destroyed and gtest's exit handling does not run. The status is 0 only if no payment
            // was refused.
            _exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int record = 4; record < 4 + 2 * kPayments; ++record) {
        // Every ticket's field at offset 110 is exactly 100 cents: paid once, neither skipped nor
        // doubled.
        EXPECT_EQ(RawLong(yard.ReadRecordBytes("TICKET.DAT", 164, record), 110), 100) << record;
    }
    EXPECT_EQ(RawLong(yard.ReadRecordBytes("VENDOR.DAT", 157, 1), 121), 50000 - 100 * kPayments);
    RecordFile batch(yard.ledger_folder() + "BATCHA.DAT", 128, Access::Read, Share::Default);
    EXPECT_EQ(RawInteger(batch.Get(1), 1), 2 * kPayments);
    std::set<std::string> checks;
    // Check n is read at record (n - 1) × 33 + 4, 4 characters at offset 79. A set of 16 distinct
    // numbers shows no check was queued twice.
    for (int n = 1; n <= 2 * kPayments; ++n) checks.insert(batch.Get((n - 1) * 33 + 4).substr(4 + 75, 4));
    EXPECT_EQ(checks.size(), static_cast<size_t>(2 * kPayments));
    RecordFile journal(yard.ledger_folder() + "GENJRNL.DAT", 165, Access::Read, Share::Default);
    // One record, plus two lines for each of the 16 payments.
    EXPECT_EQ(journal.RecordCount(), 1 + 2 * 2 * kPayments);
}

}  // namespace
}  // namespace corvane::testing
