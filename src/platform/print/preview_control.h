#pragma once
// The preview of a report file: the file laid out as the page printer would print it (paper,
// orientation, one font), shown a page at a time, printable as a whole. This is the model; the
// Qt view is PreviewWidget, and the installed print services are told of every layout (the
// headless recorder keeps them).
#include <functional>
#include <memory>
#include <string>

#include "platform/print/page_document.h"

namespace corvane {

class PreviewControl {
public:
    // Settings for the next LoadFile. Paper codes as the page printer's (380 for another).
    void SetOrientation(PageOrientation orientation) { orientation_ = orientation; }
    PageOrientation Orientation() const { return orientation_; }
    void SetPaperSize(int paper_code);
    int PaperSize() const { return paper_; }
    void SetFont(const PageFont& font);
    const PageFont& Font() const { return font_; }

    // Lays the report file out (a page-break line starts a new page) and shows page 1. A
    // missing file is run-time error 53 and leaves the preview as it was.
    void LoadFile(const std::string& path);

    int PageCount() const { return static_cast<int>(document_.pages.size()); }
    // The page shown, from 1; 0 when there is nothing to show.
    int CurrentPage() const { return current_; }
    // Shows a page; a number outside 1..PageCount shows the nearest page.
    void SetCurrentPage(int page);
    void NextPage() { SetCurrentPage(current_ + 1); }
    void PreviousPage() { SetCurrentPage(current_ - 1); }

    // Prints the whole document on the current printer; raises 482 when that fails.
    void Print() const;
    // Ends the preview document: nothing is shown any more.
    void Clear();

    const PageDocument& Document() const { return document_; }
    const std::string& SourcePath() const { return source_; }

    // Called after every change of what is shown (the view repaints).
    void SetOnChanged(std::function<void()> on_changed) { on_changed_ = std::move(on_changed); }
    // Expires when this preview is destroyed: a view whose window is torn down after the
    // program (and so after this model) must not reach into it any more.
    std::weak_ptr<const int> Lifetime() const { return alive_; }

private:
    void Changed() const;
    PageOrientation orientation_ = PageOrientation::Portrait;
    int paper_ = paper::Letter;
    PageFont font_;
    PageDocument document_;
    std::string source_;
    int current_ = 0;
    std::function<void()> on_changed_;
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

}  // namespace corvane
