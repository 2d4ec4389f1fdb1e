// The customer payments over makeyard's yards: the Ok that lists the open items of the billed
// owner with the most lots (every lot of the yard matched against the pattern, the owner's lots' billing records,
// chains and notes read), and the Save of a check spread one cent a row over all of them (every
// billing record, note and payment written through one unit of work, the Quicken export
// appended). The yard is written by the benchmark itself, or taken from CORVANE_BENCH_YARD.
#include <benchmark/benchmark.h>

#include <map>

#include "acctpayments_core/payment_save.h"
#include "bench_yard.h"
#include "common/records/record_io.h"
#include "lots/lot_files.h"
#include "masters/account_masters.h"
#include "platform/files/record_file.h"

namespace corvane {
namespace {

TrapAction Leave(const RuntimeError&) { return TrapAction::Leave; }

struct Payer {
    PaymentRun run;
    PaymentHeader header;
};

// The billed owner with the most lots.
Payer BusiestOwner(const std::string& folder) {
    Payer p;
    GuardedSteps step(Leave);
    LoadPaymentSettings(folder, p.run.settings, step);
    std::map<int16_t, int> lots;
    LayoutFile lot_data(folder, kLotDataFile, kOpenRead);
    for (int64_t n = 1; n <= lot_data.RecordCount(); ++n) {
        const int16_t owner = GetRecord<LotRecord>(lot_data, n).OwnerAccount;
        const int type = p.run.settings.AccountType(owner);
        if (type != 0 && type != kPartnershipAccountType) ++lots[owner];
    }
    int16_t busiest = 0;
    for (const auto& [owner, count] : lots) {
        if (busiest == 0 || count > lots[busiest]) busiest = owner;
    }
    p.header.date_paid = "12-31-2030";
    p.header.lot_pattern = "????????";
    p.header.payer_account = busiest;
    p.header.check_number = "1";
    p.header.print_register = false;
    return p;
}

void BM_PaymentOk(benchmark::State& state) {
    Payer p = BusiestOwner(DemoYardFolder(state.range(0) ? YardSize::Large : YardSize::Small, 7));
    size_t rows = 0;
    for (auto _ : state) {
        GuardedSteps step(Leave);
        PaymentSelection s = SelectPayment(p.run.settings, p.header, ++p.run.oks, step);
        rows = s.rows.size();
        benchmark::DoNotOptimize(s);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_PaymentOk)->ArgName("large")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PaymentSave(benchmark::State& state) {
    Payer p = BusiestOwner(DemoYardFolder(state.range(0) ? YardSize::Large : YardSize::Small, 7));
    size_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GuardedSteps step(Leave);
        p.header.check_amount = "0";
        PaymentSelection s = SelectPayment(p.run.settings, p.header, ++p.run.oks, step);
        for (PaymentRow& row : s.rows) row.to_pay = ".01";
        s.values.check_cents = static_cast<int32_t>(s.rows.size());
        TakeSelection(p.run, s);
        rows = s.rows.size();
        state.ResumeTiming();
        SaveOutcome out = SavePayment(p.run, s.rows, "");
        benchmark::DoNotOptimize(out);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_PaymentSave)->ArgName("large")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvane
