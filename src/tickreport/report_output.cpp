/*
 * Picks the number of lines a page holds from the printer type, orientation and font size, and
 * maps the fanfold paper code to Legal for page printers.
 */
#include "tickreport/report_output.h"

namespace corvane {

int LinesPerPage(const ReportPrintSettings& s) {
    const int size = s.font_size;
    if (s.printer_type == PrinterType::DotMatrix) {
        if (s.landscape) return 50;
        // Dot-matrix portrait: sizes 6 and 8 give 54 lines; any other size gives 50.
        return size == 6 || size == 8 ? 54 : 50;
    }
    switch (size) {
        case 6: return s.landscape ? 76 : 102;
        case 8: return s.landscape ? 54 : 74;
        case 10: return s.landscape ? 42 : 56;
        case 12: return s.landscape ? 34 : 46;
        // Laser font sizes other than 6, 8, 10 and 12 get these fallback lengths.
        default: return s.landscape ? 48 : 53;
    }
}

int LaserPaper(int paper_code) { return paper_code > paper::Legal ? paper::Legal : paper_code; }

}  // namespace corvane
