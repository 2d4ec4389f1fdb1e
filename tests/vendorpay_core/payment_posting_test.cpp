// The Ok's work without the screen: cent rounding, one journal line per commodity account, and
// the payments the screen never hands over but the Ok still refuses.
#include <gtest/gtest.h>

#include "common/commodity/current_records.h"
#include "payment_fixture.h"
#include "support/raw_bytes.h"
#include "vendorpay_core/payment_posting.h"

namespace corvane::testing {
namespace {

class PaymentPostingTest : public PaymentTest {
protected:
    PaymentRequest Request(std::vector<PaymentEntry> entries, double amount) {
        PaymentRequest r;
        r.folder = dir.path();
        r.vendor_slot = 1;
        r.vendor_key = "AGRI    ";
        r.entries = std::move(entries);
        r.payment_amount = amount;
        r.commodity_key_list = cur.CommodityKeyList;
        r.check_text = "7001";
        r.date_text = "03-17-2011";
        r.system_record = yard.ReadRecordBytes("SYSTEM.DAT", 256, 1);
        r.fixed_accounts = LoadLedgerAccounts(dir.path());
        r.print_voucher = false;
        return r;
    }

    CurrentRecords cur;
};

TEST_F(PaymentPostingTest, AHalfCentGoesToTheEvenCentAndOneCommodityMakesOneDebit) {
    BuildYard('Y', 'N');
    yard.AddTicket(PaymentTicket("2004", "AGRI    ", "CORN", 5000, 0));
    LoadCommodityList(dir.path(), cur);
    const PaymentOutcome outcome = ApplyPayment(Request({{"2001    ", 1, 0.125}, {"2004    ", 4, 20.0}}, 20.125));
    ASSERT_FALSE(outcome.refusal) << outcome.refusal->prompt;
    EXPECT_EQ(RawLong(Record("TICKET.DAT", 164, 1), 110), 12);
    EXPECT_EQ(RawLong(Record("TICKET.DAT", 164, 4), 110), 2000);
    // Both tickets are CORN: one debit line of 20.12 on 131000, the credit on the bank account.
    EXPECT_EQ(LedgerRecords("GENJRNL.DAT", 165), 3);
    EXPECT_EQ(RawLong(LedgerRecord("GENJRNL.DAT", 165, 2), 13), 2);
    EXPECT_DOUBLE_EQ(RawDouble(LedgerRecord("GENJRNL.DAT", 165, 2), 17), 20.12);
}

TEST_F(PaymentPostingTest, EntriesThatNameNoTicketOfTheVendorAreRefusedWithNothingWritten) {
    BuildYard();
    LoadCommodityList(dir.path(), cur);
    const std::string tickets = yard.ReadRecordBytes("TICKET.DAT", 164 * 3, 1);
    struct Case {
        PaymentRequest request;
        const char* title;
    };
    PaymentRequest no_vendor = Request({{"2001    ", 1, 10}}, 10);
    no_vendor.vendor_slot = 0;
    // The vendor's slot and a ticket's record read again under the holds no longer hold what the
    // screen looked up (a stopped save undone meanwhile): refused as not on file.
    PaymentRequest another_vendor = Request({{"2001    ", 1, 10}}, 10);
    another_vendor.vendor_key = "BOB";
    const Case cases[] = {
        {Request({{"2001    ", 0, 10}}, 10), "INVALID TICKET ID"},
        {Request({{"2003    ", 3, 10}}, 10), "TICKET NOT TIED TO THAT VENDOR"},
        {Request({{"2001    ", 1, 10}, {"2002    ", 2, 0}}, 10), "INVALID TICKET AMOUNT"},
        {no_vendor, "INVALID VENDOR ID"},
        {Request({{"2001    ", 2, 10}}, 10), "INVALID TICKET ID"},
        {another_vendor, "INVALID VENDOR ID"},
    };
    for (const Case& c : cases) {
        const PaymentOutcome outcome = ApplyPayment(c.request);
        ASSERT_TRUE(outcome.refusal) << c.title;
        EXPECT_EQ(outcome.refusal->title, c.title);
    }
    EXPECT_EQ(yard.ReadRecordBytes("TICKET.DAT", 164 * 3, 1), tickets);
    EXPECT_EQ(LedgerRecords("GENJRNL.DAT", 165), 1);
}

// Each entry's amount was decided from its ticket's due as the look-up read it: a ticket that no
// longer holds the AmountPaid its look-up read refuses the payment with nothing written, naming
// every such ticket: one with nothing left to pay as paid in full (taken out of the payment), the
// others to be looked up again ("paid" where each holds more paid now); one as read goes through,
// whether it was paid in part before its look-up or not.
TEST_F(PaymentPostingTest, ATicketPaidSinceItsLookUpRefusesThePaymentWithNothingWritten) {
    BuildYard();
    TicketRecord paid_before = PaymentTicket("2004", "AGRI    ", "CORN", 5000, 0);
    paid_before.AmountPaid = 2000;
    yard.AddTicket(paid_before);
    paid_before.TicketNo = "2005    ";
    paid_before.AmountPaid = 1000;
    yard.AddTicket(paid_before);
    paid_before.TicketNo = "2006    ";
    paid_before.AmountPaid = 5000;  // paid in full
    yard.AddTicket(paid_before);
    LoadCommodityList(dir.path(), cur);
    const std::string tickets = yard.ReadRecordBytes("TICKET.DAT", 164 * 6, 1);
    const std::string vendor = Record("VENDOR.DAT", 157, 1);
    struct Case {
        PaymentRequest request;
        const char* title;
        const char* prompt;
        std::vector<std::string> changed;
        std::vector<std::string> to_look_up;
    };
    const Case cases[] = {
        {Request({{"2001    ", 1, 10}, {"2004    ", 4, 10, 0}}, 20), "TICKET PAID SINCE ENTERED",
         "Err....Ticket 2004 has been paid since it was entered....Look it up again !!", {"2004    "}, {"2004    "}},
        // 2005 holds less paid than its look-up read (a payment undone since).
        {Request({{"2004    ", 4, 10, 0}, {"2001    ", 1, 10}, {"2005    ", 5, 10, 3000}}, 30),
         "TICKET CHANGED SINCE ENTERED",
         "Err....Tickets 2004, 2005 have been changed since they were entered....Look them up again !!",
         {"2004    ", "2005    "}, {"2004    ", "2005    "}},
        // 2006 has nothing left to pay.
        {Request({{"2006    ", 6, 10, 0}, {"2001    ", 1, 10}}, 20), "TICKET PAID SINCE ENTERED",
         "Err....Ticket 2006 has been paid in full since it was entered and is taken out of this payment !!",
         {"2006    "}, {}},
        {Request({{"2004    ", 4, 10, 0}, {"2006    ", 6, 10, 0}, {"2005    ", 5, 10, 0}}, 30),
         "TICKET PAID SINCE ENTERED",
         "Err....Ticket 2006 has been paid in full since it was entered and is taken out of this payment....Tickets "
         "2004, 2005 have been paid since they were entered....Look them up again !!",
         {"2004    ", "2006    ", "2005    "}, {"2004    ", "2005    "}},
    };
    for (const Case& c : cases) {
        const PaymentOutcome outcome = ApplyPayment(c.request);
        ASSERT_TRUE(outcome.refusal) << c.title;
        EXPECT_EQ(outcome.refusal->title, c.title);
        EXPECT_EQ(outcome.refusal->prompt, c.prompt);
        EXPECT_EQ(outcome.refusal->changed_tickets, c.changed);
        EXPECT_EQ(outcome.refusal->to_look_up, c.to_look_up);
    }
    EXPECT_EQ(yard.ReadRecordBytes("TICKET.DAT", 164 * 6, 1), tickets);
    EXPECT_EQ(Record("VENDOR.DAT", 157, 1), vendor);
    EXPECT_EQ(LedgerRecords("GENJRNL.DAT", 165), 1);

    // Looked up as it stands: paid in part before, and paid again on top.
    const PaymentOutcome outcome = ApplyPayment(Request({{"2004    ", 4, 10, 2000}}, 10));
    ASSERT_FALSE(outcome.refusal) << outcome.refusal->prompt;
    EXPECT_EQ(RawLong(Record("TICKET.DAT", 164, 4), 110), 3000);
}

}  // namespace
}  // namespace corvane::testing
