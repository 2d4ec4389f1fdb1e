// A Save whose commit fails. Taken back at its commit point, the payment was not saved and the
// clerk is told so after the error trap's message; the allocation form stays, and a Save again
// posts it once. In doubt (the share gone at the point's sync: the payment is on file), the clerk
// is told that it may be on file and to look it up after the next start, and the allocation form
// closes: a clerk who pressed Save again would post it twice.
#include <sstream>

#include "acctpayments_fixture.h"
#include "lots/lot_files.h"
#include "platform/files/write_faults.h"
#include "support/undone_work.h"

namespace corvane::testing {
namespace {

// A check of 100.00 from account A, spread over its open items, up to its Save.
const char* kPayment =
    "type Text1 A\nkey Enter\ntype Text2 5678\nkey Enter\ntype txtAmnt 100\nclick SSCommand2\n"
    "cell SSDBGrid1 0 4\nkeys 60\nkey Enter\ncell SSDBGrid1 1 4\nkeys 20\nkey Enter\n"
    "cell SSDBGrid1 3 4\nkeys 20\nkey Enter\nexpect-focus SSCommand2\n";

// Each Save posts three PAYMENTS.DAT records.
constexpr int64_t kOnePayment = 3;

struct Saved {
    std::vector<ShownBox> boxes;  // the Save's
    bool form_closed = false;
    int64_t payments = 0;  // PAYMENTS.DAT's records, after a Save again where the form stayed
    int64_t calls = 0;     // the Save's write calls
};

// The payment on a fresh yard, its Save's write call `n` failing as `action` says (0: none); then,
// the share back, Save pressed again where the form is still there, as a clerk tries again.
Saved Pay(int64_t n, WriteFaultAction action) {
    LotPaymentYard y;
    HeadlessDriver d(y.app);
    d.PressEnterOnUnanswered(true);
    AcctPayments program(y.app);
    std::ostringstream out;
    std::istringstream walk(kPayment);
    EXPECT_TRUE(RunScenario(d, walk, out, [&] { program.Start(); }, false)) << out.str();
    const size_t shown = d.Boxes().size();
    ResetWriteCalls();
    if (n > 0) ArmWriteFault(n, action);
    std::istringstream save("click SSCommand2\n");
    RunScenario(d, save, out, nullptr, false);
    Saved s;
    s.calls = WriteCalls();
    DisarmWriteFault();
    s.boxes.assign(d.Boxes().begin() + static_cast<std::ptrdiff_t>(shown), d.Boxes().end());
    s.form_closed = !program.PaymentMenuA2.IsLoaded();
    if (!s.form_closed) {
        std::istringstream again("click SSCommand2\n");
        RunScenario(d, again, out, nullptr, false);
    }
    CloseAllFiles();
    // What was given up goes to the next start, another program's.
    RollBackJournals(y.dir.path());
    s.payments = y.yard.RecordCount(kPaymentFile);
    return s;
}

const ShownBox* Titled(const std::vector<ShownBox>& boxes, const std::string& title) {
    for (const ShownBox& b : boxes)
        if (b.title == title) return &b;
    return nullptr;
}

TEST(SaveLeftToStart, ACommitTakenBackStaysForAnotherSaveAndOneInDoubtClosesTheForm) {
    const Saved clean = Pay(0, WriteFaultAction::None);
    ASSERT_EQ(clean.payments, kOnePayment);
    // The commit point's sync: from the end of the Save's write calls back, the first at which the
    // share gone leaves the payment in doubt. The point is the call before it.
    int64_t sync = 0;
    for (int64_t n = clean.calls; n > 1 && sync == 0; --n)
        if (Titled(Pay(n, WriteFaultAction::Gone).boxes, "PAYMENT MAY BE ON FILE")) sync = n;
    ASSERT_GT(sync, 1);

    const Saved taken_back = Pay(sync - 1, WriteFaultAction::Fail);
    ASSERT_NE(Titled(taken_back.boxes, "PAYMENT NOT SAVED"), nullptr);
    EXPECT_EQ(Titled(taken_back.boxes, "PAYMENT NOT SAVED")->prompt,
              "Err....The payment of check 5678 was not saved: nothing was written....Enter it again !!");
    EXPECT_FALSE(taken_back.form_closed);
    EXPECT_EQ(taken_back.payments, kOnePayment);

    const Saved in_doubt = Pay(sync, WriteFaultAction::Gone);
    const ShownBox* told = Titled(in_doubt.boxes, "PAYMENT MAY BE ON FILE");
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->prompt.rfind("Err....The payment of check 5678 may be on file: ", 0), 0u) << told->prompt;
    EXPECT_NE(told->prompt.find("look the payment of check 5678 up after that start before entering it again !!"),
              std::string::npos)
        << told->prompt;
    EXPECT_EQ(Titled(in_doubt.boxes, "PAYMENT NOT SAVED"), nullptr);
    EXPECT_TRUE(in_doubt.form_closed);
    EXPECT_EQ(in_doubt.payments, kOnePayment);
}

}  // namespace
}  // namespace corvane::testing
