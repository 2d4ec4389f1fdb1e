// The purchase voucher through the private CUPS server of the tests: the page job arrives on
// the stored default printer as a PDF whose text is the voucher's lines, and VOUCHER.RPT is gone.
#include <gtest/gtest.h>

#include <filesystem>

#include "payment_fixture.h"
#include "platform/print/print_services.h"
#include "platform/print/print_test_support.h"

namespace corvane::testing {
namespace {

TEST(VoucherOnCups, ThePaymentsVoucherPrintsOnTheStoredDefaultPrinter) {
    print_test::CupsCapture capture;
    std::string why;
    // A missing capture server fails the test with its reason instead of skipping it.
    if (!capture.Running(why)) GTEST_FAIL() << why;
    print_test::TestApplication();
    SetPrintServices(nullptr);
    TempFolder dir;
    YardBuilder yard(dir.path());
    BuildPaymentYard(yard, 'N');
    yard.DefaultPrinter("Corvane-Voucher", 0);
    // The size already captured is taken before the payment, so ArrivedSince returns only this
    // job's bytes.
    const size_t offset = capture.CapturedSize("Corvane-Voucher");
    Application app;
    app.SetDataFolder(dir.path());
    HeadlessDriver driver(app);
    VendorPayment program(app, kLedgerPayments);
    // Voucher V77, vendor AGRI, 119.00 paid on ticket 2001 with check 7001, then Ok.
    std::istringstream in(
        "type txtVch V77\nkey Enter\ntype txtId AGRI\nkey Enter\ntype txtAmnt 119\nkey Enter\n"
        "type txtCheck 7001\nkey Enter\nkey Enter\ntype txtTck 2001\nkey Enter\nkey Enter\nclick cmdOk\n"
        "expect-focus txtVch\n");
    std::ostringstream out;
    EXPECT_TRUE(RunScenario(driver, in, out, [&] { program.Start(); }, false)) << out.str();
    // Files are closed before the PDF and the folder are inspected.
    CloseAllFiles();

    const std::string pdf = capture.ArrivedSince("Corvane-Voucher", offset);
    ASSERT_EQ(pdf.substr(0, 5), "%PDF-");
    const std::string path = dir.path() + "arrived.pdf";
    print_test::WriteFile(path, pdf);
    // The PDF's text is extracted with its layout kept, so the voucher's lines can be searched as
    // printed.
    const std::string text = print_test::CommandOutput("pdftotext -layout '" + path + "' -");
    EXPECT_NE(text.find("COMMODITY PURCHASE VOUCHER #"), std::string::npos) << text;
    EXPECT_NE(text.find("V77"), std::string::npos) << text;
    EXPECT_NE(text.find("2001"), std::string::npos) << text;
    EXPECT_NE(text.find("VENDOR: AGRI SUPPLY"), std::string::npos) << text;
    // The report file used for printing must not remain afterwards.
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "VOUCHER.RPT"));
}

}  // namespace
}  // namespace corvane::testing
