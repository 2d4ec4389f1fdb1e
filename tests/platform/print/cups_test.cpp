// Printing through a real CUPS server: the private one that scripts/test-services.sh starts,
// whose queues append each job's bytes to a capture file. These tests fail (they do not skip)
// when that server is not running.
#include <gtest/gtest.h>

#include <cups/cups.h>

#include <QApplication>
#include <QComboBox>
#include <QPrintDialog>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/print/page_printer.h"
#include "platform/print/print_services.h"
#include "platform/print/printer_list.h"
#include "platform/print/raw_job.h"
#include "platform/print/report_job.h"
#include "platform/runtime/runtime_error.h"
#include "print_test_support.h"
#include "support/raised_error.h"

namespace corvane {
namespace {

using print_test::CommandOutput;
using corvane::testing::RaisedError;
using print_test::FileExists;
using print_test::ReadBytes;
using print_test::ScratchFolder;
using print_test::WriteFile;


class CupsPrinting : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        // When the capture server cannot be used, Running fills why with the reason.
        if (!capture_.Running(why)) GTEST_FAIL() << why;
        SetPrintServices(nullptr);
        // An empty list means the server named by CUPS_SERVER is not answering, or it has no
        // queues.
        if (PrinterNames().empty()) {
            GTEST_FAIL() << "The CUPS server at " << std::getenv("CUPS_SERVER") << " does not answer or has no queues; "
                            "restart it with scripts/test-services.sh.";
        }
    }

    std::string CaptureFile(const std::string& queue) const { return capture_.CaptureFile(queue); }
    size_t CapturedSize(const std::string& queue) const { return capture_.CapturedSize(queue); }
    // Returns the bytes the queue's capture file gained past offset. The file keeps growing across
    // tests, so each test reads only its own job by taking the size before sending.
    std::string ArrivedSince(const std::string& queue, size_t offset) const {
        return capture_.ArrivedSince(queue, offset);
    }

    print_test::CupsCapture capture_;
    ScratchFolder folder_;
};

TEST_F(CupsPrinting, PrinterListIsInNameOrderAndStartsOnTheDefault) {
    // The queues come back sorted by name, and the current printer starts on the server default,
    // Corvane-Raw.
    EXPECT_EQ(PrinterNames(),
              (std::vector<std::string>{"Corvane-Page", "Corvane-Raw", "Corvane-Register", "Corvane-Rejecting",
                                        "Corvane-Report", "Corvane-Script", "Corvane-SecondClose",
                                        "Corvane-Tickets", "Corvane-Trail", "Corvane-TrailPage", "Corvane-Voucher",
                                        "Corvane-WriteFaults", "Corvane-Zeta"}));
    EXPECT_EQ(CurrentPrinter(), "Corvane-Raw");
    // With these arguments, a name in different case resolves to the queue's own spelling, and a
    // name that no longer exists resolves to the default.
    EXPECT_EQ(ResolveStoredPrinter("corvane-zeta", "0"), "Corvane-Zeta");
    EXPECT_EQ(ResolveStoredPrinter("Gone", "1"), "Corvane-Raw");
}

TEST_F(CupsPrinting, RawJobArrivesByteForByte) {
    // Every byte value three times over, 768 bytes including NUL, CR, LF and the high bytes. Any
    // translation or truncation on the way would show in the captured bytes.
    std::string every_byte;
    for (int round = 0; round < 3; ++round) {
        for (int b = 0; b < 256; ++b) every_byte += static_cast<char>(b);
    }
    const size_t offset = CapturedSize("Corvane-Raw");
    ASSERT_EQ(SendRawJob("Corvane-Raw", every_byte), RawJobResult::Printed);
    EXPECT_EQ(ArrivedSince("Corvane-Raw", offset), every_byte);
}

TEST_F(CupsPrinting, RawReportArrivesAsControlStringLinesAndFormFeeds) {
    std::string high;
    for (int b = 0x80; b <= 0xFF; ++b) high += static_cast<char>(b);
    // The report has lines with NULs, high bytes and an escape, then a " \f " page-break line, a
    // further page, and a closing "\f" line.
    const std::string report = std::string("LOT AB\0\0\0\0\0\0 FORWARD\r\n", 23) + high + "\r\n" +
                               "\x1b" "E BOLD\r\n" + " \f \r\n" + "NEXT PAGE\r\n" + "\f\r\n";
    // Expected on the queue: the control string passed in comes first. Ordinary lines keep their
    // CR/LF, while each page-break line arrives as a bare form feed with no CR/LF.
    const std::string expected = std::string("\x1b@\x1bM") + std::string("LOT AB\0\0\0\0\0\0 FORWARD\r\n", 23) +
                                 high + "\r\n" + "\x1b" "E BOLD\r\n" + "\f" + "NEXT PAGE\r\n" + "\f";
    const std::string path = folder_.File("ACCTLIST.RPT");
    WriteFile(path, report);
    const size_t offset = CapturedSize("Corvane-Report");
    ASSERT_EQ(PrintReportRaw("Corvane-Report", "\x1b@\x1bM", path), RawJobResult::Printed);
    // A printed report file is deleted; the failure tests below check that it is kept otherwise.
    EXPECT_FALSE(FileExists(path));
    EXPECT_EQ(ArrivedSince("Corvane-Report", offset), expected);
}

TEST_F(CupsPrinting, UnknownPrinterIsReportedAndTheFileKept) {
    const std::string path = folder_.File("ACCPLIST.RPT");
    WriteFile(path, "LINE\r\n");
    // An unknown queue is returned as a result, not raised, and no capture file appears for it.
    EXPECT_EQ(PrintReportRaw("No-Such-Printer", "", path), RawJobResult::UnknownPrinter);
    EXPECT_TRUE(FileExists(path));
    EXPECT_FALSE(FileExists(CaptureFile("No-Such-Printer")));
    // Nothing to send: a known printer is no failure, an unknown one still is.
    EXPECT_EQ(SendRawJob("No-Such-Printer", ""), RawJobResult::UnknownPrinter);
    EXPECT_EQ(SendRawJob("Corvane-Zeta", ""), RawJobResult::Printed);
}

TEST_F(CupsPrinting, RefusedJobIsPrinterErrorAndTheFileKept) {
    const std::string path = folder_.File("VOUCHER.RPT");
    WriteFile(path, "LINE\r\n");
    // A queue that refuses the job raises PrinterError. The file is kept and nothing is captured.
    EXPECT_EQ(RaisedError([&] { PrintReportRaw("Corvane-Rejecting", "", path); }), err::PrinterError);
    EXPECT_TRUE(FileExists(path));
    EXPECT_EQ(ArrivedSince("Corvane-Rejecting", 0), "");
}

TEST_F(CupsPrinting, UnreachableServerIsPrinterErrorWithoutHanging) {
    // Points CUPS at port 1 of the loopback address, so the printer list and the send both fail.
    cupsSetServer("127.0.0.1:1");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(PrinterNames().empty());
    EXPECT_EQ(RaisedError([] { SendRawJob("Corvane-Raw", "x"); }), err::PrinterError);
    // A hang guard: a server that does not take the connection is told at once, not waited for.
    EXPECT_LT(std::chrono::steady_clock::now() - start, corvane::testing::kHangGuard);
    // Passing nullptr puts CUPS back on its default server, so later tests reach the capture
    // server again.
    cupsSetServer(nullptr);
}

TEST_F(CupsPrinting, PageDocumentPrintsOnTheQueueAsPdf) {
    print_test::TestApplication();
    ASSERT_TRUE(SelectPrinterByName("Corvane-Page"));
    const size_t offset = CapturedSize("Corvane-Page");
    PagePrinter& printer = Printer();
    // Letter in landscape, which pdfinfo must report below as 792 x 612 points.
    printer.SetPaperSize(paper::Letter);
    printer.SetOrientation(PageOrientation::Landscape);
    // The first line goes out in the printer's own font; the bold Courier lines follow it.
    printer.PrintLine("");
    printer.SetFontName("Courier New");
    printer.SetFontSize(10);
    printer.SetFontBold(true);
    printer.PrintLine("PURCHASE VOUCHER 000123");
    printer.NewPage();
    printer.PrintLine("SECOND PAGE");
    printer.EndDoc();

    const std::string pdf = ArrivedSince("Corvane-Page", offset);
    ASSERT_EQ(pdf.substr(0, 5), "%PDF-");
    const std::string path = folder_.File("arrived.pdf");
    WriteFile(path, pdf);
    // With -fixed 6, each 6 points is one text column, so the three leading blanks are the
    // 18-point margin. The "\f" is pdftotext's separator before page 2.
    const std::string text = CommandOutput("pdftotext -layout -fixed 6 '" + path + "' -");
    EXPECT_NE(text.find("   PURCHASE VOUCHER 000123\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\f   SECOND PAGE\n"), std::string::npos) << text;
    EXPECT_NE(CommandOutput("pdfinfo '" + path + "'").find("792 x 612 pts"), std::string::npos);
}

// Answers the print dialog once it shows: picks `printer` in its printer list and confirms, or
// cancels when `printer` is empty.
void AnswerPrintDialogWhenShown(const QString& printer) {
    // ShowPrintDialog does not return until the dialog closes, so the answer must be armed
    // beforehand. A 20 ms timer owned by the application polls the top-level widgets for a visible
    // print dialog.
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [timer, printer] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QPrintDialog*>(widget);
            if (!dialog || !dialog->isVisible()) continue;
            // Stopping and deleting the timer at the first visible dialog means that dialog is
            // answered only once.
            timer->stop();
            timer->deleteLater();
            if (printer.isEmpty()) {
                dialog->reject();
                return;
            }
            // Every combo box in the dialog that lists the printer is set to it before the dialog
            // is accepted.
            for (QComboBox* combo : dialog->findChildren<QComboBox*>()) {
                int index = combo->findText(printer);
                if (index >= 0) combo->setCurrentIndex(index);
            }
            dialog->accept();
            return;
        }
    });
    timer->start(20);
}

TEST_F(CupsPrinting, PrintDialogSetsTheCurrentPrinter) {
    print_test::TestApplication();
    EXPECT_EQ(CurrentPrinter(), "Corvane-Raw");
    AnswerPrintDialogWhenShown(QString());
    // Cancelling returns false and leaves the current printer unchanged. Accepting with
    // Corvane-Zeta chosen makes that queue current.
    EXPECT_FALSE(ShowPrintDialog());
    EXPECT_EQ(CurrentPrinter(), "Corvane-Raw");
    AnswerPrintDialogWhenShown(QStringLiteral("Corvane-Zeta"));
    EXPECT_TRUE(ShowPrintDialog());
    EXPECT_EQ(CurrentPrinter(), "Corvane-Zeta");
}

}  // namespace
}  // namespace corvane
