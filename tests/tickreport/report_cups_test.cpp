// The ticket report printed through the private CUPS server of the tests (its queue
// Corvane-Tickets): the raw job's bytes as they arrive, and the page document as a PDF read back
// with pdftotext. These tests fail (they do not skip) when that server is not running.
#include <gtest/gtest.h>

#include <cups/cups.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/print/print_services.h"
#include "platform/print/print_test_support.h"
#include "platform/qtforms/qt_app.h"
#include "screen_fixture.h"

namespace corvane::testing {
namespace {

constexpr const char* kQueue = "Corvane-Tickets";

class ReportCupsTest : public ScreenTest {
protected:
    void SetUp() override {
        const char* capture = std::getenv("CORVANE_CUPS_CAPTURE");
        if (!capture || !std::getenv("CUPS_SERVER")) {
            GTEST_FAIL() << "The private CUPS server of the tests is not running; run 'bash scripts/test.sh'.";
        }
        capture_ = std::string(capture) + "/" + kQueue;
        SetPrintServices(nullptr);
        BuildReportYard(yard);
        yard.DefaultPrinter(kQueue, 0);
    }
    void TearDown() override { SetPrintServices(&printers); }

    size_t Captured() const {
        return print_test::FileExists(capture_) ? print_test::ReadFile(capture_).size() : 0;
    }
    // Waits for the queue to empty, then what arrived after `offset`.
    std::string ArrivedSince(size_t offset) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (;;) {
            cups_job_t* jobs = nullptr;
            const int active = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, kQueue, 0, CUPS_WHICHJOBS_ACTIVE);
            cupsFreeJobs(active, jobs);
            if (active == 0 || std::chrono::steady_clock::now() > deadline) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        const std::string all = print_test::FileExists(capture_) ? print_test::ReadFile(capture_) : "";
        return all.size() > offset ? all.substr(offset) : "";
    }

    std::string capture_;
};

TEST_F(ReportCupsTest, TheDotMatrixReportArrivesAsItsPitchAndLines) {
    Start();
    ASSERT_EQ(screen.txtPntr.Text(), kQueue);
    TypeMarch();
    driver.Click(screen.optDotm);
    driver.Click(screen.OptPntr);
    driver.SetSpinner(screen.CSSpin1, 12);
    const size_t offset = Captured();
    driver.Click(screen.cmdOk);
    const std::string bytes = ArrivedSince(offset);
    // Font size 12: the pitch "X", PCODES.DAT record 1 (ESC M), then the report's lines.
    ASSERT_EQ(bytes.substr(0, 2), "\x1bM");
    EXPECT_EQ(bytes.substr(2, 4), "\r\n\r\n");  // the two empty lines before the first heading
    EXPECT_NE(bytes.find("1001     03-01-11 C100     CORN AGRI    TRK1       34130   593.6    33410   3.2500"
                         "  1929.10    85.33   A-1001\r\n"),
              std::string::npos);
    EXPECT_EQ(bytes.find("\f\r\n"), std::string::npos);  // a page break is the form feed alone
    EXPECT_EQ(bytes.back(), '\f');
}

TEST_F(ReportCupsTest, TheLaserReportArrivesAsAPdfOfItsPages) {
    TestQtApp();
    Start();
    TypeMarch();
    driver.Click(screen.OptPntr);
    driver.Click(screen.optOno);
    const size_t offset = Captured();
    driver.Click(screen.cmdOk);
    const std::string pdf = ArrivedSince(offset);
    ASSERT_EQ(pdf.substr(0, 5), "%PDF-");
    print_test::ScratchFolder folder;
    const std::string path = folder.File("report.pdf");
    print_test::WriteFile(path, pdf);
    const std::string text = print_test::CommandOutput("pdftotext -layout -fixed 4 '" + path + "' -");
    EXPECT_NE(text.find("T I C K E T   R E P O R T   F O R   0 3 - 1 7 - 2 0 1 1"), std::string::npos) << text;
    EXPECT_NE(text.find("1001     03-01-11 C100     CORN AGRI    TRK1       34130   593.6"), std::string::npos)
        << text;
    EXPECT_NE(text.find("5499.80             140.33 F. BAL"), std::string::npos) << text;
    EXPECT_NE(print_test::CommandOutput("pdfinfo '" + path + "'").find("792 x 612 pts"), std::string::npos);
}

}  // namespace
}  // namespace corvane::testing
