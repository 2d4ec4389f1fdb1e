// Record file costs: one record read the way the entry screens do it (open, get, close, with
// the share-mode check), the same while the program already holds the file (a report walk
// reading each ticket), and a scan of a full ticket file in one open.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/files/record_file.h"
#include "platform/files/temp_folder.h"

namespace corvane {
namespace {

constexpr int kTicketLength = 164;
constexpr int kTickets = 14000;

// A ticket file of 14,000 records in a fresh folder.
struct TicketFile {
    testing::TempFolder dir;
    std::string path = dir / "TICKET.DAT";
    TicketFile() {
        RecordFile f(path, kTicketLength, Access::Write, Share::LockReadWrite);
        for (int r = 1; r <= kTickets; ++r) f.Put(r, std::string(kTicketLength, static_cast<char>('A' + r % 26)));
    }
};

// held:1 is the same while the program already holds the file, as a report walk does.
void BM_OpenGetClose(benchmark::State& state) {
    TicketFile tickets;
    std::unique_ptr<RecordFile> walk;
    if (state.range(0)) walk = std::make_unique<RecordFile>(tickets.path, kTicketLength, Access::ReadWrite, Share::LockReadWrite);
    int64_t r = 0;
    for (auto _ : state) {
        RecordFile f(tickets.path, kTicketLength, Access::ReadWrite, Share::LockReadWrite);
        benchmark::DoNotOptimize(f.Get(1 + r++ % kTickets));
        f.Close();
    }
}
BENCHMARK(BM_OpenGetClose)->ArgName("held")->Arg(0)->Arg(1);

void BM_Scan14000InOneOpen(benchmark::State& state) {
    TicketFile tickets;
    for (auto _ : state) {
        RecordFile f(tickets.path, kTicketLength, Access::Read, Share::LockWrite);
        for (int64_t r = 1; r <= kTickets; ++r) benchmark::DoNotOptimize(f.Get(r));
    }
    state.SetItemsProcessed(state.iterations() * kTickets);
}
BENCHMARK(BM_Scan14000InOneOpen)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvane
