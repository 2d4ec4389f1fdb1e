// Report files to printers, through the headless recorder: the raw job's bytes, the page
// printer's document, and what happens to the file when the printer is unknown or fails.
#include <gtest/gtest.h>

#include <functional>

#include "platform/files/write_faults.h"
#include "platform/print/page_printer.h"
#include "platform/print/printer_list.h"
#include "platform/print/recording_print_services.h"
#include "platform/print/report_job.h"
#include "platform/runtime/runtime_error.h"
#include "print_test_support.h"
#include "support/raised_error.h"

namespace corvane {
namespace {

using corvane::testing::RaisedError;
using print_test::FileExists;
using print_test::ScratchFolder;
using print_test::WriteFile;

TEST(RawReportBytes, ControlStringThenLinesWithCrLfAndFormFeedsAlone) {
    struct Case {
        std::string control;
        std::vector<std::string> lines;
        std::string bytes;
    };
    // Each line gets CR LF after it. A line that is only a form feed once its blanks are trimmed
    // goes out as a bare "\f". Tracing the third case: "\x0f", then "\f", then "X\r\n". NUL and
    // high bytes pass through unchanged.
    const Case cases[] = {
        {"\x1bM", {"A", "B", "\f"}, "\x1bM" "A\r\nB\r\n\f"},
        {"", {"\f"}, "\f"},                           // an empty audit trail: one form feed
        {"\x0f", {"  \f ", "X"}, "\x0f\fX\r\n"},      // blanks around the form feed go
        {"", {"X \f"}, "X \f\r\n"},                   // not a page-break line
        {"", {}, ""},
        {"", {""}, "\r\n"},
        {"", {std::string("L\0T\x80\xff", 5)}, std::string("L\0T\x80\xff\r\n", 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.lines));
        EXPECT_EQ(RawReportBytes(c.control, c.lines), c.bytes);
    }
}

// Two printers are set up, with "Laser 4" as the default. The report is written into a scratch
// folder that is removed after each test.
class ReportJobTest : public ::testing::Test {
protected:
    void SetUp() override {
        services_.SetPrinters({"Laser 4", "Okidata"});
        services_.SetDefaultPrinter("Laser 4");
        report_ = folder_.File("ACCTLIST.RPT");
        WriteFile(report_, "LINE 1\r\n\f\r\nLINE 2\r\n");
    }
    ScopedRecordingPrintServices services_;
    ScratchFolder folder_;
    std::string report_;
};

TEST_F(ReportJobTest, RawJobPrintsAsOneDocumentAndDeletesTheFile) {
    // The printer name is matched without regard to case. The job is recorded under the list's
    // spelling.
    ASSERT_EQ(PrintReportRaw("okidata", "\x1bP", report_), RawJobResult::Printed);
    ASSERT_EQ(services_.raw_jobs().size(), 1u);
    const RecordedRawJob& job = services_.raw_jobs()[0];
    EXPECT_EQ(job.printer, "Okidata");
    EXPECT_EQ(job.title, "AAAAAA");
    EXPECT_EQ(job.bytes, "\x1bPLINE 1\r\n\fLINE 2\r\n");
    EXPECT_FALSE(FileExists(report_));
}

TEST_F(ReportJobTest, UnknownPrinterSendsNothingAndKeepsTheFile) {
    EXPECT_EQ(PrintReportRaw("Epson", "\x1bP", report_), RawJobResult::UnknownPrinter);
    // An empty printer name also counts as unknown.
    EXPECT_EQ(PrintReportRaw("", "", report_), RawJobResult::UnknownPrinter);
    EXPECT_TRUE(services_.raw_jobs().empty());
    EXPECT_TRUE(FileExists(report_));
}

TEST_F(ReportJobTest, AFailureAfterTheOpenIsPrinterErrorAndKeepsTheFile) {
    // Each step after the open is failed in turn. Every failure must raise PrinterError, leave no
    // recorded job and keep the report for another try.
    for (RawStep step : {RawStep::StartDocument, RawStep::StartPage, RawStep::Write, RawStep::EndPage,
                         RawStep::EndDocument, RawStep::Close}) {
        SCOPED_TRACE(static_cast<int>(step));
        services_.FailRawJobAt(step);
        EXPECT_EQ(RaisedError([&] { PrintReportRaw("Okidata", "", report_); }), err::PrinterError);
        EXPECT_TRUE(services_.raw_jobs().empty());
        EXPECT_TRUE(FileExists(report_));
    }
    // A failed open also raises PrinterError. The fault is armed for that one open only, so the
    // next attempt prints and deletes the file.
    services_.FailNextOpen();  // the print system cannot be reached
    EXPECT_EQ(RaisedError([&] { PrintReportRaw("Okidata", "", report_); }), err::PrinterError);
    EXPECT_TRUE(FileExists(report_));
    // The clerk prints again once the printer is back.
    EXPECT_EQ(PrintReportRaw("Okidata", "", report_), RawJobResult::Printed);
    EXPECT_FALSE(FileExists(report_));
}

// The job went through but the file cannot be deleted after it: told apart from a failed print
// (the deletion's own error number), the report printed once, the file left in place.
TEST_F(ReportJobTest, AFileThatCannotBeDeletedAfterThePrintIsToldAsPrinted) {
    // This runs after each recorded print. It arms a write fault, so the report's deletion that
    // follows the print fails.
    services_.AfterEachPrint([] { ArmWriteFault(1, WriteFaultAction::Fail); });  // the deletion fails
    const std::function<void()> prints[] = {
        [&] { PrintReportRaw("Okidata", "", report_); },
        [&] {
            PagePrinter printer;
            PrintReportOnPage(printer, report_);
        },
    };
    // The same check runs over both paths, raw and page. Each must raise ReportFileLeft carrying
    // the deletion's number and the report's path, not PrinterError.
    for (const auto& print : prints) {
        int number = 0;
        std::string left;
        try {
            print();
        } catch (const ReportFileLeft& error) {
            number = error.number();
            left = error.path();
        }
        // The fault is disarmed each round, so the page print starts with only the fault its own
        // AfterEachPrint arms.
        DisarmWriteFault();
        EXPECT_EQ(number, 57);  // the deletion's Device I/O error
        EXPECT_EQ(left, report_);
        EXPECT_TRUE(FileExists(report_));
    }
    // Each path recorded its document exactly once, even though it ended in an error.
    EXPECT_EQ(services_.raw_jobs().size(), 1u);
    EXPECT_EQ(services_.page_documents().size(), 1u);
}

TEST_F(ReportJobTest, EmptyReportSendsNoJobButNeedsAKnownPrinter) {
    // For an empty report, an unknown printer still keeps the file. A known one reports Printed
    // and deletes the file, yet no raw job is recorded.
    WriteFile(report_, "");
    EXPECT_EQ(PrintReportRaw("Epson", "", report_), RawJobResult::UnknownPrinter);
    EXPECT_TRUE(FileExists(report_));
    EXPECT_EQ(PrintReportRaw("Okidata", "", report_), RawJobResult::Printed);
    EXPECT_FALSE(FileExists(report_));
    EXPECT_TRUE(services_.raw_jobs().empty());
}

TEST_F(ReportJobTest, MissingReportFileIsFileNotFound) {
    // A missing report raises FileNotFound before anything is sent to the printer.
    EXPECT_EQ(RaisedError([&] { PrintReportRaw("Okidata", "", folder_.File("NONE.RPT")); }),
              err::FileNotFound);
    EXPECT_TRUE(services_.raw_jobs().empty());
}

TEST_F(ReportJobTest, ReportFileNameIsMatchedWithoutRegardToCase) {
    // The lower-case name finds ACCTLIST.RPT on disk, and that file is the one deleted.
    EXPECT_EQ(PrintReportRaw("Okidata", "", folder_.File("acctlist.rpt")), RawJobResult::Printed);
    EXPECT_FALSE(FileExists(report_));
}

TEST_F(ReportJobTest, PagePrinterPrintsTheLinesOnTheCurrentPrinterAndDeletesTheFile) {
    PagePrinter printer;
    printer.SetOrientation(PageOrientation::Portrait);
    // This blank line is printed before any font is set, so it keeps PageFont{}. The settings that
    // follow apply only to later lines, which is why first[1] carries "Courier New", size 8, bold.
    printer.PrintLine("");  // the page starts in the printer's own font
    printer.SetFontName("Courier New");
    printer.SetFontSize(8);
    printer.SetFontBold(true);
    printer.SetFontItalic(false);
    printer.SetScaleMode(5);
    PrintReportOnPage(printer, report_);

    ASSERT_EQ(services_.page_documents().size(), 1u);
    const RecordedPageDocument& printed = services_.page_documents()[0];
    EXPECT_EQ(printed.printer, "Laser 4");
    // The report's form-feed line starts the second page.
    ASSERT_EQ(printed.document.pages.size(), 2u);
    const auto& first = printed.document.pages[0].lines;
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].font, PageFont{});
    EXPECT_EQ(first[1].text, "LINE 1");
    EXPECT_EQ(first[1].font, (PageFont{"Courier New", 8, true, false}));
    EXPECT_EQ(printed.document.pages[1].lines.at(0).text, "LINE 2");
    EXPECT_FALSE(FileExists(report_));

    // The next document starts in the printer's own font again; paper and orientation stay.
    printer.PrintLine("next");
    // EndDoc sends the line printed after the report as a second recorded document.
    printer.EndDoc();
    EXPECT_EQ(services_.page_documents().at(1).document.pages.at(0).lines.at(0).font, PageFont{});
}

TEST_F(ReportJobTest, PagePrinterFailureIsPrinterErrorAndKeepsTheFile) {
    PagePrinter printer;
    // Only the next document fails. It raises PrinterError, records nothing and keeps the file,
    // and its lines are discarded, so "again" goes out alone.
    services_.FailNextPageDocument();
    EXPECT_EQ(RaisedError([&] { PrintReportOnPage(printer, report_); }), err::PrinterError);
    EXPECT_TRUE(FileExists(report_));
    EXPECT_TRUE(services_.page_documents().empty());
    // The failed document is gone: the next one holds only its own lines.
    printer.PrintLine("again");
    printer.EndDoc();
    ASSERT_EQ(services_.page_documents().size(), 1u);
    EXPECT_EQ(services_.page_documents()[0].document.pages.at(0).lines.size(), 1u);
}

TEST_F(ReportJobTest, PagePrinterSendsNothingForAnEmptyDocument) {
    PagePrinter printer;
    // EndDoc with nothing printed sends nothing. KillDoc discards "dropped", so the final EndDoc
    // has nothing to send.
    printer.EndDoc();
    printer.PrintLine("dropped");
    printer.KillDoc();
    printer.EndDoc();
    EXPECT_TRUE(services_.page_documents().empty());
}

TEST_F(ReportJobTest, PagePrinterGoesToTheSelectedPrinter) {
    // Printer() follows the current printer, so selecting index 1 sends the document to "Okidata".
    SelectPrinterByIndex(1);
    Printer().PrintLine("x");
    Printer().EndDoc();
    ASSERT_EQ(services_.page_documents().size(), 1u);
    EXPECT_EQ(services_.page_documents()[0].printer, "Okidata");
    EXPECT_EQ(Printer().DeviceName(), "Okidata");
}

}  // namespace
}  // namespace corvane
