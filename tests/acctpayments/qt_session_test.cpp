// A clerk's payment through the headless backend and through the real Qt windows: the account
// picked from the pop-up, the check spread in the grid (a refusal on the way), saved and the
// program left; the same events, the same files and the same printed register afterwards.
#include <gtest/gtest.h>

#include <memory>

#include "acctpayments_fixture.h"
#include "platform/qtforms/qt_app.h"
#include "platform/qtforms/session_drivers.h"
#include "platform/runtime/msgbox.h"
#include "support/temp_folder.h"

namespace corvane::testing {
namespace {

void Session(Driver& d, AcctPayments& p) {
    PaymentMenuAForm& a = p.PaymentMenuA;
    ListCheckOfAccountA(d, p);
    Grid& grid = p.PaymentMenuA2.SSDBGrid1;
    d.SelectCell(grid, 0, paycol::ToPay);
    d.Type("60");
    d.Key(key::Enter);
    d.SelectCell(grid, 1, paycol::ToPay);
    d.Type("50");
    d.Answer(mb::OK);  // INVALID AMOUNT: 40.00 is left of the check
    d.Key(key::Enter);
    d.SelectCell(grid, 1, paycol::ToPay);
    d.Type("40");
    d.Key(key::Enter);
    d.Click(p.PaymentMenuA2.SSCommand2);
    d.Click(a.SSCommand3);
}

struct Result {
    std::vector<std::string> log;
    std::string info, payments, iif;
    std::vector<std::string> jobs;
};

template <class MakeDriver>
Result InPaymentYard(MakeDriver make_driver) {
    LotPaymentYard y;
    YardBuilder& yard = y.yard;
    ScopedRecordingPrintServices& printers = y.printers;
    Application& app = y.app;
    auto driver = make_driver(app);
    Result r;
    {
        AcctPayments program(app);
        program.Start();
        QCoreApplication::processEvents();
        try {
            Session(driver->driver(), program);
            ADD_FAILURE() << "Exit did not end the program";
        } catch (const ProgramEnded&) {
        }
    }
    r.log = app.log().lines();
    r.info = yard.ReadRecordBytes("LOTINFO.DAT", 256, 1);
    r.payments = yard.ReadRecordBytes("PAYMENTS.DAT", 96, 1);
    r.iif = yard.ReadRecordBytes("QARPAYMT.IIF", 4096, 1);
    for (const RecordedRawJob& job : printers.raw_jobs()) r.jobs.push_back(job.bytes);
    CloseAllFiles();
    return r;
}

TEST(PaymentSession, HeadlessAndQtWindowsGiveTheSameEventsAndFiles) {
    TestQtApp();
    const Result headless = InPaymentYard([](Application& app) { return std::make_unique<HeadlessSession>(app); });
    const Result qt = InPaymentYard([](Application& app) { return std::make_unique<QtWindowsSession>(app); });
    ExpectSameLog(headless.log, qt.log);
    EXPECT_NE(headless.iif.find("PAYMENT"), std::string::npos);  // the payment was exported
    ASSERT_EQ(headless.jobs.size(), 2u);                         // the register and its grand total
    EXPECT_EQ(qt.info, headless.info);
    EXPECT_EQ(qt.payments, headless.payments);
    EXPECT_EQ(qt.iif, headless.iif);
    // The register's heading holds the time of day; the entry lines and totals must agree.
    ASSERT_EQ(qt.jobs.size(), 2u);
    for (const std::string& line : {std::string("03/17/11 1001      5678          60.00  Paid on Lot charges"),
                                    std::string("03/17/11 1001      5678          40.00  Paid on Feed finance")}) {
        EXPECT_NE(headless.jobs[0].find(line), std::string::npos) << headless.jobs[0];
        EXPECT_NE(qt.jobs[0].find(line), std::string::npos) << qt.jobs[0];
    }
    EXPECT_EQ(qt.jobs[1], headless.jobs[1]);
}

}  // namespace
}  // namespace corvane::testing
