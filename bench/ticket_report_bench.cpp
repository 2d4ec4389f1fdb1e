// The ticket report over a full ticket index: 14,000 tickets of a year for 300 vendors, 200
// contracts and 4 commodities, all of them selected, sorted by vendor and listed in the
// Standard layout with vendor totals (the report's text, before it goes to a printer).
#include <benchmark/benchmark.h>

#include "common/commodity/current_records.h"
#include "common/text/day_numbers.h"
#include "common/text/text_helpers.h"
#include "platform/files/record_file.h"
#include "platform/print/printer_codes.h"
#include "support/temp_folder.h"
#include "platform/files/started_folder.h"
#include "support/yard_builder.h"
#include "tickreport/report_records.h"
#include "tickreport/report_run.h"

namespace corvane {
namespace {

constexpr int kVendors = 300;
constexpr int kContracts = 200;
// Each id is four characters ("WHT " keeps its space) because tickets pad their commodity id to
// four.
const char* const kCommodities[] = {"CORN", "MILO", "WHT ", "OATS"};

// Builds the yard once per process: the static lambda runs on the first call only, and every later
// benchmark gets the same folder.
const std::string& FullReportYard() {
    static TempFolder dir;
    static const bool built = [] {
        YardBuilder yard(dir.path());
        yard.StandardSettings();
        for (const char* id : kCommodities) {
            CommodityRecord c = MakeCommodity(id, std::string(id) + " GRAIN");
            c.UnitWeight = 560000;
            yard.AddCommodity(c);
        }
        for (int v = 1; v <= kVendors; ++v) yard.AddVendor(MakeVendor("V" + std::to_string(v), "VENDOR NUMBER " + std::to_string(v)));
        for (int k = 1; k <= kContracts; ++k) {
            // Contract k takes vendor "V"+k; with k at most 200 and 300 vendors on file, every
            // contract's vendor exists.
            ContractRecord c = MakeContract("K" + std::to_string(k), kCommodities[k % 4], "V" + std::to_string(k));
            c.OwnerId = PadRight(std::to_string(k % 9), 4);
            yard.AddContract(c);
        }
        const int32_t first_day = JulianDay("01-01-11");
        for (int s = 1; s <= kTicketSlots; ++s) {
            TicketRecord t = MakeTicket(std::to_string(100000 + s));
            // Ticket s goes to contract 1 + s % 200, and its commodity is taken with the same k %
            // 4 as that contract's, so a ticket and its contract agree; for example s = 1 gives K2
            // and MILO.
            const int k = 1 + s % kContracts;
            // s % 365 runs 0 to 364, so the dates fill 2011 from 01-01-11 to 12-31-11, inside the
            // request's range.
            t.TicketDate = first_day + s % 365;
            t.ContractId = PadRight("K" + std::to_string(k), 9);
            t.CommodityId = PadRight(kCommodities[k % 4], 4);
            // Vendor 1 + s % 300 spreads the tickets over every vendor; for example s = 98 gives
            // V99.
            t.VendorId = PadRight("V" + std::to_string(1 + s % kVendors), 8);
            t.ShipperId = PadRight("", 8);
            t.GrossWeight = 5000000 + s;
            t.TareWeight = 1800000;
            // Net and both shrunk weights are derived from gross, so they stay consistent for
            // every ticket.
            t.NetWeight = t.GrossWeight - t.TareWeight;
            t.ShrunkWeightPay = t.NetWeight - 50000;
            t.ShrunkWeightInv = t.NetWeight - 40000;
            t.CostPerUnit = 32500;
            t.CommodityCost = 190000 + s;
            t.NetToSupplier = t.CommodityCost;
            yard.PutTicketAt(s, t);
        }
        return true;
    }();
    (void)built;
    return dir.path();
}

void BM_TicketReportOverFullIndex(benchmark::State& state) {
    const std::string& folder = FullReportYard();
    // The folder held as the program holds the folder it started in: every file of it is reached
    // through that descriptor.
    static const auto held = std::getenv("CORVANE_BENCH_NO_STARTED_FOLDER") ? nullptr : HoldDataFolder(folder);
    // The commodity list and the report records are set up once, outside the timed loop, so each
    // iteration times only building the text.
    CurrentRecords cur;
    LoadCommodityList(folder, cur);
    TicketReportSession session;
    session.company_name = "HIGH PLAINS CATTLE FEEDERS";
    session.processing_date = "03-17-11";
    TicketReportRequest request;
    request.earliest = "01-01-11";
    request.latest = "12-31-11";
    request.unpaid_only = false;
    request.page_per_vendor = false;
    ReportRecords records(folder, cur);
    for (auto _ : state) {
        const std::string text = TicketReportText(request, session, records, 54);
        // V99 is padded to eight characters as vendor ids are; it has tickets, so a report that
        // selects all of them must list it.
        if (text.find("V99     ") == std::string::npos) state.SkipWithError("vendor missing");
        // Set again on every iteration, the counter keeps the last report's size.
        state.counters["bytes"] = static_cast<double>(text.size());
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_TicketReportOverFullIndex)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvane
