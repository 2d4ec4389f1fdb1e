// The roll-forward of every lot of the makeyard demo yard, at the small and the large size: each lot's
// record, its main and partner billing records, every charge chain walked once, rolled and
// written back, the billing history appended; with the ledger interface off (the roll alone,
// amounts:0), on with the ledger edition (every billing record's "A/R" entry posted to the
// journal, amounts:1) and on with the Quicken edition (every billing record's transactions
// appended to TRANSACT.IIF, amounts:2). The yard is written once per size and restored before
// every iteration.
//
// Reported per lot and per chain record, so that two sizes show whether the cost grows with
// the chain records alone. System calls per lot: run one benchmark under `strace -c -f` and
// divide by the lots rolled (bench/README.md has the figures).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

#include "common/records/record_io.h"
#include "lots/lot_files.h"
#include "periodclose_core/roll/iif_journal_amounts.h"
#include "periodclose_core/roll/ledger_batch_amounts.h"
#include "periodclose_core/roll/lot_roll.h"
#include "platform/runtime/runtime_error.h"
#include "support/demo_yard.h"
#include "support/temp_folder.h"

namespace corvane {
namespace {

struct BenchYard {
    TempFolder pristine;  // the yard as written
    TempFolder work;      // the copy each iteration rolls
    std::string folder;
    bool restore = true;
    int chain_records = 0;
};

// The yard of one size, written once and copied afresh before each iteration (outside the
// timing), so that every iteration closes a period with real amounts; or, for a count of system
// calls that leaves out the writing and the copying, the folder that CORVANE_BENCH_YARD names
// (written by `makeyard FOLDER --size large`), rolled once in place by the large-size runs.
BenchYard& Yard(YardSize size) {
    static std::map<YardSize, BenchYard> yards;
    auto [at, fresh] = yards.try_emplace(size);
    if (fresh) {
        BenchYard& yard = at->second;
        const char* given = std::getenv("CORVANE_BENCH_YARD");
        if (size == YardSize::Large && given && *given) {
            yard.folder = given;
            if (yard.folder.back() != '/') yard.folder += '/';
            yard.restore = false;
        } else {
            yard.folder = yard.work.path();
            yard.chain_records = WriteDemoYard(yard.pristine.path(), 5, size).chain_records;
        }
    }
    return at->second;
}

void Restore(const BenchYard& yard) {
    if (!yard.restore) return;
    std::filesystem::copy(yard.pristine.path(), yard.work.path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

TrapAction Stop(const RuntimeError& e) { throw e; }

void BM_RollEveryLot(benchmark::State& state) {
    const auto size = state.range(0) == 0 ? YardSize::Small : YardSize::Large;
    const int destination = static_cast<int>(state.range(1));
    const bool interface_on = destination != 0;
    const RollEdition& edition = destination == 2 ? kQuickenEdition : kLedgerEdition;
    BenchYard& bench = Yard(size);
    const std::string& folder = bench.folder;
    Restore(bench);
    std::vector<ListedLot> lots;
    {
        LayoutFile list(folder, kLotListFile, kOpenRead);
        LayoutFile data(folder, kLotDataFile, kOpenRead);
        lots = ReadLotList(list, data.RecordCount());
    }
    for (auto _ : state) {
        state.PauseTiming();
        Restore(bench);
        if (bench.restore) std::filesystem::remove(folder + "TRANSACT.IIF");
        state.ResumeTiming();
        std::unique_ptr<PeriodAmounts> amounts;
        if (destination == 2)
            amounts = std::make_unique<IifJournalAmounts>(folder, edition, LoadFixedAccounts(folder, edition),
                                                          JournalLines::Older, "03-17-11", "YARD");
        else
            amounts = std::make_unique<LedgerBatchAmounts>(folder, edition, LoadFixedAccounts(folder, edition),
                                                           JournalLines::Current);
        LotRoller roller(folder, edition, {"03-31-11", interface_on}, *amounts);
        GuardedSteps step(Stop);
        for (const ListedLot& lot : lots) roller.RollLot(lot.number, step);
        roller.Close();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["lots"] = static_cast<double>(lots.size());
    state.counters["chain_records"] = bench.chain_records;
    // Seconds per lot and per chain record (the rate counters inverted).
    const auto rate = benchmark::Counter::kIsRate | benchmark::Counter::kInvert;
    state.counters["per_lot"] = benchmark::Counter(n * static_cast<double>(lots.size()), rate);
    if (bench.chain_records > 0)
        state.counters["per_chain_record"] = benchmark::Counter(n * bench.chain_records, rate);
}
BENCHMARK(BM_RollEveryLot)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->ArgNames({"large", "amounts"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace corvane
