#pragma once
// Where a finished ticket report goes: raw to a dot-matrix printer (its pitch string first),
// drawn on a page printer, or shown in the preview; and the page length each choice gives.
#include <string>

#include "platform/print/page_document.h"

namespace corvane {

enum class PrinterType { Laser, DotMatrix };
enum class ReportDestination { Screen, Printer };

struct ReportPrintSettings {
    PrinterType printer_type = PrinterType::Laser;
    ReportDestination destination = ReportDestination::Screen;
    bool landscape = true;
    bool bold = true;
    int font_size = 8;
    int paper_code = paper::Letter;  // 1 Letter, 5 Legal, 39 the 14 7/8 x 11 fanfold
};

// Lines of tickets and vendor headers a page holds.
int LinesPerPage(const ReportPrintSettings& settings);

// The paper a page printer or the laser preview takes: the fanfold becomes Legal.
int LaserPaper(int paper_code);

// What the preview is to show: the report file with these settings.
struct PreviewRequest {
    std::string report_path;
    PageOrientation orientation = PageOrientation::Portrait;
    int paper_code = paper::Letter;
    bool bold = false;
    int font_size = 8;
};

}  // namespace corvane
