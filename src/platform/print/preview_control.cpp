/*
 * Lays a report file out on a fresh PageComposer set up from the preview's own settings, then
 * keeps the result and a current page counted from 1. The on-changed callback runs after each
 * change to what is shown. Settings take effect only at the next LoadFile; a loaded document keeps
 * its layout.
 */
#include "platform/print/preview_control.h"

#include <algorithm>

#include "platform/print/print_services.h"
#include "platform/print/printer_list.h"
#include "platform/print/report_job.h"

namespace corvane {

void PreviewControl::SetPaperSize(int paper_code) {
    RequireKnownPaper(paper_code);
    paper_ = paper_code;
}

void PreviewControl::SetFont(const PageFont& font) {
    RequireFontSize(font.size);
    font_ = font;
}

void PreviewControl::LoadFile(const std::string& path) {
    // The file is read before any state changes, so an error from reading leaves the old document,
    // source and page in place.
    const std::string report = ReadReportFile(path);
    PageComposer composer;
    composer.SetPaperSize(paper_);
    composer.SetOrientation(orientation_);
    composer.SetFont(font_);
    ComposeReportLines(composer, SplitReportLines(report));
    document_ = composer.Take();
    source_ = path;
    // An empty document shows page 0.
    current_ = document_.pages.empty() ? 0 : 1;
    CurrentPrintServices().PreviewLoaded(*this);
    Changed();
}

void PreviewControl::SetCurrentPage(int page) {
    const int count = PageCount();
    // Example: with 3 pages, 0 becomes 1 and 7 becomes 3; with no pages, any number becomes 0.
    // When the result is unchanged there is no callback, so NextPage on the last page does not
    // repaint.
    const int shown = count == 0 ? 0 : std::clamp(page, 1, count);
    if (shown == current_) return;
    current_ = shown;
    Changed();
}

void PreviewControl::Print() const {
    if (document_.pages.empty()) return;
    CurrentPrintServices().PrintPageDocument(CurrentPrinter(), document_);
}

void PreviewControl::Clear() {
    document_ = {};
    source_.clear();
    current_ = 0;
    Changed();
}

void PreviewControl::Changed() const {
    if (on_changed_) on_changed_();
}

}  // namespace corvane
