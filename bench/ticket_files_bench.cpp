// Ticket look-ups on a full yard: finding a ticket's slot in an index of 14,000 tickets, and
// reading every ticket with one open each while TICKET.DAT is held for the walk, as the ticket
// report's selection does.
#include <benchmark/benchmark.h>

#include "common/commodity/current_records.h"
#include "platform/files/record_file.h"
#include "support/temp_folder.h"
#include "support/yard_builder.h"

namespace corvane {
namespace {

// One folder for the whole run, with every ticket slot taken.
const std::string& FullTicketYard() {
    static TempFolder dir;
    static const bool built = [] {
        YardBuilder yard(dir.path());
        yard.PrepareIndexes();
        for (int s = 1; s <= kTicketSlots; ++s) {
            TicketRecord t = MakeTicket(std::to_string(100000 + s));
            t.CommodityCost = s;
            yard.PutTicketAt(s, t);
        }
        return true;
    }();
    (void)built;
    return dir.path();
}

void BM_FindTicketSlotInFullIndex(benchmark::State& state) {
    const std::string& folder = FullTicketYard();
    for (auto _ : state) {
        int slot = 0, mode = 0;
        std::string number = std::to_string(100000 + kTicketSlots), key;
        FindTicketSlot(folder, slot, number, mode, 0, key);
        if (slot != kTicketSlots) state.SkipWithError("last ticket not found");
        benchmark::DoNotOptimize(slot);
    }
}
BENCHMARK(BM_FindTicketSlotInFullIndex)->Unit(benchmark::kMillisecond);

void BM_ReadAllTicketsOneOpenEach(benchmark::State& state) {
    const std::string& folder = FullTicketYard();
    CurrentRecords cur;
    RecordFile held(folder + "TICKET.DAT", TicketRecord::kLength, Access::ReadWrite, Share::LockReadWrite);
    for (auto _ : state) {
        int64_t total = 0;
        for (cur.TicketSlot = 1; cur.TicketSlot <= kTicketSlots; ++cur.TicketSlot) {
            GetTicket(folder, cur);
            total += cur.CurTicket.CommodityCost;
        }
        if (total != int64_t{kTicketSlots} * (kTicketSlots + 1) / 2) state.SkipWithError("wrong tickets read");
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_ReadAllTicketsOneOpenEach)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvane
