// Page documents drawn through QPrinter into a PDF, read back with poppler's tools: page sizes
// and orientations, text where the layout put it, in Liberation Mono.
#include <gtest/gtest.h>

#include <QPrinter>
#include <QFontInfo>

#include "platform/print/page_document.h"
#include "platform/print/page_render.h"
#include "print_test_support.h"

namespace corvane {
namespace {

using print_test::CommandOutput;
using print_test::ScratchFolder;

// Splits at every LF and keeps the piece after the last one. "a\n" gives "a" and "", and empty
// text gives one empty line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// pdfinfo's report with runs of blanks made one.
std::string PdfInfo(const std::string& pdf) {
    std::string squeezed;
    // Runs of blanks are squeezed so that pdfinfo's padded page-size lines match a single-spaced
    // search string.
    for (char c : CommandOutput("pdfinfo -f 1 -l 3 '" + pdf + "'")) {
        if (!(c == ' ' && !squeezed.empty() && squeezed.back() == ' ')) squeezed += c;
    }
    return squeezed;
}

bool WritePdf(const PageDocument& doc, const std::string& path) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    return RenderDocument(printer, doc);
}

TEST(PdfRender, FixedPitchFaceIsLiberationMono) {
    print_test::TestApplication();
    // A Courier-named font must come back as the real fixed-pitch family, with bold kept.
    QFontInfo info(QtFontFor({"Courier 10 cpi", 10, true, false}));
    EXPECT_EQ(info.family().toStdString(), kFixedPitchFamily);
    EXPECT_TRUE(info.fixedPitch());
    EXPECT_TRUE(info.bold());
}

// Landscape then portrait, a form feed between them, and a portrait page that overflows.
TEST(PdfRender, TwoPageDocumentWithAnOverflowingPage) {
    print_test::TestApplication();
    ScratchFolder folder;
    PageComposer composer;
    composer.SetOrientation(PageOrientation::Landscape);
    composer.PrintLine("");
    composer.SetFont({"Courier New", 10, true, false});
    composer.PrintLine("LOT 1234     FORWARD BALANCED FOR PERIOD 01-01-24 through 01-31-24");
    composer.PrintLine(std::string(20, ' ') + "COLUMN 21");
    composer.PrintLine("Caf\xe9 \x80 5");  // Windows-1252: e acute, euro sign
    composer.SetOrientation(PageOrientation::Portrait);
    composer.NewPage();
    composer.SetFont({"Courier New", 10, false, false});
    for (int i = 1; i <= 70; ++i) composer.PrintLine("ROW " + std::to_string(i));
    const PageDocument doc = composer.Take();
    // The landscape page, then 66 portrait rows, then the last 4 rows on a third page.
    ASSERT_EQ(doc.pages.size(), 3u);

    const std::string pdf = folder.File("doc.pdf");
    ASSERT_TRUE(WritePdf(doc, pdf));

    const std::string info = PdfInfo(pdf);
    EXPECT_NE(info.find("Pages: 3"), std::string::npos) << info;
    EXPECT_NE(info.find("Page 1 size: 792 x 612 pts"), std::string::npos) << info;
    EXPECT_NE(info.find("Page 2 size: 612 x 792 pts"), std::string::npos) << info;
    EXPECT_NE(info.find("Page 3 size: 612 x 792 pts"), std::string::npos) << info;

    // At 10 points a character is 6 points wide: -fixed 6 keeps the report's columns, after
    // the three columns of the quarter-inch margin.
    const std::string margin = "   ";
    auto page_text = [&](int page) {
        return CommandOutput("pdftotext -layout -fixed 6 -f " + std::to_string(page) + " -l " +
                             std::to_string(page) + " '" + pdf + "' -");
    };
    // Whole lines are compared, so the margin and the 20 leading blanks must land in exactly the
    // right columns.
    const std::vector<std::string> first = Lines(page_text(1));
    auto has_line = [](const std::vector<std::string>& lines, const std::string& wanted) {
        for (const std::string& line : lines) {
            if (line == wanted) return true;
        }
        return false;
    };
    EXPECT_TRUE(has_line(first, margin + "LOT 1234     FORWARD BALANCED FOR PERIOD 01-01-24 through 01-31-24"))
        << page_text(1);
    EXPECT_TRUE(has_line(first, margin + std::string(20, ' ') + "COLUMN 21")) << page_text(1);
    // pdftotext writes UTF-8, so the two Windows-1252 characters come back as their UTF-8 bytes.
    EXPECT_TRUE(has_line(first, margin + "Caf\xc3\xa9 \xe2\x82\xac 5")) << page_text(1);

    const std::string second = page_text(2);
    EXPECT_NE(second.find("ROW 1\n"), std::string::npos);
    EXPECT_NE(second.find("ROW 66\n"), std::string::npos);
    // ROW 66 is the last row that fits a portrait Letter page at 10 points, so ROW 67 begins page
    // 3.
    EXPECT_EQ(second.find("ROW 67"), std::string::npos);
    const std::string third = page_text(3);
    EXPECT_NE(third.find("ROW 67\n"), std::string::npos);
    EXPECT_NE(third.find("ROW 70\n"), std::string::npos);

    const std::string fonts = CommandOutput("pdffonts '" + pdf + "'");
    EXPECT_NE(fonts.find("LiberationMono-Bold"), std::string::npos) << fonts;
    // Both faces must be embedded. The trailing blank keeps "LiberationMono-Bold" from satisfying
    // the regular-face check.
    EXPECT_NE(fonts.find("LiberationMono "), std::string::npos) << fonts;
}

TEST(PdfRender, PaperSizes) {
    print_test::TestApplication();
    ScratchFolder folder;
    PageComposer composer;
    composer.SetPaperSize(paper::Legal);
    composer.PrintLine("legal");
    composer.SetPaperSize(paper::FanfoldUS);
    composer.NewPage();
    composer.PrintLine("fanfold");
    composer.SetOrientation(PageOrientation::Landscape);
    composer.NewPage();
    composer.PrintLine("fanfold landscape");
    const std::string pdf = folder.File("paper.pdf");
    ASSERT_TRUE(WritePdf(composer.Take(), pdf));
    const std::string info = PdfInfo(pdf);
    // Paper and orientation set before NewPage apply to the new page. pdfinfo reports upright
    // fanfold as 1071 x 792 and the landscape fanfold page as 792 x 1071.
    EXPECT_NE(info.find("Page 1 size: 612 x 1008 pts"), std::string::npos) << info;
    EXPECT_NE(info.find("Page 2 size: 1071 x 792 pts"), std::string::npos) << info;
    EXPECT_NE(info.find("Page 3 size: 792 x 1071 pts"), std::string::npos) << info;
}

}  // namespace
}  // namespace corvane
