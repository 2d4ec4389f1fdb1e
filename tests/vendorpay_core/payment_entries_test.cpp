// The field walk's entry rules: the vendor look-up, the duplicate, overpaid and underpaid
// tickets, the refused tickets, and the limit of one payment.
#include <gtest/gtest.h>

#include "payment_fixture.h"

namespace corvane::testing {
namespace {

class PaymentEntriesTest : public PaymentTest {
protected:
    std::vector<std::pair<std::string, double>> Entries() const {
        std::vector<std::pair<std::string, double>> out;
        for (const PaymentEntry& e : program->frmPycvr.State.Entries) out.emplace_back(e.ticket, e.amount);
        return out;
    }
};

TEST_F(PaymentEntriesTest, TheVendorLookUpProposesTheBalanceOwedAndRefusesAnEmptyOrUnknownId) {
    BuildYard();
    Run("type txtId AGRI\nkey Enter\nexpect lblName \"AGRI SUPPLY                 \"\nexpect txtAmnt \" 500.00\"\n"
        "key Esc\ntype txtId \" \"\nanswer OK\nkey Enter\nexpect-msg \"INVALID VENDOR ID\"\nexpect-focus txtId\n"
        "type txtId NOSUCH\nanswer OK\nkey Enter\nexpect-msg \"INVALID VENDOR ID\"\nexpect txtId \"\"\n");
    EXPECT_TRUE(program->frmPycvr.IsLoaded());
}

// The Part's example: a payment of 100.00, ticket 2001 given 30.00 and 2002 20.00 (50.00
// left); entering 2001 again gives the duplicate message and books 80.00 on it in place of its
// 30.00: the earlier amount goes back, the proposal is the larger of 30.00 and 100.00 capped at
// the 80.00 left, and nothing is left afterwards.
TEST_F(PaymentEntriesTest, ADuplicateTicketTakesBackItsAmountAndBooksTheNewProposal) {
    BuildYard();
    Run(PaymentLines("100", {{"2001", "30", ""}, {"2002", "20", "UNDERPAID TICKET"}}) +
        "expect lblRem \"$$REMAINING      50.00\"\n"
        "type txtTck 2001\nanswer OK\nkey Enter\nexpect-msg \"DUPLICATE TICKET ENTERED\"\n"
        "expect-focus cmdOk\nexpect txtDtck \" 80.00\"\nexpect lblRem \"$$REMAINING       0.00\"\n");
    EXPECT_EQ(Entries(), (std::vector<std::pair<std::string, double>>{{"2001    ", 80}, {"2002    ", 20}}));
    EXPECT_DOUBLE_EQ(program->frmPycvr.State.PaymentLeft, 0);
}

TEST_F(PaymentEntriesTest, OverpaidIsRefusedAndUnderpaidWarnsOnlyWhenThePaymentCouldPayInFull) {
    BuildYard();
    // 2001 is due 119.00 with 100.00 left: proposed at 100.00; 100.01 is refused, 99.00 booked
    // without a warning.
    Run(PaymentLines("100", {}) + "type txtTck 2001\nkey Enter\nexpect txtDtck \" 100.00\"\n"
        "type txtDtck 100.01\nanswer OK\nkey Enter\nexpect-msg \"OVERPAID TICKET\"\nexpect-focus txtDtck\n"
        "expect txtDtck \"\"\ntype txtDtck 99\nkey Enter\nexpect-focus txtTck\nexpect txtDtck 1\n");
    EXPECT_EQ(Entries(), (std::vector<std::pair<std::string, double>>{{"2001    ", 99}}));
    // 2002 is due 60.00 with 1.00 left: proposed at 1.00 and booked.
    Run("type txtTck 2002\nkey Enter\nexpect txtDtck \" 1.00\"\nkey Enter\nexpect-focus cmdOk\n");
    EXPECT_DOUBLE_EQ(program->frmPycvr.State.PaymentLeft, 0);
}

// Another workstation's payment paid 19.00 on ticket 2001 after this screen looked it up: the Ok
// is refused with nothing written; 2001 is taken out of the payment, its amount back in what
// remains, 2002 stays as booked, and 2001 waits in the ticket field, whose look-up reads it
// afresh and proposes the 100.00 due now.
TEST_F(PaymentEntriesTest, ATicketPaidSinceItsLookUpIsTakenOutOfThePaymentAndLookedUpAgain) {
    BuildYard();
    Run(PaymentLines("179", {{"2001", "", ""}, {"2002", "", ""}}) + "expect-focus cmdOk\n");
    TicketRecord ticket = PaymentTicket("2001", "AGRI    ", "CORN", 12000, 100);
    ticket.AmountPaid = 1900;
    yard.PutTicketAt(1, ticket);
    const std::string tickets = yard.ReadRecordBytes("TICKET.DAT", 164 * 3, 1);
    const std::string vendor = Record("VENDOR.DAT", 157, 1);
    Run("answer OK\nclick cmdOk\n"
        "expect-msg \"Err....Ticket 2001 has been paid since it was entered....Look it up again !!\"\n"
        "expect-focus txtTck\nexpect txtTck 2001\nexpect txtDtck \"\"\nexpect lblRem \"$$REMAINING     119.00\"\n"
        "expect txtVch V1\nexpect txtAmnt 179\nexpect txtCheck 7001\n");
    EXPECT_EQ(Entries(), (std::vector<std::pair<std::string, double>>{{"2002    ", 60}}));
    EXPECT_EQ(yard.ReadRecordBytes("TICKET.DAT", 164 * 3, 1), tickets);
    EXPECT_EQ(Record("VENDOR.DAT", 157, 1), vendor);
    Run("key Enter\nexpect txtDtck \" 100.00\"\nkey Enter\nexpect lblRem \"$$REMAINING      19.00\"\n");
    EXPECT_EQ(Entries(), (std::vector<std::pair<std::string, double>>{{"2002    ", 60}, {"2001    ", 100}}));
}

// An amount the ticket field books nothing for (0, or one refused as overpaid) leaves the tickets
// already booked in the grid: a ticket with nothing left to pay is proposed at 0.00, and Enter on
// it moves on to the date.
TEST_F(PaymentEntriesTest, AnAmountThatBooksNothingLeavesTheBookedTicketsInTheGrid) {
    BuildYard();
    TicketRecord paid = PaymentTicket("2002", "AGRI    ", "MILO", 6000, 0);
    paid.AmountPaid = 6000;
    yard.PutTicketAt(2, paid);
    Run(PaymentLines("179", {{"2001", "", ""}}) + "expect lblRem \"$$REMAINING      60.00\"\n"
        "type txtTck 2002\nkey Enter\nexpect txtDtck \" 0.00\"\nkey Enter\nexpect-focus txtDate\n");
    ASSERT_EQ(program->frmPycvr.SSDBGrid1.Rows(), 1);
    EXPECT_EQ(program->frmPycvr.SSDBGrid1.CellText(0, 0), "2001        119.00");
    Run("key Enter\ntype txtTck 2002\nkey Enter\ntype txtDtck 0.01\nanswer OK\nkey Enter\n"
        "expect-msg \"OVERPAID TICKET\"\n");
    EXPECT_EQ(program->frmPycvr.SSDBGrid1.Rows(), 1);
    EXPECT_EQ(Entries(), (std::vector<std::pair<std::string, double>>{{"2001    ", 119}}));
}

TEST_F(PaymentEntriesTest, RefusedTicketsNeverBookTheAmountField) {
    BuildYard();
    Run(PaymentLines("100", {}) +
        "type txtTck 2003\nanswer OK\nkey Enter\nexpect-msg \"TICKET NOT TIED TO THAT VENDOR\"\nexpect-focus txtTck\n"
        "type txtTck 9999\nanswer OK\nkey Enter\nexpect-msg \"INVALID TICKET ID\"\nexpect txtTck \"\"\n"
        "key Enter\nexpect-focus txtTck\n");
    EXPECT_TRUE(Entries().empty());
    EXPECT_DOUBLE_EQ(program->frmPycvr.State.PaymentLeft, 100);
}

TEST_F(PaymentEntriesTest, AZeroPaymentGoesBackToTheAmount) {
    BuildYard();
    Run("type txtId BOB\nkey Enter\nexpect txtAmnt \" 0.00\"\nkey Enter\nexpect-focus txtAmnt\nexpect txtAmnt \"\"\n");
}

// The ticket pop-up lists the vendor's open tickets, sorted; a chosen row fills the ticket field.
TEST_F(PaymentEntriesTest, TheTicketPopUpListsOpenTicketsAndFillsTheTicketField) {
    BuildYard();
    Run(PaymentLines("100", {}) + "click SSCommand1\nchoose popTck1 1\nexpect-focus txtTck\nexpect txtTck 2002\n");
    EXPECT_EQ(program->frmPycvr.State.OpenTicketList,
              (std::vector<std::string>{"2001     03/01/11      119.00", "2002     03/01/11       60.00"}));
}

TEST_F(PaymentEntriesTest, APaymentHoldsAtMost250Tickets) {
    BuildYard();
    for (int i = 0; i < 250; ++i) yard.AddTicket(PaymentTicket(std::to_string(3000 + i), "AGRI    ", "CORN", 100, 0));
    yard.AddTicket(PaymentTicket("3250", "AGRI    ", "CORN", 100, 0));
    yard.ReportOption(191, 1, "2");  // no pop-up list: typed tickets only
    std::string lines = PaymentLines("300", {});
    for (int i = 0; i < 250; ++i) lines += "type txtTck " + std::to_string(3000 + i) + "\nkey Enter\nkey Enter\n";
    lines += "type txtTck 3250\nanswer OK\nkey Enter\nexpect-msg \"TOO MANY TICKETS\"\n";
    Run(lines);
    EXPECT_EQ(program->frmPycvr.State.Entries.size(), 250u);
}

}  // namespace
}  // namespace corvane::testing
