/*
 * Turns report lines into pages of positioned text lines, and supplies the point geometry that the
 * renderer and the preview read. Paper sizes come from PaperInches, and line heights from the
 * face's ascent and descent units. PageComposer keeps the running top `y_` of the open page and
 * opens a new page when a line would pass the printable height. NewPage only closes the page, so
 * the next PrintLine opens a page with the paper and orientation set by then. Take hands over the
 * document and resets the layout state but not the settings.
 */
#include "platform/print/page_document.h"

#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace {

// The face every page line is drawn in has the metrics of Courier New (2048 units an em:
// ascent 1705, descent 615, advance 1229), which Liberation Mono shares.
constexpr double kUnitsPerEm = 2048;
constexpr double kAscentUnits = 1705;
constexpr double kDescentUnits = 615;

constexpr int kInvalidPropertyValue = 380;

// Leaves room for rounding in the sums of line heights.
constexpr double kFitTolerance = 1e-6;

}  // namespace

bool PaperInches(int paper_code, double& width, double& height) {
    switch (paper_code) {
        case paper::Letter: width = 8.5; height = 11; return true;
        case paper::Legal: width = 8.5; height = 14; return true;
        case paper::FanfoldUS: width = 14.875; height = 11; return true;
        default: return false;
    }
}

// An unknown paper code leaves w and h at 0, so the result is 0.
double PageWidthPoints(int paper_code, PageOrientation orientation) {
    double w = 0, h = 0;
    PaperInches(paper_code, w, h);
    return 72 * (orientation == PageOrientation::Landscape ? h : w);
}

double PageHeightPoints(int paper_code, PageOrientation orientation) {
    double w = 0, h = 0;
    PaperInches(paper_code, w, h);
    return 72 * (orientation == PageOrientation::Landscape ? w : h);
}

// Example: at 10 pt a line is 10 × (1705 + 615) / 2048 ≈ 11.33 points.
double LineHeightPoints(double font_size) {
    return font_size * (kAscentUnits + kDescentUnits) / kUnitsPerEm;
}
double AscentPoints(double font_size) { return font_size * kAscentUnits / kUnitsPerEm; }

// Example: Letter portrait is 11 × 72 = 792 points, less 2 × 18, which gives 756. At 10 pt, 66
// lines (≈ 747.7 points) fit and the 67th (≈ 759.0) breaks the page.
double PrintableHeightPoints(int paper_code, PageOrientation orientation) {
    return PageHeightPoints(paper_code, orientation) - 2 * kPageMarginPoints;
}

void RequireKnownPaper(int paper_code) {
    double w = 0, h = 0;
    if (!PaperInches(paper_code, w, h)) throw RuntimeError(kInvalidPropertyValue, "Invalid property value");
}

void RequireFontSize(double font_size) {
    if (!(font_size > 0)) throw RuntimeError(kInvalidPropertyValue, "Invalid property value");
}

void PageComposer::SetPaperSize(int paper_code) {
    RequireKnownPaper(paper_code);
    paper_ = paper_code;
}

void PageComposer::SetOrientation(PageOrientation orientation) {
    // The enum class can still hold other values cast from an int code, so both named values are
    // checked.
    if (orientation != PageOrientation::Portrait && orientation != PageOrientation::Landscape) {
        throw RuntimeError(kInvalidPropertyValue, "Invalid property value");
    }
    orientation_ = orientation;
}

void PageComposer::SetFont(const PageFont& font) {
    RequireFontSize(font.size);
    font_ = font;
}

// The page copies paper and orientation when it opens, so later setting changes reach only later
// pages.
void PageComposer::OpenPage() {
    Page page;
    page.paper = paper_;
    page.orientation = orientation_;
    doc_.pages.push_back(std::move(page));
    page_open_ = true;
    y_ = 0;
}

void PageComposer::PrintLine(std::string_view text) {
    const double height = LineHeightPoints(font_.size);
    // With no page open, the line opens one. On an open page, an overflow break happens only when
    // the page already has a line, so a line taller than the page lands alone on a page instead of
    // opening blank pages.
    if (!page_open_) {
        OpenPage();
    } else if (!doc_.pages.back().lines.empty() &&
               y_ + height > PrintableHeightPoints(doc_.pages.back().paper, doc_.pages.back().orientation) +
                                 kFitTolerance) {
        OpenPage();
    }
    // The line is stored at the current top before `y_` advances; the font is copied, so later
    // SetFont calls leave it unchanged.
    doc_.pages.back().lines.push_back({std::string(text), font_, y_});
    y_ += height;
}

// Two NewPage calls in a row give a blank page: the first closes the page, the second opens one
// and closes it at once.
void PageComposer::NewPage() {
    if (!page_open_) OpenPage();
    page_open_ = false;
}

PageDocument PageComposer::Take() {
    PageDocument doc = std::move(doc_);
    doc_ = {};
    page_open_ = false;
    y_ = 0;
    return doc;
}

// Example: "  \f " is a break. "", "   " and "\f\f" are not, because the first and last non-blank
// characters must be the same single form feed.
bool IsPageBreakLine(std::string_view line) {
    size_t b = line.find_first_not_of(' ');
    if (b == std::string_view::npos) return false;
    size_t e = line.find_last_not_of(' ');
    return e == b && line[b] == '\f';
}

void ComposeReportLines(PageComposer& composer, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        if (IsPageBreakLine(line)) {
            composer.NewPage();
        } else {
            composer.PrintLine(line);
        }
    }
}

}  // namespace corvane
