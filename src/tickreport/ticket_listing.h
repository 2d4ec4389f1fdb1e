#pragma once
// The listing of the sorted tickets into the report text: page headings, vendor groups with
// their header lines and totals, page breaks, and the grand totals at the end.
//
//   TicketListing listing(out, records, settings);
//   for each sorted ticket: listing.List(ticket, unit_weight);
//   listing.Finish();            // last group, grand totals (not for Checkoff)
#include <array>
#include <cstdint>
#include <string>

#include "common/commodity/ticket_files.h"
#include "tickreport/report_lines.h"

namespace corvane {

class PrintLines;
class ReportRecords;

struct ListingSettings {
    ReportLayout layout = ReportLayout::Standard;
    bool total_by_vendor = true;
    bool page_per_vendor = true;  // only with total_by_vendor
    int lines_per_page = 54;
    std::string title;             // the report title with " FOR " and the processing date
    std::string heading_text;      // company name, "||" and the right heading text
    std::string commodity_filter;  // as typed: totals in units are printed when it is not blank
};

// Sums of a vendor group or of the report, by slot (1 to 24; slot 0 unused).
using ReportTotals = std::array<double, 25>;

namespace total_slot {
inline constexpr int Gross = 7, Tare = 8, Net = 9, Moisture = 10, PayWeight = 11, InventoryWeight = 12,
                     Units = 14, Cost = 16, Freight = 17, Paid = 20, ShipperPaid = 23;
}

class TicketListing {
public:
    TicketListing(PrintLines& out, ReportRecords& records, ListingSettings settings);

    // One sorted ticket; `unit_weight` is its commodity's weight per unit (0 when the ticket's
    // commodity is not on file).
    void List(const TicketRecord& ticket, int32_t unit_weight);
    // After the last ticket: the last vendor group and, but for Checkoff, the grand totals.
    void Finish();

    // Starts a page: two empty lines and the page heading.
    void CheckHead();
    // Closes the vendor group: its totals into the grand totals; when its net weight is 1 or
    // more, its totals lines and the page break or the three lines it counts. The group's sums
    // start again from 0.
    void TotalCont();

    int line_counter() const { return line_counter_; }
    int16_t page_no() const { return page_no_; }
    const ReportTotals& grand_totals() const { return grand_; }

private:
    void FormFeed();
    void AddTicket(const TicketRecord& ticket, int32_t unit_weight);
    void GrandTotals();
    bool Filtered() const;
    // The weight per unit of the filter's commodity, read again (0 when it is not on file).
    int32_t FilterUnitWeight();

    PrintLines& out_;
    ReportRecords& records_;
    ListingSettings s_;
    bool standard_;
    std::string heading1_, heading2_;
    int16_t width_;
    int line_counter_ = 0;
    int16_t page_no_ = 0;
    std::string current_vendor_;
    bool vendor_header_done_ = false;
    double moisture_count_ = 0;
    ReportTotals group_{};
    ReportTotals grand_{};
};

// The sums one ticket adds to a group.
void AddTicketTotals(ReportTotals& totals, const TicketRecord& ticket, int32_t unit_weight);

}  // namespace corvane
