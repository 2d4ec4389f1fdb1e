// The amounts the payment screen proposes as the clerk walks onto them with Enter (the vendor's
// balance owed in the amount of payment, a ticket's amount due) are selected, so what the clerk
// types replaces them: in the headless model and in the real windows alike.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <functional>
#include <memory>

#include "payment_fixture.h"
#include "platform/qtforms/qt_app.h"
#include "platform/qtforms/session_drivers.h"
#include "platform/qttext/cp1252.h"

namespace corvane::testing {
namespace {

// What the clerk sees of a text box: its text and the part of it that is selected.
struct Shown {
    std::string text, selected;
};
using LookAt = std::function<Shown(TextBox&)>;

// Walks to the amount and to a ticket's amount due by Enter alone and types over each proposal;
// returns what the two fields showed before and after the typing.
std::vector<Shown> TypeOverProposals(Driver& d, VendorPayment& p, const LookAt& look) {
    FrmPycvr& f = p.frmPycvr;
    std::vector<Shown> seen;
    d.Type("V1");
    d.Key(key::Enter);
    d.Type("AGRI");
    d.Key(key::Enter);  // the vendor look-up proposes the balance owed
    seen.push_back(look(f.txtAmnt));
    d.Type("150.25");
    seen.push_back(look(f.txtAmnt));
    d.Key(key::Enter);
    d.Type("7001");
    d.Key(key::Enter);
    d.Key(key::Enter);
    d.Type("2001");
    d.Key(key::Enter);  // the ticket look-up proposes the amount due
    seen.push_back(look(f.txtDtck));
    d.Type("100");
    seen.push_back(look(f.txtDtck));
    return seen;
}

// One payment screen on the fixture's yard, driven by the session that make_session gives and
// seen through the look that make_look gives for it.
template <class MakeSession, class MakeLook>
std::vector<Shown> InPaymentYard(MakeSession make_session, MakeLook make_look) {
    PaymentYardApp y;
    auto session = make_session(y.app);
    VendorPayment program(y.app, kLedgerPayments);
    program.Start();
    QCoreApplication::processEvents();
    return TypeOverProposals(session->driver(), program, make_look(*session));
}

const std::vector<Shown> kExpected = {
    {" 500.00", " 500.00"}, {"150.25", ""},  // the balance owed, typed over
    {" 119.00", " 119.00"}, {"100", ""},     // the ticket's amount due, typed over
};

void ExpectShown(const std::vector<Shown>& seen) {
    ASSERT_EQ(seen.size(), kExpected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].text, kExpected[i].text) << "step " << i;
        EXPECT_EQ(seen[i].selected, kExpected[i].selected) << "step " << i;
    }
}

TEST(ProposedAmounts, TypingReplacesTheProposalHeadless) {
    const auto seen = InPaymentYard([](Application& app) { return std::make_unique<HeadlessSession>(app); },
                                    [](HeadlessSession&) -> LookAt {
                                        return [](TextBox& box) {
                                            return Shown{box.Text(), box.Text().substr(box.SelStart(), box.SelLength())};
                                        };
                                    });
    ExpectShown(seen);
}

TEST(ProposedAmounts, TypingReplacesTheProposalInTheWindows) {
    TestQtApp();
    const auto seen = InPaymentYard([](Application& app) { return std::make_unique<QtWindowsSession>(app); },
                                    [](QtWindowsSession& s) -> LookAt {
                                        return [&s](TextBox& box) {
                                            QCoreApplication::processEvents();
                                            auto* e = qobject_cast<QLineEdit*>(s.backend.WidgetOf(box));
                                            if (!e) return Shown{"(no line edit)", ""};
                                            EXPECT_EQ(QApplication::focusWidget(), e);
                                            return Shown{ToCp1252(e->text()), ToCp1252(e->selectedText())};
                                        };
                                    });
    ExpectShown(seen);
}

}  // namespace
}  // namespace corvane::testing
