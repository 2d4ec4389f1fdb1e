// The line-printer layout shared by the page printer and the preview.
#include <gtest/gtest.h>

#include "platform/print/page_document.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace {

// The line count of each page, in order, so a document's shape can be compared as one vector.
std::vector<size_t> LinesPerPage(const PageDocument& doc) {
    std::vector<size_t> counts;
    for (const Page& page : doc.pages) counts.push_back(page.lines.size());
    return counts;
}

struct FillCase {
    int paper;
    PageOrientation orientation;
    double font_size;
    size_t lines_that_fit;
};

// How many lines fit a page, from the paper less a quarter inch each side and the height of
// Courier New's lines (1.1328 em): a page one line fuller starts a second page with that line.
TEST(PageLayout, LinesThatFitEachPaperOrientationAndSize) {
    // Worked example: Letter portrait is 792 - 36 = 756 points tall, and a 10-point line is 11.328
    // points, so 756 / 11.328 = 66.7 gives 66 lines. Landscape gives 576 / 11.328 = 50. At 8
    // points, 756 / 9.0624 = 83. Fanfold fits 66 lines upright and 91 on its side (1035 / 11.328).
    const FillCase cases[] = {
        {paper::Letter, PageOrientation::Portrait, 10, 66},
        {paper::Letter, PageOrientation::Landscape, 10, 50},
        {paper::Legal, PageOrientation::Portrait, 10, 85},
        {paper::Legal, PageOrientation::Landscape, 10, 50},
        {paper::FanfoldUS, PageOrientation::Portrait, 10, 66},
        {paper::FanfoldUS, PageOrientation::Landscape, 10, 91},
        {paper::Letter, PageOrientation::Portrait, 6, 111},
        {paper::Letter, PageOrientation::Landscape, 12, 42},
        {paper::Letter, PageOrientation::Portrait, 8, 83},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "paper " << c.paper << " orientation "
                                        << static_cast<int>(c.orientation) << " size " << c.font_size);
        PageComposer composer;
        composer.SetPaperSize(c.paper);
        composer.SetOrientation(c.orientation);
        composer.SetFont({"Courier New", c.font_size, false, false});
        // Prints one line more than fits, so that line starts the second page.
        for (size_t i = 0; i <= c.lines_that_fit; ++i) composer.PrintLine("line " + std::to_string(i));
        PageDocument doc = composer.Take();
        EXPECT_EQ(LinesPerPage(doc), (std::vector<size_t>{c.lines_that_fit, 1}));
        EXPECT_EQ(doc.pages[1].lines[0].text, "line " + std::to_string(c.lines_that_fit));
        EXPECT_EQ(doc.pages[1].lines[0].top, 0);
    }
}

TEST(PageLayout, LinesStackByTheHeightOfTheirOwnFont) {
    PageComposer composer;
    // The first line is 11.328 points tall (10 x 1.1328), and each 8-point line after it adds
    // 9.0625. The tops depend on the heights of the lines above, each in its own font.
    composer.PrintLine("");  // the printer's own font, Courier New 10
    composer.SetFont({"Courier New", 8, true, false});
    composer.PrintLine("A");
    composer.PrintLine("B");
    PageDocument doc = composer.Take();
    ASSERT_EQ(doc.pages.size(), 1u);
    const auto& lines = doc.pages[0].lines;
    EXPECT_DOUBLE_EQ(lines[0].top, 0);
    EXPECT_NEAR(lines[1].top, 11.328, 0.001);
    EXPECT_NEAR(lines[2].top, 11.328 + 9.0625, 0.001);
    EXPECT_EQ(lines[0].font, PageFont{});
    EXPECT_TRUE(lines[2].font.bold);
    EXPECT_EQ(lines[2].font.size, 8);
}

TEST(PageLayout, PaperAndOrientationTakeEffectOnTheNextPage) {
    PageComposer composer;
    composer.SetOrientation(PageOrientation::Landscape);
    composer.PrintLine("first");
    composer.SetOrientation(PageOrientation::Portrait);  // the page under way stays landscape
    composer.SetPaperSize(paper::Legal);
    composer.PrintLine("still first");
    composer.NewPage();
    composer.PrintLine("second");
    PageDocument doc = composer.Take();
    ASSERT_EQ(doc.pages.size(), 2u);
    EXPECT_EQ(doc.pages[0].orientation, PageOrientation::Landscape);
    // The first page keeps Letter, the paper in effect when it started.
    EXPECT_EQ(doc.pages[0].paper, paper::Letter);
    EXPECT_EQ(doc.pages[0].lines.size(), 2u);
    EXPECT_EQ(doc.pages[1].orientation, PageOrientation::Portrait);
    EXPECT_EQ(doc.pages[1].paper, paper::Legal);
}

struct BreakCase {
    const char* script;  // L a line, N a new page
    std::vector<size_t> lines_per_page;
};

TEST(PageLayout, NewPages) {
    const BreakCase cases[] = {
        {"LNL", {1, 1}},
        {"LN", {1}},       // a new page right before the end adds no blank page
        {"LNN", {1, 0}},   // two in a row leave a blank page between
        {"LNNL", {1, 0, 1}},
        {"NL", {0, 1}},    // a document that starts with a new page starts with a blank one
        {"", {}},
    };
    // A new page ends the page under way and keeps it even if empty. A page that is never ended
    // and has no lines is dropped, which gives "LN" one page and "" none.
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.script);
        PageComposer composer;
        for (const char* p = c.script; *p; ++p) {
            if (*p == 'L') composer.PrintLine("x");
            else composer.NewPage();
        }
        EXPECT_EQ(LinesPerPage(composer.Take()), c.lines_per_page);
    }
}

TEST(PageLayout, TakeStartsAFreshDocumentKeepingTheSettings) {
    PageComposer composer;
    composer.SetOrientation(PageOrientation::Landscape);
    composer.PrintLine("one");
    // Take returns the document and leaves the composer unstarted. The landscape setting carries
    // over, and the next document's first line is again at the top.
    composer.Take();
    EXPECT_FALSE(composer.Started());
    composer.PrintLine("two");
    PageDocument doc = composer.Take();
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(doc.pages[0].orientation, PageOrientation::Landscape);
    EXPECT_EQ(doc.pages[0].lines[0].top, 0);
}

TEST(PageLayout, UnknownPaperAndBadFontSizeAreInvalidPropertyValues) {
    PageComposer composer;
    // Each of these paper codes raises error 380, and the paper stays Letter.
    for (int code : {0, 2, 9, 40}) {
        try {
            composer.SetPaperSize(code);
            ADD_FAILURE() << "paper " << code << " accepted";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), 380);
        }
    }
    EXPECT_EQ(composer.PaperSize(), paper::Letter);
    for (double size : {0.0, -4.0}) {
        try {
            composer.SetFont({"Courier New", size, false, false});
            ADD_FAILURE() << "size " << size << " accepted";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), 380);
        }
    }
    // The refused sizes leave the font at its 10 points.
    EXPECT_EQ(composer.Font().size, 10);
}

TEST(ReportLines, SplitAsALineInputReadsThem) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},              // a last line without its end
        {"a\rb\r", {"a", "b"}},              // CR alone ends a line
        {"a\nb\r\n", {"a\nb"}},              // LF alone does not
        {"\r\n\r\n", {"", ""}},
        {"\f\r\nx\r\n", {"\f", "x"}},
        {std::string("n\0l\r\n", 5), {std::string("n\0l", 3)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        EXPECT_EQ(SplitReportLines(c.bytes), c.lines);
    }
}

TEST(ReportLines, PageBreakIsAFormFeedAloneBetweenBlanks) {
    // A line is a page break only when trimming spaces from both ends leaves a single form feed.
    EXPECT_TRUE(IsPageBreakLine("\f"));
    EXPECT_TRUE(IsPageBreakLine("   \f  "));
    EXPECT_FALSE(IsPageBreakLine(""));
    EXPECT_FALSE(IsPageBreakLine("   "));
    EXPECT_FALSE(IsPageBreakLine("\f\f"));
    EXPECT_FALSE(IsPageBreakLine("\t\f"));  // only blanks are trimmed
    EXPECT_FALSE(IsPageBreakLine("x\f"));
}

TEST(ReportLines, ComposedPageBreaksAndOverflow) {
    PageComposer composer;
    std::vector<std::string> lines = {"head", "\f"};
    for (int i = 0; i < 70; ++i) lines.push_back("row " + std::to_string(i));
    lines.push_back(" \f ");
    ComposeReportLines(composer, lines);
    // The head fills page one, and its "\f" line ends that page. The 70 rows then take 66 lines of
    // a portrait Letter page and overflow 4 onto a third. The closing " \f " ends that third page
    // without adding an empty one.
    EXPECT_EQ(LinesPerPage(composer.Take()), (std::vector<size_t>{1, 66, 4}));
}

}  // namespace
}  // namespace corvane
