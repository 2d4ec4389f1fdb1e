// Two clerks pay the same tickets of the demo yard's Krueger elevator, in either edition: clerk A's
// payment of tickets 1001 and 1003 in full (voucher DEMO-2, check 5002) typed and standing before
// its Ok, while clerk B's payment of the same tickets (the demo's: voucher DEMO-1, check 5001) is
// saved whole. A's Ok is refused with nothing written: each ticket is paid once, the vendor's
// amounts are lowered once and one check is queued, as after B's payment alone. A's screen keeps
// the payment's voucher, check and amount, takes the paid tickets out of it with their amounts back
// in the part not yet given, names them as paid in full, and leaves the ticket field empty with the
// focus: nothing is left to pay on them. Both are the real programs, A fed
// its lines one at a time and put in order with B by what it is doing (reading its next line).
#include <sys/wait.h>

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "faults/commodity_records.h"
#include "faults/ledger_site.h"
#include "faults/write_paths.h"
#include "support/fed_screen.h"

namespace corvane::faults {
namespace {

// Clerk A's payment, up to its Ok: both tickets looked up and paid in full as proposed.
const char kClerkA[] =
    "type txtVch DEMO-2\nkey Enter\n"
    "click SSCommand2\nchoose popVEND6 2\nexpect-focus txtAmnt\n"
    "type txtAmnt 3992.99\nkey Enter\ntype txtCheck 5002\nkey Enter\nkey Enter\n"
    "type txtTck 1001\nkey Enter\nexpect txtDtck \" 2549.45\"\nkey Enter\n"
    "type txtTck 1003\nkey Enter\nexpect txtDtck \" 1443.54\"\nkey Enter\n"
    "expect-focus cmdOk\nexpect lblRem \"$$REMAINING       0.00\"\n";

// A's Ok once B has paid both tickets in full: refused naming them as paid in full; the screen
// keeps the payment, takes them out of it and leaves the ticket field empty, nothing being left
// to pay on either.
const char kClerkAOk[] =
    "answer OK\nclick cmdOk\n"
    "expect-msg \"Err....Tickets 1001, 1003 have been paid in full since they were entered and are taken out of "
    "this payment !!\"\n"
    "expect-focus txtTck\nexpect txtTck \"\"\n"
    "expect txtVch DEMO-2\nexpect txtAmnt 3992.99\nexpect txtCheck 5002\n"
    "expect lblRem \"$$REMAINING    3992.99\"\n";

// An edition's payment: B's is its demo walk.
struct Edition {
    const char* name;
    Work work;
};
void PrintTo(const Edition& e, std::ostream* out) { *out << e.name; }

class TwoClerks : public ::testing::TestWithParam<Edition> {};

TEST_P(TwoClerks, APaymentOfTicketsPaidMeanwhileIsRefusedAndLooksThemUpAgain) {
    const Yards yards;
    ASSERT_EQ(yards.error(), "");
    const Work work = GetParam().work;
    // B's payment alone: the state one payment leaves.
    const Clean once = CleanRun(yards, work);
    const Site site = yards.Fresh("two-clerks");
    const VendorRecord owed = VendorOf(site.yard(), "KRUEG004");

    testing::FedScreen a;
    ASSERT_TRUE(a.Start(work.program, site.yard(), site.root + "clerk-a.out"));
    a.Type(kClerkA);
    ASSERT_TRUE(a.process.ReadsItsInput()) << a.Output();

    const Finished b = RunScenario(work.program, site.yard(), ScriptOf(work), "");
    ASSERT_TRUE(WIFEXITED(b.status) && WEXITSTATUS(b.status) == 0) << b.output;

    a.Type(kClerkAOk);
    ASSERT_TRUE(a.process.ReadsItsInput()) << a.Output();
    // Nothing of A's payment is on file while its screen stands.
    EXPECT_STATE(WithoutJournals(Data(site.yard())), WithoutJournals(once.yard));
    EXPECT_STATE(WithoutJournals(Data(site.ledger())), WithoutJournals(once.ledger));

    int status = 0;
    const std::string shown = a.Finish(status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
    EXPECT_EQ(Shown(Boxes(shown)), "TICKET PAID SINCE ENTERED") << shown;
    EXPECT_STATE(Data(site.yard()), once.yard);
    EXPECT_STATE(Data(site.ledger()), once.ledger);
    // Spelled out: each ticket paid once, the vendor's amounts moved once, B's check alone.
    EXPECT_EQ(AmountPaidOf(site.yard(), "1001"), 254945);
    EXPECT_EQ(AmountPaidOf(site.yard(), "1003"), 144354);
    const VendorRecord paid = VendorOf(site.yard(), "KRUEG004");
    EXPECT_EQ(paid.Outstanding, owed.Outstanding - 399299);
    EXPECT_EQ(paid.YtdPaid, owed.YtdPaid + 399299);
    EXPECT_EQ(paid.PtdPaid, owed.PtdPaid + 399299);
    const std::string books = std::string(work.program) == "vendorpay"
                                  ? testing::ReadBytes(site.ledger() + "BATCHA.DAT")
                                  : testing::ReadBytes(site.yard() + "QCOMVPAY.IIF");
    EXPECT_NE(books.find("5001"), std::string::npos);
    EXPECT_EQ(books.find("5002"), std::string::npos);
}

// A's payment of 1001, 1003 and 1024 in full stands before its Ok while B pays 1001 in full and
// 1000.00 of 1003. A's Ok is refused with nothing written: 1001 is named as paid in full and taken
// out of the payment, 1003 as paid since and put back in the ticket field, whose look-up proposes
// the 443.54 left on it; 1024 stays booked. A ticket with nothing left to pay, typed again, is
// proposed at 0.00, and Enter on it books nothing and leaves the booked tickets in the grid.
const char kClerkAThree[] =
    "type txtVch DEMO-2\nkey Enter\n"
    "click SSCommand2\nchoose popVEND6 2\nexpect-focus txtAmnt\n"
    "type txtAmnt 5488.29\nkey Enter\ntype txtCheck 5002\nkey Enter\nkey Enter\n"
    "type txtTck 1001\nkey Enter\nexpect txtDtck \" 2549.45\"\nkey Enter\n"
    "type txtTck 1003\nkey Enter\nexpect txtDtck \" 1443.54\"\nkey Enter\n"
    "type txtTck 1024\nkey Enter\nexpect txtDtck \" 1495.30\"\nkey Enter\n"
    "expect-focus cmdOk\n";
const char kClerkBInPart[] =
    "type txtVch DEMO-3\nkey Enter\nclick optVno\n"
    "click SSCommand2\nchoose popVEND6 2\nexpect-focus txtAmnt\n"
    "type txtAmnt 3549.45\nkey Enter\ntype txtCheck 5003\nkey Enter\nkey Enter\n"
    "type txtTck 1001\nkey Enter\nexpect txtDtck \" 2549.45\"\nkey Enter\n"
    "type txtTck 1003\nkey Enter\nexpect txtDtck \" 1000.00\"\nkey Enter\n"
    "expect-focus cmdOk\nclick cmdOk\nexpect-focus txtVch\n";
const char kClerkAThreeOk[] =
    "answer OK\nclick cmdOk\n"
    "expect-msg \"Err....Ticket 1001 has been paid in full since it was entered and is taken out of this "
    "payment....Ticket 1003 has been paid since it was entered....Look it up again !!\"\n"
    "expect-focus txtTck\nexpect txtTck 1003\nexpect lblRem \"$$REMAINING    3992.99\"\n"
    "key Enter\nexpect txtDtck \" 443.54\"\nkey Enter\nexpect lblRem \"$$REMAINING    3549.45\"\n"
    "type txtTck 1001\nkey Enter\nexpect txtDtck \" 0.00\"\nkey Enter\nexpect-focus txtDate\n"
    "expect lblRem \"$$REMAINING    3549.45\"\n";

TEST_P(TwoClerks, ATicketPaidInFullMeanwhileIsTakenOutAndOnePaidInPartIsLookedUpAgain) {
    const Yards yards;
    ASSERT_EQ(yards.error(), "");
    const Site site = yards.Fresh("in-part");

    testing::FedScreen a;
    ASSERT_TRUE(a.Start(GetParam().work.program, site.yard(), site.root + "clerk-a.out"));
    a.Type(kClerkAThree);
    ASSERT_TRUE(a.process.ReadsItsInput()) << a.Output();

    testing::FedScreen b;
    ASSERT_TRUE(b.Start(GetParam().work.program, site.yard(), site.root + "clerk-b.out"));
    b.Type(kClerkBInPart);
    int status = 0;
    const std::string b_shown = b.Finish(status);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << b_shown;
    ASSERT_EQ(AmountPaidOf(site.yard(), "1003"), 100000);
    const FolderState yard_after_b = WithoutJournals(Data(site.yard()));
    const FolderState ledger_after_b = WithoutJournals(Data(site.ledger()));

    a.Type(kClerkAThreeOk);
    ASSERT_TRUE(a.process.ReadsItsInput()) << a.Output();
    const std::string shown = a.Finish(status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
    EXPECT_EQ(Shown(Boxes(shown)), "TICKET PAID SINCE ENTERED") << shown;
    // The grid as the screen ends: 1003's new amount and 1024, newest first.
    EXPECT_NE(shown.find("SSDBGrid1 [grid]: TICKETS PAID (2 rows)\n    1003        443.54\n    1024       1495.30\n"),
              std::string::npos)
        << shown;
    EXPECT_STATE(WithoutJournals(Data(site.yard())), yard_after_b);
    EXPECT_STATE(WithoutJournals(Data(site.ledger())), ledger_after_b);
}

INSTANTIATE_TEST_SUITE_P(Faults, TwoClerks,
                         ::testing::Values(Edition{"Ledger", kPayment}, Edition{"Quicken", kVendorPaymentQuicken}),
                         [](const ::testing::TestParamInfo<Edition>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvane::faults
