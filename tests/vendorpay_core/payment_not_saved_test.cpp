// The payment's Ok whose commit fails at its commit point, in both editions. Taken back (that one
// write call fails: the journal's head is written back and every file put back), the clerk is
// told after the error trap's message that the payment was not saved and to enter it again.
// Where it cannot be taken back (the share gone from that call on), the error itself says that
// the payment may be on file and how to check it, and nothing is added to it.
#include <sstream>

#include "payment_fixture.h"
#include "platform/files/write_faults.h"
#include "support/folder_bytes.h"

namespace corvane::testing {
namespace {

class PaymentNotSaved : public PaymentTest {
protected:
    struct Ok {
        std::vector<ShownBox> boxes;
        bool ended = false;
        int64_t calls = 0;  // the Ok's write calls
        bool tickets_as_before = false;
    };

    // A payment of ticket 2001 on a fresh yard, its Ok's write call `n` failing as `action` says
    // (0: none).
    static Ok Pay(const PaymentEdition& edition, int64_t n, WriteFaultAction action) {
        PaymentYardApp y;
        HeadlessDriver d(y.app);
        d.PressEnterOnUnanswered(true);
        VendorPayment program(y.app, edition);
        std::istringstream walk(PaymentLines("119", {{"2001", "", ""}}));
        std::ostringstream out;
        EXPECT_TRUE(RunScenario(d, walk, out, [&] { program.Start(); }, false)) << out.str();
        const std::string tickets = ReadBytes(DataFile(y.dir.path(), "TICKET.DAT"));
        ResetWriteCalls();
        if (n > 0) ArmWriteFault(n, action);
        std::istringstream ok("click cmdOk\n");
        RunScenario(d, ok, out, nullptr, false);
        Ok result;
        result.calls = WriteCalls();
        DisarmWriteFault();
        CloseAllFiles();
        result.boxes = d.Boxes();
        result.ended = out.str().find("PROGRAM ENDED") != std::string::npos;
        result.tickets_as_before = ReadBytes(DataFile(y.dir.path(), "TICKET.DAT")) == tickets;
        return result;
    }

    // The commit point's last write call (its sync): from the end of the Ok's write calls back,
    // the first whose failure leaves the payment unsaved (a failure after it leaves the payment
    // saved, or fails the voucher's printing after it).
    static int64_t CommitPoint(const PaymentEdition& edition) {
        for (int64_t n = Pay(edition, 0, WriteFaultAction::None).calls; n > 0; --n)
            if (Pay(edition, n, WriteFaultAction::Fail).tickets_as_before) return n;
        return 0;
    }
};

TEST_F(PaymentNotSaved, ACommitPointTakenBackSaysThePaymentWasNotSavedAndOneInDoubtAddsNothing) {
    for (const PaymentEdition* edition : {&kLedgerPayments, &kQuickenPayments}) {
        SCOPED_TRACE(edition == &kLedgerPayments ? "the ledger edition" : "the Quicken edition");
        const int64_t point = CommitPoint(*edition);
        ASSERT_GT(point, 0);

        const Ok taken_back = Pay(*edition, point, WriteFaultAction::Fail);
        EXPECT_TRUE(taken_back.ended);
        EXPECT_TRUE(taken_back.tickets_as_before);
        EXPECT_EQ(taken_back.boxes.size(), 2u);
        EXPECT_TRUE(NotSavedAfter(taken_back.boxes,
                                  "Unknown error. Number: 57. Description: Device I/O error. You Must Abort!."));

        const Ok in_doubt = Pay(*edition, point, WriteFaultAction::Gone);
        EXPECT_TRUE(in_doubt.ended);
        ASSERT_EQ(in_doubt.boxes.size(), 1u);
        EXPECT_NE(in_doubt.boxes[0].prompt.find("the payment of voucher V1 may be on file"), std::string::npos)
            << in_doubt.boxes[0].prompt;
        EXPECT_NE(in_doubt.boxes[0].prompt.find("before entering it again"), std::string::npos)
            << in_doubt.boxes[0].prompt;
    }
}

}  // namespace
}  // namespace corvane::testing
