#pragma once
// A page document as a line printer lays it out: pages of text lines, each line in a fixed-pitch
// font at a given size, stacked from the top of the printable area. The page printer, the
// preview and the headless recorders all share this one layout, so what a test sees is where
// the printer puts it.
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// Paper sizes by their printer codes.
namespace paper {
inline constexpr int Letter = 1;     // 8 1/2 x 11 in
inline constexpr int Legal = 5;      // 8 1/2 x 14 in
inline constexpr int FanfoldUS = 39; // US standard fanfold, 14 7/8 x 11 in
}  // namespace paper

// The printer's orientation codes.
enum class PageOrientation { Portrait = 1, Landscape = 2 };

struct PageFont {
    std::string name = "Courier New";
    double size = 10;  // points
    bool bold = false;
    bool italic = false;
    bool operator==(const PageFont&) const = default;
};

struct PageLine {
    std::string text;  // bytes as the report holds them (Windows-1252)
    PageFont font;
    double top = 0;    // points below the top of the printable area
};

struct Page {
    int paper = paper::Letter;
    PageOrientation orientation = PageOrientation::Portrait;
    std::vector<PageLine> lines;
};

struct PageDocument {
    std::vector<Page> pages;
};

// Inches of a paper in portrait orientation; false for a code this layer does not know.
bool PaperInches(int paper_code, double& width, double& height);

// Raise run-time error 380 (invalid property value) for a paper code not known here, and for
// a font size not above 0.
void RequireKnownPaper(int paper_code);
void RequireFontSize(double font_size);

// Page size in points as the page lies (landscape swaps width and height).
double PageWidthPoints(int paper_code, PageOrientation orientation);
double PageHeightPoints(int paper_code, PageOrientation orientation);

// The margin every side keeps, in points (the printable area starts here).
inline constexpr double kPageMarginPoints = 18;  // 1/4 in

// Height of a line of the fixed-pitch face at a size (ascent plus descent, no extra leading),
// and its ascent.
double LineHeightPoints(double font_size);
double AscentPoints(double font_size);

// Height of the printable area of a page.
double PrintableHeightPoints(int paper_code, PageOrientation orientation);

// Lays lines out the way the printer object does. Paper and orientation apply to the page that
// starts next (or to the open page while nothing is printed on it); the font applies to the
// next line. A line that does not fit below the last one starts a new page by itself.
class PageComposer {
public:
    // Raises run-time error 380 (invalid property value) for a paper code it does not know.
    void SetPaperSize(int paper_code);
    int PaperSize() const { return paper_; }
    void SetOrientation(PageOrientation orientation);
    PageOrientation Orientation() const { return orientation_; }
    // Raises 380 for a size that is not above 0.
    void SetFont(const PageFont& font);
    const PageFont& Font() const { return font_; }

    void PrintLine(std::string_view text);
    // Ends the page; when no page is open (nothing printed since the last new page), the
    // document gets a blank page. A new page right before the end adds no blank page.
    void NewPage();

    bool Started() const { return !doc_.pages.empty(); }
    // The document so far; the composer starts a new one (settings are kept).
    PageDocument Take();

private:
    void OpenPage();
    PageDocument doc_;
    bool page_open_ = false;
    double y_ = 0;
    int paper_ = paper::Letter;
    PageOrientation orientation_ = PageOrientation::Portrait;
    PageFont font_;
};

// A report line that, trimmed of blanks at both ends, is the form feed alone: the page break.
bool IsPageBreakLine(std::string_view line);

// Lays report lines out on a composer: a page-break line starts a new page, any other line is
// printed unchanged.
void ComposeReportLines(PageComposer& composer, const std::vector<std::string>& lines);

}  // namespace corvane
