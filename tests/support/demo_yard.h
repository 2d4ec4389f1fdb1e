#pragma once
// A consistent demo yard written from a seed and a size: settings, commodities with real-looking
// dockage tables, contracts, vendors with check-off rates, shippers, and tickets from the first
// of the month before the current billing period up to the processing date. Every total that a
// ticket save keeps (contract deliveries, commodity inventory and receipts, vendor and shipper
// amounts, the daily and monthly commodity activity, the next ticket number) agrees with the
// tickets, and some older tickets are paid. The same seed and size give the same bytes.
#include <cstdint>
#include <string>

namespace corvane {

enum class YardSize { Small, Large };

struct DemoYardSummary {
    int commodities = 0;
    int contracts = 0;
    int vendors = 0;
    int shippers = 0;
    int tickets = 0;
    int accounts = 0;
    int lots = 0;
    int billing_records = 0;
    int chain_records = 0;
};

// The settings of every demo yard: the current billing period and processing date.
inline constexpr const char* kDemoProcessingDate = "03-17-11";
inline constexpr const char* kDemoPeriodStart = "03-01-11";
inline constexpr const char* kDemoPeriodEnd = "03-31-11";

// Writes the yard into folder (which should be empty).
DemoYardSummary WriteDemoYard(const std::string& folder, uint32_t seed, YardSize size);

// Gives the yard's general ledger the older journal lines (160 bytes, MBF numbers), as the
// Quicken edition's installations keep it: GENJRNL.DAT becomes a header counting no line.
void UseOlderJournal(const std::string& folder);

}  // namespace corvane
