/*
 * Turns the sorted tickets into report text, one List call a ticket and then Finish. List keeps a
 * line count: at 0 it starts a page with CheckHead, and past lines_per_page it ends the page with
 * a form feed. With vendor totals on, a change of vendor ID closes the previous group through
 * TotalCont and prints the new vendor's name line. AddTicketTotals sums each ticket into the group
 * array, TotalCont folds each group into the grand array, and GrandTotals prints that array at the
 * end. Vendor and commodity names come through the shared ReportRecords buffer.
 */
#include "tickreport/ticket_listing.h"

#include "common/text/formatters.h"
#include "common/text/report_heading.h"
#include "common/text/text_helpers.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/date_text.h"
#include "platform/runtime/print_lines.h"
#include "tickreport/report_records.h"

namespace corvane {

using namespace total_slot;

void AddTicketTotals(ReportTotals& t, const TicketRecord& ticket, int32_t unit_weight) {
    t[Gross] += ticket.GrossWeight / 100.0;
    t[Tare] += ticket.TareWeight / 100.0;
    t[Net] += ticket.NetWeight / 100.0;
    t[Moisture] += ticket.MoistureLevel / 100.0;
    t[PayWeight] += ticket.ShrunkWeightPay / 100.0;
    t[InventoryWeight] += ticket.ShrunkWeightInv / 100.0;
    // Units are pay weight over unit weight: a pay weight of 150000 with a unit weight of 600000
    // adds 150000 × 100 / 600000 = 25.0, and a unit weight of 0 or less adds nothing.
    if (unit_weight > 0) t[Units] += ticket.ShrunkWeightPay * 100.0 / unit_weight;
    t[Cost] += ticket.CommodityCost / 100.0;
    t[Freight] += ticket.FreightCost / 100.0;
    t[Paid] += ticket.AmountPaid / 100.0;
    t[ShipperPaid] += ticket.ShipperPaid / 100.0;
}

TicketListing::TicketListing(PrintLines& out, ReportRecords& records, ListingSettings settings)
    : out_(out), records_(records), s_(std::move(settings)), standard_(s_.layout == ReportLayout::Standard) {
    const LayoutHeadings& h = HeadingsOf(s_.layout);
    heading1_ = h.line1;
    heading2_ = h.line2;
    width_ = static_cast<int16_t>(heading1_.size());
    // Page per vendor is kept only with vendor totals, whatever the settings say.
    if (!s_.total_by_vendor) s_.page_per_vendor = false;
}

bool TicketListing::Filtered() const { return !TrimBoth(s_.commodity_filter).empty(); }

int32_t TicketListing::FilterUnitWeight() {
    return records_.ReadCommodity(TrimBoth(s_.commodity_filter)) ? records_.Commodity().UnitWeight : 0;
}

void TicketListing::FormFeed() { out_.Line("\f"); }

void TicketListing::CheckHead() {
    out_.EndLine().EndLine();
    ReportHeading heading;
    heading.title = s_.title;
    heading.heading1 = heading1_;
    heading.heading2 = heading2_;
    heading.text = s_.heading_text;
    heading.date = FormatDate(Today(), "mm-dd-yyyy");
    PrintReportHeading(out_, heading, width_, page_no_);
    ++page_no_;
    // The count restarts at 7 for the top of the page, so List's checks against lines_per_page
    // include the heading.
    line_counter_ = 7;
    if (s_.total_by_vendor && vendor_header_done_ && records_.ReadVendor(current_vendor_)) {
        out_.Line(current_vendor_ + "  " + records_.Vendor().VendorName + " cont'd");
    }
}

void TicketListing::TotalCont() {
    // The group goes into the grand totals before the net check, so a group whose net is under 1
    // still counts at the end even though its lines are not printed.
    for (size_t i = 1; i < grand_.size(); ++i) grand_[i] += group_[i];
    if (group_[Net] >= 1) {
        const ReportTotals& g = group_;
        // Line 1: weights and the commodity balance.
        out_.Tab(standard_ ? 45 : 65).Print(Column(g[Net], "###########0", 12));
        if (!standard_) {
            // The moisture average divides by the tickets AddTicket counted with a moisture above
            // 0, not by all of the group's tickets.
            out_.Tab(79).Print(Column(g[Moisture] / NonZero(moisture_count_), "####0.#0", 7));
            out_.Tab(101).Print(Column(g[PayWeight], "########0", 9));
        }
        out_.Tab(standard_ ? 62 : 114).Print(Column(g[InventoryWeight], "###########0", 12));
        if (!standard_) {
            out_.Tab(150).Print(Column(g[Freight], "#######0.#0", 10));
            out_.Tab(174).Print(Column(g[ShipperPaid], "#######0.#0", 10));
        }
        out_.Tab(standard_ ? 102 : 186).Print(Column(g[Cost] - g[Paid], "######0.#0", 9)).Print(" C. BAL").EndLine();
        // Line 2: units, cost and the freight balance.
        if (!standard_) out_.Tab(49).Print(Column(g[Gross], "########0", 9));
        if (Filtered()) {
            // Pay weight in units: with a unit weight of 600000, per_unit is 60, so a pay weight
            // of 1500.00 prints 25.0.
            const double per_unit = NonZero(records_.Commodity().UnitWeight / 10000.0);
            out_.Tab(standard_ ? 56 : 116).Print(Column(g[PayWeight] / per_unit, "#######0.0", 9));
        }
        out_.Tab(standard_ ? 78 : 130).Print("  ").Print(Column(g[Cost], "#########0.#0", 12));
        if (!standard_) out_.Tab(150).Print(Column(g[Paid], "#######0.#0", 10));
        out_.Tab(standard_ ? 100 : 184).Print(Column(g[Freight] - g[ShipperPaid], "########0.#0", 11));
        out_.Print(" F. BAL").EndLine();
        // Line 3: the average cost of a unit of the filter's commodity; left out when the group
        // has no pay weight to divide by.
        if (Filtered()) {
            const int32_t unit_weight = FilterUnitWeight();
            // With a unit weight of 600000 (60), a cost of 300.00 and a pay weight of 1500.00,
            // this prints 60 × 300 / 1500 = 12.0.
            if (g[PayWeight] != 0) {
                out_.Tab(standard_ ? 69 : 125)
                    .Print(Column(unit_weight / 10000.0 * g[Cost] / g[PayWeight], "#######0.0###", 12))
                    .EndLine();
            }
        }
        // With a page per vendor the count goes to 0 so that the next List starts with a heading;
        // otherwise three lines are counted even when the third line was left out.
        if (s_.page_per_vendor) {
            FormFeed();
            line_counter_ = 0;
        } else {
            line_counter_ += 3;
        }
    }
    // Every group starts from nothing, printed or not, so that a group too small to print
    // does not leak into the next vendor's totals.
    group_.fill(0);
    moisture_count_ = 0;
}

void TicketListing::AddTicket(const TicketRecord& ticket, int32_t unit_weight) {
    if (ticket.MoistureLevel / 100.0 > 0) moisture_count_ += 1;
    AddTicketTotals(group_, ticket, unit_weight);
}

void TicketListing::List(const TicketRecord& ticket, int32_t unit_weight) {
    if (line_counter_ == 0) CheckHead();
    // Vendor IDs are compared trimmed. On the first ticket the group being closed is empty, so
    // TotalCont prints nothing and only resets.
    if (s_.total_by_vendor && TrimBoth(ticket.VendorId) != TrimBoth(current_vendor_)) {
        current_vendor_ = TrimBoth(ticket.VendorId);
        TotalCont();
        vendor_header_done_ = false;
    }
    if (s_.total_by_vendor && !vendor_header_done_) {
        // A vendor header never starts past a full page: a count beyond lines_per_page breaks the
        // page first, and a count of 0 gets a fresh heading.
        if (line_counter_ > s_.lines_per_page) {
            FormFeed();
            line_counter_ = 0;
        }
        if (line_counter_ == 0) {
            CheckHead();
            line_counter_ = 7;
        }
        if (records_.ReadVendor(current_vendor_)) {
            out_.Line(current_vendor_ + "  " + records_.Vendor().VendorName);
            ++line_counter_;
        }
        vendor_header_done_ = true;
    }
    while (line_counter_ == 0) {
        CheckHead();
        line_counter_ = 7;
    }
    out_.Line(TicketLine(s_.layout, ticket, unit_weight));
    AddTicket(ticket, unit_weight);
    ++line_counter_;
    // With lines_per_page at 54, the ticket that brings the count to 55 ends the page, and the
    // next List starts a new one.
    if (line_counter_ > s_.lines_per_page) {
        line_counter_ = 0;
        FormFeed();
    }
}

// Only a vendor change closes a group inside List, so the last group is closed here. Checkoff
// stops after that and gets no grand totals.
void TicketListing::Finish() {
    TotalCont();
    if (s_.layout == ReportLayout::Checkoff) return;
    if (line_counter_ == 0) CheckHead();
    GrandTotals();
}

void TicketListing::GrandTotals() {
    const ReportTotals& g = grand_;
    const bool f = !standard_;
    out_.Tab(f ? 65 : 45).Print(Column(g[Net], "###########0", 12));
    if (f) out_.Tab(101).Print(Column(g[PayWeight], "########0", 9));
    out_.Tab(f ? 116 : 64).Print(Column(g[InventoryWeight], "#########0", 10));
    // Only the grand totals print the units slot summed by AddTicketTotals.
    out_.Tab(f ? 106 : 57).Print(Column(g[Units], "#####0.0", 8));
    if (f) {
        out_.Tab(150).Print(Column(g[Freight], "#######0.#0", 10));
        out_.Tab(174).Print(Column(g[ShipperPaid], "#######0.#0", 10));
    }
    out_.Tab(f ? 186 : 102).Print(Column(g[Cost] - g[Paid], "######0.#0", 9));
    out_.Print(" C. BAL").EndLine();
    if (f) out_.Tab(49).Print(Column(g[Gross], "########0", 9));
    if (Filtered()) {
        const double per_unit = NonZero(records_.Commodity().UnitWeight / 10000.0);
        out_.Tab(f ? 114 : 55).Print(Column(g[PayWeight] / per_unit, "########0.0", 10));
    }
    out_.Tab(f ? 130 : 78).Print("  ").Print(Column(g[Cost], "#########0.#0", 12));
    if (f) out_.Tab(148).Print(Column(g[Paid], "#########0.#0", 12));
    out_.Tab(f ? 184 : 100).Print(Column(g[Freight] - g[ShipperPaid], "########0.#0", 11));
    out_.Print(" F. BAL").EndLine();
    // The value of one unit, left out when there is no pay weight to divide by.
    if (Filtered() && g[Cost] > 0 && g[PayWeight] != 0) {
        const int32_t unit_weight = FilterUnitWeight();
        out_.Tab(f ? 125 : 69).Print(Column(unit_weight / 10000.0 * g[Cost] / g[PayWeight], "#########0.#0", 12));
        out_.EndLine();
    }
}

}  // namespace corvane
