// The report preview: the file laid out in pages, paged back and forth, printed, recorded, and
// drawn by its Qt view.
#include <gtest/gtest.h>

#include <QImage>

#include "platform/print/preview_control.h"
#include "platform/print/preview_widget.h"
#include "platform/print/printer_list.h"
#include "platform/print/recording_print_services.h"
#include "platform/runtime/runtime_error.h"
#include "print_test_support.h"

namespace corvane {
namespace {

using print_test::ScratchFolder;
using print_test::WriteFile;

class PreviewTest : public ::testing::Test {
protected:
    // The report is one line, a form-feed line, then 60 tickets. It is previewed in landscape, in
    // bold 10-point Courier, with two recorded printers and Laser 4 as the default.
    void SetUp() override {
        services_.SetPrinters({"Laser 4", "Okidata"});
        services_.SetDefaultPrinter("Laser 4");
        report_ = folder_.File("ACCTLIST.RPT");
        std::string text = "PAGE ONE\r\n\f\r\n";
        for (int i = 1; i <= 60; ++i) text += "TICKET " + std::to_string(i) + "\r\n";
        WriteFile(report_, text);
        preview_.SetOrientation(PageOrientation::Landscape);
        preview_.SetFont({"COURIER NEW", 10, true, false});
    }
    ScopedRecordingPrintServices services_;
    ScratchFolder folder_;
    std::string report_;
    PreviewControl preview_;
};

TEST_F(PreviewTest, LaysTheFileOutInPagesAndShowsPageOne) {
    preview_.LoadFile(report_);
    // Landscape Letter holds 50 lines at 10 points: the 60 tickets take two pages.
    ASSERT_EQ(preview_.PageCount(), 3);
    EXPECT_EQ(preview_.CurrentPage(), 1);
    const PageDocument& doc = preview_.Document();
    // The form-feed line only breaks the page, so page one holds just "PAGE ONE".
    EXPECT_EQ(doc.pages[0].lines.size(), 1u);
    EXPECT_EQ(doc.pages[1].lines.size(), 50u);
    EXPECT_EQ(doc.pages[2].lines.back().text, "TICKET 60");
    EXPECT_EQ(doc.pages[1].orientation, PageOrientation::Landscape);
    EXPECT_TRUE(doc.pages[1].lines[0].font.bold);
    // Loading records one preview, carrying the file's path and the laid-out document.
    ASSERT_EQ(services_.previews().size(), 1u);
    EXPECT_EQ(services_.previews()[0].source, report_);
    EXPECT_EQ(services_.previews()[0].document.pages.size(), 3u);
    EXPECT_TRUE(print_test::FileExists(report_));  // the preview keeps the file
}

TEST_F(PreviewTest, PagingStaysWithinTheDocument) {
    preview_.LoadFile(report_);
    // Paging clamps to the document: before page 1 stays on 1, past page 3 stays on 3, and page 0
    // is taken as 1.
    preview_.PreviousPage();
    EXPECT_EQ(preview_.CurrentPage(), 1);
    preview_.NextPage();
    preview_.NextPage();
    preview_.NextPage();
    EXPECT_EQ(preview_.CurrentPage(), 3);
    preview_.SetCurrentPage(0);
    EXPECT_EQ(preview_.CurrentPage(), 1);
    // Loading again shows page 1.
    preview_.SetCurrentPage(2);
    preview_.LoadFile(report_);
    EXPECT_EQ(preview_.CurrentPage(), 1);
}

TEST_F(PreviewTest, PrintSendsTheWholeDocumentToTheCurrentPrinter) {
    preview_.LoadFile(report_);
    // Print goes to the printer that is current when Print is called.
    SelectPrinterByName("Okidata");
    preview_.Print();
    ASSERT_EQ(services_.page_documents().size(), 1u);
    EXPECT_EQ(services_.page_documents()[0].printer, "Okidata");
    EXPECT_EQ(services_.page_documents()[0].document.pages.size(), 3u);
}

TEST_F(PreviewTest, MissingFileIsFileNotFoundAndLeavesThePreview) {
    preview_.LoadFile(report_);
    preview_.NextPage();
    try {
        preview_.LoadFile(folder_.File("GONE.RPT"));
        FAIL() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), err::FileNotFound);
    }
    // The failed load left the loaded document and the shown page as they were. Clear then empties
    // the preview to page 0, where paging does nothing.
    EXPECT_EQ(preview_.PageCount(), 3);
    EXPECT_EQ(preview_.CurrentPage(), 2);
    preview_.Clear();
    EXPECT_EQ(preview_.PageCount(), 0);
    EXPECT_EQ(preview_.CurrentPage(), 0);
    preview_.NextPage();
    EXPECT_EQ(preview_.CurrentPage(), 0);
}

// Dark pixels in a band of rows of the image: where text was drawn.
int DarkPixels(const QImage& image, int top, int bottom) {
    // A pixel counts as dark when its gray value is below 100. The band of rows is clamped to the
    // image.
    int dark = 0;
    for (int y = std::max(0, top); y < std::min(image.height(), bottom); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 100) ++dark;
        }
    }
    return dark;
}

TEST_F(PreviewTest, WidgetDrawsTheShownPageAndFollowsTheControl) {
    print_test::TestApplication();
    PreviewWidget widget(preview_);
    widget.resize(1200, 900);
    preview_.LoadFile(report_);
    QWidget* canvas = widget.widget();
    // Screen pixels per point: the logical DPI over 72, so the canvas is the page's size in points
    // scaled to the screen.
    const double dpp = canvas->logicalDpiY() / 72.0;
    // Landscape Letter at the screen's size.
    EXPECT_EQ(canvas->width(), qRound(792 * dpp));
    EXPECT_EQ(canvas->height(), qRound(612 * dpp));

    QImage first = canvas->grab().toImage();
    // 18 points is the quarter-inch margin and 11.33 the 10-point line height, so the first band
    // covers the first line's row.
    const int margin = qRound(18 * dpp), line = qRound(11.33 * dpp);
    EXPECT_GT(DarkPixels(first, margin, margin + line), 20);           // "PAGE ONE"
    EXPECT_EQ(DarkPixels(first, margin + line, margin + 10 * line), 0); // nothing below it

    preview_.NextPage();
    QImage second = canvas->grab().toImage();
    EXPECT_GT(DarkPixels(second, margin + line, margin + 10 * line), 100);  // ticket lines
    // The drawn second page is saved as an image in the build folder.
    second.save(QString::fromLatin1(CORVANE_BINARY_DIR "/preview-page2.png"));
}

}  // namespace
}  // namespace corvane
