// The payments register through the private CUPS server of the tests: a Save's register and
// Exit's grand total arrive on the queue byte for byte, and the register file is gone after.
#include <gtest/gtest.h>

#include <filesystem>

#include "acctpayments_core/grand_total.h"
#include "acctpayments_core/payment_save.h"
#include "payments_yard.h"
#include "platform/print/print_services.h"
#include "platform/print/print_test_support.h"
#include "platform/runtime/clock.h"

namespace corvane::testing {
namespace {

// Both the Save's register and the grand total go to this queue; each check reads only the bytes
// that arrived after an offset taken just before that print.
constexpr const char* kQueue = "Corvane-Register";

class RegisterOnCups : public PaymentsYard {
protected:
    void SetUp() override {
        std::string why;
        // Without the test print server the test fails here, before PaymentsYard::SetUp, so no
        // yard is built for a test that cannot print.
        if (!capture.Running(why)) GTEST_FAIL() << why;
        print_test::TestApplication();
        SetPrintServices(nullptr);
        // A fixed clock fixes the register heading's time and date, which print below as 16:45 and
        // 03-18-2011.
        SetClock([] { return LocalDateTime{{2011, 3, 18}, 16, 45, 0}; });
        PaymentsYard::SetUp();
    }
    // An empty function resets the clock so later tests do not see the fixed time.
    void TearDown() override { SetClock({}); }
    print_test::CupsCapture capture;
};

TEST_F(RegisterOnCups, TheSavesRegisterAndTheGrandTotalArriveByteForByte) {
    std::vector<PaymentRow> rows;
    PaymentRun run = RunAfterOk(Header(3, "60"), rows);
    rows[0].to_pay = "60";
    const size_t offset = capture.CapturedSize(kQueue);
    SaveOutcome out = SavePayment(run, rows, kQueue);
    ASSERT_EQ(out.result, SaveOutcome::Result::Posted);
    EXPECT_TRUE(out.notices.empty());
    // The rule is 37 equals signs, the width of the spaced title, indented 31 columns like the
    // title itself.
    const std::string rule = std::string(31, ' ') + std::string(37, '=') + "\r\n";
    const std::string heading =
        "\x0f" + rule + std::string(31, ' ') + "P A Y M E N T S   A S   E N T E R E D\r\n" + rule +
        std::string(81, ' ') + "16:45   03-18-2011\r\n" + std::string(91, ' ') + "Page 1\r\n" + std::string(100, '-') +
        "\r\nPAYMENT  LOT       CHECK                                           \r\n"
        "DATE     ID        NUMBER       AMOUNT  DESCRIPTION                \r\n" +
        std::string(100, '-') + "\r\n";
    EXPECT_EQ(capture.ArrivedSince(kQueue, offset),
              heading + "03/17/11 1002      5678          60.00  Paid on Lot charges B001 BAKER RANCH, JOE BAKER\r\n" +
                  std::string(100, '-') + "\r\n" + std::string(26, ' ') + "       60.00\r\n\r\n");
    // No ACCPLIST.RPT is left in the data folder after the register prints; the same holds after
    // the grand total.
    EXPECT_FALSE(std::filesystem::exists(folder() + "ACCPLIST.RPT"));

    const size_t before_exit = capture.CapturedSize(kQueue);
    EXPECT_TRUE(PrintGrandTotal(run, kQueue).end_program);
    // The grand total ends with a form feed, ejecting the page.
    EXPECT_EQ(capture.ArrivedSince(kQueue, before_exit),
              "\x0f" + std::string(100, '=') + "\r\nGRAND TOTAL PAID" + std::string(10, ' ') + "       60.00\r\n\f");
    EXPECT_FALSE(std::filesystem::exists(folder() + "ACCPLIST.RPT"));
}

}  // namespace
}  // namespace corvane::testing
