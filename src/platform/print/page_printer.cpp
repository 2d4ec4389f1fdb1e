#include "platform/print/page_printer.h"

#include "platform/print/print_services.h"
#include "platform/print/printer_list.h"

namespace corvane {

std::string PagePrinter::DeviceName() const { return CurrentPrinter(); }

void PagePrinter::SetFontName(const std::string& name) {
    ChangeFont([&](PageFont& font) { font.name = name; });
}
void PagePrinter::SetFontSize(double size) {
    ChangeFont([&](PageFont& font) { font.size = size; });
}
void PagePrinter::SetFontBold(bool bold) {
    ChangeFont([&](PageFont& font) { font.bold = bold; });
}
void PagePrinter::SetFontItalic(bool italic) {
    ChangeFont([&](PageFont& font) { font.italic = italic; });
}

void PagePrinter::ChangeFont(const std::function<void(PageFont&)>& change) {
    PageFont font = composer_.Font();
    change(font);
    composer_.SetFont(font);
}

void PagePrinter::EndDoc() {
    PageDocument document = composer_.Take();
    composer_.SetFont(PageFont{});
    if (document.pages.empty()) return;
    CurrentPrintServices().PrintPageDocument(DeviceName(), document);
}

void PagePrinter::KillDoc() {
    composer_.Take();
    composer_.SetFont(PageFont{});
}

PagePrinter& Printer() {
    static PagePrinter printer;
    return printer;
}

}  // namespace corvane
