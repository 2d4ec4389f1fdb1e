#pragma once
// The three layouts of the ticket report: their titles and column headings, and the line of
// one ticket. A line is the text between line ends, exactly as wide as its layout.
#include <cstdint>
#include <string>

#include "common/commodity/ticket_files.h"

namespace corvane {

enum class ReportLayout { Standard, Financial, Checkoff };

struct LayoutHeadings {
    const char* title;  // before " FOR " and the processing date
    const char* line1;
    const char* line2;
};

const LayoutHeadings& HeadingsOf(ReportLayout layout);

// A stored Julian day number as the report prints it: "mm-dd-yy", "00-00-00" for none.
std::string ReportDate(int32_t julian);

// A number through a mask, right-justified in `width` (a longer text keeps its rightmost
// characters).
std::string Column(double value, const char* mask, int width);

// Units of a ticket: its pay weight over the weight of one unit of its commodity (the stored
// weight per unit, x 10000); 0 when that weight is below 1.
double TicketUnits(const TicketRecord& ticket, int32_t unit_weight);

// The line of one ticket in a layout; `unit_weight` is its commodity's weight per unit.
std::string TicketLine(ReportLayout layout, const TicketRecord& ticket, int32_t unit_weight);

}  // namespace corvane
