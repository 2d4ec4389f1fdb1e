// The period close on a large demo yard (3,001 lots, 600 accounts, about 3,450 billing records
// and 155,000 chain records), each iteration on a fresh copy of the yard: the whole close of the
// "YES" road in each edition (billing pass, roll-forward, commodity roll, audit trail to a
// recording printer; the ledger edition posting to the journal, the Quicken edition writing
// TRANSACT.IIF and its drug adjustment in the older journal lines), the billing pass alone, and
// the older roll-forward alone (the roll-forward without billing).
//
// The yard is written once by the benchmark, or taken from CORVANE_BENCH_YARD (a folder that
// `makeyard FOLDER --size large` wrote); each iteration copies it first, outside the timing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "periodclose_core/billing/billing_pass.h"
#include "periodclose_core/close/close_run.h"
#include "platform/files/started_folder.h"
#include "platform/print/printer_list.h"
#include "platform/print/recording_print_services.h"
#include "platform/runtime/msgbox.h"
#include "support/demo_yard.h"
#include "support/temp_folder.h"

namespace corvane {
namespace {

const std::string& LargeYard() {
    static const std::string folder = [] {
        if (const char* given = std::getenv("CORVANE_BENCH_YARD"); given && *given) {
            std::string path = given;
            return path.back() == '/' ? path : path + "/";
        }
        static TempFolder dir;
        WriteDemoYard(dir.path(), 5, YardSize::Large);
        return dir.path();
    }();
    return folder;
}

TrapAction Stop(const RuntimeError&) { return TrapAction::Leave; }

void CopyYard(const std::string& to) {
    std::filesystem::remove_all(to);
    std::filesystem::copy(LargeYard(), to, std::filesystem::copy_options::recursive);
}

void Close(benchmark::State& state, CloseRoad road, bool quicken = false) {
    ScopedRecordingPrintServices printers;
    printers.SetPrinters({"Dot"});
    printers.SetDefaultPrinter("Dot");
    SelectPrinterByName("Dot");  // the Quicken edition prints on the program's current printer
    ScopedRecordingMessageBoxes boxes;
    TempFolder work;
    const std::string folder = work.path() + "yard/";
    const CloseEdition edition = quicken ? QuickenCloseEdition() : LedgerCloseEdition();
    CloseOptions options;
    options.new_start = "04-01-11";
    options.new_end = "04-30-11";
    options.laser = false;
    options.raw_printer = "Dot";
    int lots = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CopyYard(folder);
        // A yard runs one edition: the Quicken edition's general journal holds the older lines.
        if (quicken) UseOlderJournal(folder);
        // The yard held as the program holds the folder it started in.
        const auto held = HoldDataFolder(folder);
        state.ResumeTiming();
        const CloseOutcome outcome = RunPeriodClose(folder, edition, road, options, {}, Stop);
        if (outcome.end != CloseEnd::Completed) {
            state.SkipWithError(outcome.message.c_str());
            break;
        }
        lots = outcome.lots_rolled;
    }
    state.counters["lots"] = lots;
    state.counters["s_per_lot"] = benchmark::Counter(lots * state.iterations(), benchmark::Counter::kIsRate |
                                                                                       benchmark::Counter::kInvert);
}

void BM_WholeCloseYesRoad(benchmark::State& state) { Close(state, CloseRoad::Current); }
void BM_WholeCloseYesRoadQuicken(benchmark::State& state) { Close(state, CloseRoad::Current, true); }
void BM_OlderRollForward(benchmark::State& state) { Close(state, CloseRoad::Older); }

void BM_BillingPassAlone(benchmark::State& state) {
    ScopedRecordingMessageBoxes boxes;
    TempFolder work;
    const std::string folder = work.path() + "yard/";
    for (auto _ : state) {
        state.PauseTiming();
        CopyYard(folder);
        state.ResumeTiming();
        billing::RunBillingPass(folder, billing::LedgerEdition(), {}, [] {});
    }
}

BENCHMARK(BM_WholeCloseYesRoad)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WholeCloseYesRoadQuicken)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BillingPassAlone)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OlderRollForward)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace corvane
