/*
 * Puts the printer object's property setters over a PageComposer. Each font setter copies the
 * current font, changes one field and writes it back through SetFont, so every change passes the
 * size check. EndDoc and KillDoc both take the document away and reset the font to PageFont's
 * defaults. Only EndDoc passes a non-empty document to the print services for the current printer.
 */
#include "platform/print/page_printer.h"

#include "platform/print/print_services.h"
#include "platform/print/printer_list.h"

namespace corvane {

std::string PagePrinter::DeviceName() const { return CurrentPrinter(); }

void PagePrinter::SetFontName(const std::string& name) {
    PageFont font = composer_.Font();
    font.name = name;
    composer_.SetFont(font);
}

void PagePrinter::SetFontSize(double size) {
    PageFont font = composer_.Font();
    font.size = size;
    composer_.SetFont(font);
}

void PagePrinter::SetFontBold(bool bold) {
    PageFont font = composer_.Font();
    font.bold = bold;
    composer_.SetFont(font);
}

void PagePrinter::SetFontItalic(bool italic) {
    PageFont font = composer_.Font();
    font.italic = italic;
    composer_.SetFont(font);
}

void PagePrinter::EndDoc() {
    PageDocument document = composer_.Take();
    // The font is reset before the empty check, so ending a document with nothing printed still
    // restores the default font.
    composer_.SetFont(PageFont{});
    if (document.pages.empty()) return;
    CurrentPrintServices().PrintPageDocument(DeviceName(), document);
}

void PagePrinter::KillDoc() {
    composer_.Take();
    composer_.SetFont(PageFont{});
}

// A function-local static: one printer per process, built on first use.
PagePrinter& Printer() {
    static PagePrinter printer;
    return printer;
}

}  // namespace corvane
