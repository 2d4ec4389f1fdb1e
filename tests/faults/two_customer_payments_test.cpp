// Two clerks take checks of one customer at the same time: clerk A lists Krueger Ranch's lots and
// spreads a check over lot 1108's feedlot and feed finance charges, and stands before Save; clerk
// B pays what B's own list showed and saves. Where B paid the same charges, A's Save is refused
// with nothing written, told which lot changed, and the list A makes again shows what is owed now;
// A's Save over that list posts. Where B paid another lot, A's Save goes through as listed. Both
// clerks are the real payments program, run by the scenario runner and fed their lines one at a
// time, put in order by what A is doing (reading its next line), never by a sleep.
#include <sys/wait.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/records/codecs.h"
#include "faults/ledger_site.h"
#include "lots/lot_records.h"
#include "lots/period_records.h"
#include "support/fed_screen.h"
#include "support/folder_bytes.h"

namespace corvane::faults {
namespace {

// A check of 100.00 from Krueger Ranch (1005, the fourth in the account pop-up), the register not
// printed, listed by Ok.
std::string Listed(const std::string& check) {
    return "click SSCommand1\nchoose acctpop1 3\nexpect Text1 1005\nkey Enter\ntype Text2 " + check +
           "\nkey Enter\ntype txtAmnt 100\nkey Enter\nclick optNpp\nclick SSCommand2\n";
}

// The check spread: 60.00 on the grid's row `first`, 40.00 on row `second`.
std::string Spread(int first, int second) {
    return "cell SSDBGrid1 " + std::to_string(first) + " 4\nkeys 60\nkey Enter\ncell SSDBGrid1 " +
           std::to_string(second) + " 4\nkeys 40\nkey Enter\nexpect sicrEdit1 \" 0.00\"\n";
}

// The grid's rows of lot 1108 as the list shows them, each with its unpaid billed balance and its
// whole open balance: the feedlot charges (what this period received comes off the billed
// balance) and the feed finance charges.
std::string Lot1108(const std::string& charges_billed, const std::string& charges, const std::string& finance_billed,
                    const std::string& finance) {
    return "    1108     | FEEDLOT CHARGES | " + charges_billed + " |  0.00 |  |  " + charges +
           "\n    1108     | FEED FINANCE CHARGES |  " + finance_billed + " |  0.00 |  |  " + finance + "\n";
}

PaymentRecord PaymentAt(const std::string& bytes, size_t record) {
    return DecodeRecord<PaymentRecord>(bytes.substr((record - 1) * PaymentRecord::kLength, PaymentRecord::kLength));
}

LotInfoRecord InfoAt(const std::string& bytes, int32_t record) {
    return DecodeRecord<LotInfoRecord>(
        bytes.substr(static_cast<size_t>(record - 1) * LotInfoRecord::kLength, LotInfoRecord::kLength));
}

// The payments PAYMENTS.DAT holds past its first `before` records: "CHECK KIND CENTS" each.
std::vector<std::string> PaymentsSince(const std::string& bytes, size_t before) {
    std::vector<std::string> payments;
    for (size_t r = before + 1; r * PaymentRecord::kLength <= bytes.size(); ++r) {
        const PaymentRecord p = PaymentAt(bytes, r);
        payments.push_back(p.PayCheckNo + " " + p.PayKind + " " + std::to_string(p.PayAmount));
    }
    return payments;
}

class TwoCustomerPayments : public OnYards {
protected:
    // Clerk B's whole payment of check 5001 on the site: listed, spread over rows `first` and
    // `second`, saved; the program then ends.
    static void PaidByClerkB(const Site& site, int first, int second) {
        testing::FedScreen b;
        ASSERT_TRUE(b.Start("acctpayments", site.yard(), site.root + "b.out"));
        b.Type(Listed("5001") + Spread(first, second) + "click SSCommand2\nexpect-focus Text1\n");
        int status = 0;
        const std::string shown = b.Finish(status);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
    }

    // Clerk A's lines, once the program has run them all and waits for the next.
    static void Typed(testing::FedScreen& a, const std::string& lines) {
        a.Type(lines);
        ASSERT_TRUE(a.process.ReadsItsInput()) << a.Output();
    }
};

TEST_F(TwoCustomerPayments, ASaveOverChargesPaidMeanwhileIsRefusedAndPostsOverTheBalancesLeft) {
    const Site site = yards_->Fresh("same-lot");
    const std::string payments_path = site.yard() + "PAYMENTS.DAT", info_path = site.yard() + "LOTINFO.DAT";
    const size_t before = testing::ReadBytes(payments_path).size() / PaymentRecord::kLength;
    const std::string info_before = testing::ReadBytes(info_path);

    testing::FedScreen a;
    ASSERT_TRUE(a.Start("acctpayments", site.yard(), site.root + "a.out"));
    ASSERT_NO_FATAL_FAILURE(Typed(a, Listed("5002") + "dump\n" + Spread(0, 1)));

    ASSERT_NO_FATAL_FAILURE(PaidByClerkB(site, 0, 1));
    const std::string payments_by_b = testing::ReadBytes(payments_path);
    const std::string info_by_b = testing::ReadBytes(info_path);
    ASSERT_EQ(PaymentsSince(payments_by_b, before), (std::vector<std::string>{"5001   C 6000", "5001   F 4000"}));

    // A's Save: refused, nothing written, the Ok's button given the focus for the list again.
    ASSERT_NO_FATAL_FAILURE(Typed(a, "click SSCommand2\nexpect-focus SSCommand2\n"));
    EXPECT_EQ(testing::ReadBytes(payments_path), payments_by_b);
    EXPECT_EQ(testing::ReadBytes(info_path), info_by_b);

    // The list again shows what B left owing; A's check spread over it posts.
    ASSERT_NO_FATAL_FAILURE(Typed(a, "click SSCommand2\ndump\n" + Spread(0, 1) + "click SSCommand2\nexpect-focus Text1\n"));
    int status = 0;
    const std::string shown = a.Finish(status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
    const size_t first_list = shown.find(Lot1108(" 0.00", "3476.50", "78.03", "95.80"));
    const size_t refused = shown.find(
        "MSGBOX 272 \"PAYMENTS\" \"These payments were not posted: what is owed on lot 1108 (FEEDLOT CHARGES, FEED "
        "FINANCE CHARGES) has changed since they were listed, another payment or charge posted meanwhile....Nothing "
        "was written. Press Ok to list them again.\"",
        first_list);
    const size_t second_list = shown.find(Lot1108("-60.00", "3416.50", "78.03", "55.80"), refused);
    EXPECT_NE(first_list, std::string::npos) << shown;
    EXPECT_NE(refused, std::string::npos) << shown;
    EXPECT_NE(second_list, std::string::npos) << shown;
    EXPECT_EQ(Boxes(shown), std::vector<std::string>{"PAYMENTS"}) << shown;

    // B's payment once and A's once, each on the billing record of lot 1108.
    const std::string payments = testing::ReadBytes(payments_path);
    ASSERT_EQ(PaymentsSince(payments, before), (std::vector<std::string>{"5001   C 6000", "5001   F 4000",
                                                                        "5002   C 6000", "5002   F 4000"}));
    const int32_t record = PaymentAt(payments, before + 1).PayInfoRecord;
    for (size_t r = before + 1; r <= before + 4; ++r) EXPECT_EQ(PaymentAt(payments, r).PayInfoRecord, record);
    const LotInfoRecord was = InfoAt(info_before, record), now = InfoAt(testing::ReadBytes(info_path), record);
    EXPECT_EQ(now.ChargePaid[0] - was.ChargePaid[0], 12000);
    EXPECT_EQ(now.FeedFinancePaid[0] - was.FeedFinancePaid[0], 8000);
}

TEST_F(TwoCustomerPayments, ASaveOverALotNobodyPaidMeanwhileGoesThrough) {
    const Site site = yards_->Fresh("other-lot");
    const std::string payments_path = site.yard() + "PAYMENTS.DAT";
    const size_t before = testing::ReadBytes(payments_path).size() / PaymentRecord::kLength;

    testing::FedScreen a;
    ASSERT_TRUE(a.Start("acctpayments", site.yard(), site.root + "a.out"));
    ASSERT_NO_FATAL_FAILURE(Typed(a, Listed("5002") + Spread(0, 1)));
    // B pays lot 1113: its feedlot charges and its note's interest.
    ASSERT_NO_FATAL_FAILURE(PaidByClerkB(site, 2, 4));
    ASSERT_NO_FATAL_FAILURE(Typed(a, "click SSCommand2\nexpect-focus Text1\n"));
    int status = 0;
    const std::string shown = a.Finish(status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
    EXPECT_EQ(shown.find("MSGBOX"), std::string::npos) << shown;
    EXPECT_EQ(PaymentsSince(testing::ReadBytes(payments_path), before),
              (std::vector<std::string>{"5001   C 6000", "5001   I 4000", "5002   C 6000", "5002   F 4000"}));
}

}  // namespace
}  // namespace corvane::faults
