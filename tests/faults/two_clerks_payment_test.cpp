// Two clerks pay the same tickets of the demo yard's Krueger elevator, in either edition: clerk A's
// payment of tickets 1001 and 1003 in full (voucher DEMO-2, check 5002) typed and standing before
// its Ok, while clerk B's payment of the same tickets (the demo's: voucher DEMO-1, check 5001) is
// saved whole. A's Ok is refused with nothing written: each ticket is paid once, the vendor's
// amounts are lowered once and one check is queued, as after B's payment alone. A's screen keeps
// the payment's voucher, check and amount, takes the paid tickets out of it with their amounts back
// in the part not yet given, and puts the first in the ticket field with the focus, whose look-up
// then reads it afresh and proposes what is due now: nothing. Both are the real programs, A fed
// its lines one at a time and put in order with B by what it is doing (reading its next line).
#include <sys/wait.h>

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "common/commodity/ticket_files.h"
#include "common/commodity/vendor_files.h"
#include "common/records/structure_record.h"
#include "faults/ledger_site.h"
#include "faults/write_paths.h"
#include "support/fed_screen.h"
#include "support/folder_bytes.h"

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

// A's Ok once B has paid both tickets: refused naming them; the screen keeps the payment and
// hands the first back to be looked up again, which proposes nothing left to pay on it.
const char kClerkAOk[] =
    "answer OK\nclick cmdOk\n"
    "expect-msg \"Err....Tickets 1001, 1003 have been paid since they were entered....Look them up again !!\"\n"
    "expect-focus txtTck\nexpect txtTck 1001\n"
    "expect txtVch DEMO-2\nexpect txtAmnt 3992.99\nexpect txtCheck 5002\n"
    "expect lblRem \"$$REMAINING    3992.99\"\n"
    "key Enter\nexpect txtDtck \" 0.00\"\n";

std::string Padded(std::string text, size_t n) {
    text.resize(n, ' ');
    return text;
}

// A ticket's AmountPaid and a vendor's record as a folder holds them.
int32_t AmountPaidOf(const std::string& yard, const std::string& number) {
    const std::string tickets = testing::ReadBytes(yard + "TICKET.DAT");
    for (size_t at = 0; at + TicketRecord::kLength <= tickets.size(); at += TicketRecord::kLength) {
        const TicketRecord ticket = DecodeRecord<TicketRecord>(tickets.substr(at, TicketRecord::kLength));
        if (ticket.TicketNo == Padded(number, 8)) return ticket.AmountPaid;
    }
    ADD_FAILURE() << "ticket " << number << " not on file";
    return -1;
}

VendorRecord VendorOf(const std::string& yard, const std::string& id) {
    const std::string vendors = testing::ReadBytes(yard + "VENDOR.DAT");
    for (size_t at = 0; at + VendorRecord::kLength <= vendors.size(); at += VendorRecord::kLength) {
        const VendorRecord vendor = DecodeRecord<VendorRecord>(vendors.substr(at, VendorRecord::kLength));
        if (vendor.VendorId == Padded(id, 8)) return vendor;
    }
    ADD_FAILURE() << "vendor " << id << " not on file";
    return {};
}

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

INSTANTIATE_TEST_SUITE_P(Faults, TwoClerks,
                         ::testing::Values(Edition{"Ledger", kPayment}, Edition{"Quicken", kVendorPaymentQuicken}),
                         [](const ::testing::TestParamInfo<Edition>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvane::faults
