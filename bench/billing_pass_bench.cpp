// The period billing pass of each edition over a demo yard of each size (makeyard's small and large yards): every
// account and lot selected, each lot billed to its owner or partners, statements, feed use,
// invoice numbers and the yard summary; the hand-over does nothing. The first run numbers the
// invoices; later runs keep them, as a second run in the same period does.
//
// The yard is written by the benchmark itself, or taken from CORVANE_BENCH_YARD (a folder that
// `makeyard FOLDER --size large` wrote), so that a run under strace counts only the pass.
#include <benchmark/benchmark.h>

#include "bench_yard.h"
#include "periodclose_core/billing/billing_pass.h"

namespace corvane {
namespace {

void BM_BillingPass(benchmark::State& state) {
    const std::string& folder = DemoYardFolder(state.range(0) ? YardSize::Large : YardSize::Small, 7);
    const billing::BillingEdition edition = state.range(1) ? billing::QuickenEdition() : billing::LedgerEdition();
    billing::BillingOutcome outcome;
    for (auto _ : state) {
        outcome = billing::RunBillingPass(folder, edition, {}, [] {});
        benchmark::DoNotOptimize(outcome);
    }
    state.counters["lots"] = outcome.counts.lots;
    state.counters["billed"] = outcome.counts.billed;
    state.counters["per_lot"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * outcome.counts.lots,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BillingPass)
    ->ArgNames({"large", "quicken"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvane
