// The ticket report printed through the private CUPS server of the tests (its queue
// Corvane-Tickets): the raw job's bytes as they arrive, and the page document as a PDF read back
// with pdftotext. These tests fail (they do not skip) when that server is not running.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/print/print_services.h"
#include "platform/print/report_job.h"
#include "platform/print/print_test_support.h"
#include "platform/qtforms/qt_app.h"
#include "screen_fixture.h"

namespace corvane::testing {
namespace {

constexpr const char* kQueue = "Corvane-Tickets";

class ReportCupsTest : public ScreenTest {
protected:
    void SetUp() override {
        std::string why;
        if (!capture.Running(why)) GTEST_FAIL() << why;
        SetPrintServices(nullptr);
        BuildReportYard(yard);
        yard.DefaultPrinter(kQueue, 0);
    }
    void TearDown() override { SetPrintServices(&printers); }

    size_t Captured() const { return capture.CapturedSize(kQueue); }
    std::string ArrivedSince(size_t offset) const { return capture.ArrivedSince(kQueue, offset); }

    print_test::CupsCapture capture;
};

// One test for both jobs: they print on the one queue, one after the other.
TEST_F(ReportCupsTest, TheDotMatrixJobArrivesByteForByteAndThePageJobAsAPdf) {
    TestQtApp();
    Start();
    ASSERT_EQ(screen.txtPntr.Text(), kQueue);
    TypeMarch();
    driver.Click(screen.optDotm);
    driver.Click(screen.OptPntr);
    driver.SetSpinner(screen.CSSpin1, 12);
    const std::string text = TicketReportText(screen.Request(), Session(), records, 50);
    std::vector<std::string> lines;
    for (size_t from = 0; from < text.size();) {
        const size_t end = text.find("\r\n", from);
        lines.push_back(text.substr(from, end - from));
        from = end + 2;
    }
    size_t offset = Captured();
    driver.Click(screen.cmdOk);
    // Font size 12: the pitch "X", PCODES.DAT record 1 (ESC M), then the report's lines.
    EXPECT_EQ(ArrivedSince(offset), RawReportBytes("\x1bM", lines));

    driver.Click(screen.optLaser);
    driver.SetSpinner(screen.CSSpin1, 8);
    offset = Captured();
    driver.Click(screen.cmdOk);
    const std::string pdf = ArrivedSince(offset);
    ASSERT_EQ(pdf.substr(0, 5), "%PDF-");
    print_test::ScratchFolder folder;
    const std::string path = folder.File("report.pdf");
    print_test::WriteFile(path, pdf);
    // Unpaid tickets only (ticket 3 of AGRI is paid). The text read back, every run of blanks
    // made one (the reader guesses the spacing).
    std::string read_back;
    for (char c : print_test::CommandOutput("pdftotext -layout '" + path + "' -")) {
        if (c != ' ' || read_back.empty() || read_back.back() != ' ') read_back += c;
    }
    EXPECT_NE(read_back.find("HIGH PLAINS CATTLE FEEDERS 14:05 03-18-2011\n"), std::string::npos) << read_back;
    EXPECT_NE(read_back.find("1001 03-01-11 C100 CORN AGRI TRK1 34130 593.6 33410 3.2500 1929.10 85.33 A-1001\n"),
              std::string::npos)
        << read_back;
    EXPECT_NE(read_back.find("3821.23 110.33 F. BAL\n"), std::string::npos) << read_back;
    EXPECT_EQ(std::count(read_back.begin(), read_back.end(), '\f'), 4);  // four pages
    EXPECT_NE(print_test::CommandOutput("pdfinfo '" + path + "'").find("792 x 612 pts"), std::string::npos);
}

}  // namespace
}  // namespace corvane::testing
