// A clerk's payment through the headless backend and through the real Qt windows: the same
// events, the same files afterwards.
#include <gtest/gtest.h>

#include <memory>

#include "payment_fixture.h"
#include "platform/qtforms/qt_app.h"
#include "platform/qtforms/session_drivers.h"
#include "platform/runtime/msgbox.h"

namespace corvane::testing {
namespace {

void Session(Driver& d, VendorPayment& p) {
    FrmPycvr& f = p.frmPycvr;
    d.Type("V1");
    d.Key(key::Enter);
    d.Type("AGRI");
    d.Key(key::Enter);
    d.SelectAll();
    d.Type("150.25");
    d.Key(key::Enter);
    d.Type("7001");
    d.Key(key::Enter);
    d.Key(key::Enter);
    d.Click(f.SSCommand1);
    d.ChooseRow(p.popTck1.SSDBGrid1, 0);
    d.Key(key::Enter);
    d.SelectAll();
    d.Type("100");
    // Underpaid (the payment could have paid 119.00): the warning is shown while the focus
    // leaves the amount, and the keys after it still reach the ticket field.
    d.Answer(mb::OK);
    d.Key(key::Enter);
    d.Type("2002");
    d.Key(key::Enter);
    d.Key(key::Enter);
    d.Click(f.cmdOk);
}

struct Result {
    std::vector<std::string> log;
    std::string tickets, vendor, batch;
};

template <class MakeDriver>
Result InPaymentYard(MakeDriver make_driver) {
    PaymentYardApp y;
    YardBuilder& yard = y.yard;
    ScopedRecordingPrintServices& printers = y.printers;
    Application& app = y.app;
    auto driver = make_driver(app);
    VendorPayment program(app, kLedgerPayments);
    program.Start();
    QCoreApplication::processEvents();
    Session(driver->driver(), program);
    Result r{app.log().lines(), yard.ReadRecordBytes("TICKET.DAT", 164 * 3, 1),
             yard.ReadRecordBytes("VENDOR.DAT", 157, 1),
             RecordFile(yard.ledger_folder() + "BATCHA.DAT", 128 * 34, Access::Read, Share::Default).Get(1)};
    EXPECT_EQ(printers.page_documents().size(), 1u);
    CloseAllFiles();
    return r;
}

TEST(PaymentSession, HeadlessAndQtWindowsGiveTheSameEventsAndFiles) {
    TestQtApp();
    const Result headless = InPaymentYard([](Application& app) { return std::make_unique<HeadlessSession>(app); });
    const Result qt = InPaymentYard([](Application& app) { return std::make_unique<QtWindowsSession>(app); });
    ExpectSameLog(headless.log, qt.log);
    EXPECT_NE(headless.tickets.find("7001  "), std::string::npos);  // the tickets were stamped
    EXPECT_EQ(qt.tickets, headless.tickets);
    EXPECT_EQ(qt.vendor, headless.vendor);
    EXPECT_EQ(qt.batch, headless.batch);
}

}  // namespace
}  // namespace corvane::testing
