#pragma once
// The page printer object the programs print through: the current printer, paper, orientation
// and font, a line at a time, new page, end of document. Lines are laid out as a line printer
// does (see PageComposer); the document goes to the current printer at the end of the document.
#include <string>
#include <string_view>
#include <vector>

#include "platform/print/page_document.h"

namespace corvane {

class PagePrinter {
public:
    // The device the next document goes to: the current printer.
    std::string DeviceName() const;

    // Paper code 1 (Letter), 5 (Legal) or 39 (US fanfold); another code is run-time error 380.
    void SetPaperSize(int paper_code) { composer_.SetPaperSize(paper_code); }
    int PaperSize() const { return composer_.PaperSize(); }
    void SetOrientation(PageOrientation orientation) { composer_.SetOrientation(orientation); }
    PageOrientation Orientation() const { return composer_.Orientation(); }

    // "Courier New" and "Courier 10 cpi" (and any other name) are drawn with the fixed-pitch
    // face of the page layout; the name is kept as given.
    void SetFontName(const std::string& name);
    void SetFontSize(double size);  // a size not above 0 is run-time error 380
    void SetFontBold(bool bold);
    void SetFontItalic(bool italic);
    const PageFont& Font() const { return composer_.Font(); }
    // Kept for the callers that set it; every position here is in points.
    void SetScaleMode(int mode) { scale_mode_ = mode; }
    int ScaleMode() const { return scale_mode_; }

    void PrintLine(std::string_view text) { composer_.PrintLine(text); }
    // Report lines: a page-break line starts a new page, any other is printed unchanged.
    void PrintReportLines(const std::vector<std::string>& lines) { ComposeReportLines(composer_, lines); }
    void NewPage() { composer_.NewPage(); }
    // Sends the document to the current printer and starts afresh with the printer's own font
    // (paper and orientation stay). Nothing printed: nothing is sent. Raises 482 when the
    // document does not print.
    void EndDoc();
    // Drops the document without printing it.
    void KillDoc();

private:
    PageComposer composer_;
    int scale_mode_ = 1;
};

// The program's page printer.
PagePrinter& Printer();

}  // namespace corvane
