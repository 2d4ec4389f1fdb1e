// Walking every chain of every lot of a large yard (3,000 lots, about 3,450 billing records and
// 150,000 chain records): each lot's record, its partner chain, every charge chain of each
// billing record, its daily ration detail, its movements and its pen map. Two ways: each chain
// file opened for its walk with other writers denied and closed after it, as the roll-forward
// opens them; and every file opened once for the whole run.
//
// The yard is written by the benchmark itself, or taken from CORVANE_BENCH_YARD (a folder that
// `makeyard FOLDER --size large` wrote), so that a run under strace counts only the walks.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>

#include "common/records/record_io.h"
#include "lots/lot_files.h"
#include "support/demo_lots.h"
#include "support/temp_folder.h"

namespace corvane {
namespace {

constexpr int kWalkLimit = 300;

const std::string& LargeLotYard() {
    static const std::string folder = [] {
        if (const char* given = std::getenv("CORVANE_BENCH_YARD"); given && *given) {
            std::string path = given;
            return path.back() == '/' ? path : path + "/";
        }
        static TempFolder dir;
        YardBuilder yard(dir.path());
        WriteDemoLots(yard, 5, YardSize::Large, 12);
        return dir.path();
    }();
    return folder;
}

// The open file of a walk: a file held for the run, or one opened for this walk alone.
class ChainFiles {
public:
    ChainFiles(const std::string& folder, bool held) : folder_(folder), held_(held) {}

    template <class Walk>
    void With(const FileLayout& layout, Walk walk) {
        if (!held_) {
            LayoutFile file(folder_, layout, kOpenDenyWriters);
            walk(file);
            return;
        }
        std::unique_ptr<LayoutFile>& file = open_[layout.name];
        if (!file) file = std::make_unique<LayoutFile>(folder_, layout, kOpenDenyWriters);
        walk(*file);
    }

private:
    std::string folder_;
    bool held_;
    std::map<std::string, std::unique_ptr<LayoutFile>> open_;
};

struct Totals {
    int64_t lots = 0;
    int64_t records = 0;
    int64_t cents = 0;
};

template <class R, class Sum>
void WalkSum(ChainFiles& files, const FileLayout& layout, int32_t head, Totals& totals, Sum sum) {
    if (head <= 0) return;  // an empty chain opens nothing
    files.With(layout, [&](const RecordFile& file) {
        WalkRecords<R>(file, head, kWalkLimit, [&](int32_t, const R& r) {
            ++totals.records;
            totals.cents += sum(r);
            return false;
        });
    });
}

Totals WalkEveryLot(const std::string& folder, bool held) {
    Totals totals;
    ChainFiles files(folder, held);
    LayoutFile lot_list(folder, kLotListFile, kOpenDenyWriters);
    LayoutFile lot_info(folder, kLotInfoFile, kOpenDenyWriters);  // held for the run either way
    int64_t lot_count = 0;
    files.With(kLotDataFile, [&](const RecordFile& f) { lot_count = f.RecordCount(); });
    for (const ListedLot& listed : ReadLotList(lot_list, lot_count)) {
        ++totals.lots;
        LotRecord lot;
        files.With(kLotDataFile, [&](const RecordFile& f) { lot = GetRecord<LotRecord>(f, listed.number); });
        std::vector<int32_t> billing = {ValidMainInfoRecord(lot.MainInfoRecord, lot_info)};
        WalkRecords<LotInfoRecord>(lot_info, lot.PartialInfoHead, kWalkLimit, [&](int32_t n, const LotInfoRecord&) {
            billing.push_back(n);
            return false;
        });
        for (int32_t number : billing) {
            if (number == 0) continue;
            const LotInfoRecord info = GetRecord<LotInfoRecord>(lot_info, number);
            WalkSum<LotRationRecord>(files, kRationChainFile, info.RationHead, totals, [](auto& r) { return r.RationAmount[0]; });
            WalkSum<LotFeeRecord>(files, kFeeChainFile, info.FeeHead, totals, [](auto& r) { return r.FeeAmount[0]; });
            WalkSum<LotCreditRecord>(files, kCreditChainFile, info.CreditHead, totals, [](auto& r) { return r.CreditAmount[0]; });
            WalkSum<CattleNoteRecord>(files, kCattleNoteChainFile, info.CattleNoteHead, totals,
                                      [](auto& r) { return r.NoteSecond[0]; });
            WalkSum<LotCommodityRecord>(files, kCommodityChainFile, info.CommodityHead, totals,
                                        [](auto& r) { return r.CommodityAmount[0]; });
            WalkSum<LockedRationRecord>(files, kLockedRationChainFile, info.LockedRationHead, totals,
                                        [](auto&) { return 0; });
            WalkSum<DailyRationRecord>(files, kDailyRationChainFile, info.DailyRationHead, totals,
                                       [](auto& r) { return r.DailyQuantity; });
            bool any_special = false;
            for (int k = 1; k <= kSpecialRationSlots; ++k) any_special |= info.SpecialRationHeads[static_cast<size_t>(k)] > 0;
            if (any_special) {  // one open for the fifteen special-ration chains
                files.With(kSpecialRationChainFile, [&](const RecordFile& file) {
                    for (int k = 1; k <= kSpecialRationSlots; ++k) {
                        WalkRecords<LotRationRecord>(file, info.SpecialRationHeads[static_cast<size_t>(k)], kWalkLimit,
                                                     [&](int32_t, const LotRationRecord& r) {
                                                         ++totals.records;
                                                         totals.cents += r.RationAmount[0];
                                                         return false;
                                                     });
                    }
                });
            }
        }
        WalkSum<MovementRecord>(files, kMovementFile, lot.MovementHead, totals, [](auto& r) { return r.MoveHead; });
        MapLinkRecord link;
        files.With(kLotMapLinkFile, [&](const RecordFile& f) { link = GetRecord<MapLinkRecord>(f, listed.number); });
        WalkSum<LotPenMapNode>(files, kLotPenMapFile, link.MapFirst, totals, [](auto& r) { return r.MapHead; });
    }
    return totals;
}

void BM_WalkEveryChainOfEveryLot(benchmark::State& state) {
    const std::string& folder = LargeLotYard();
    const bool held = state.range(0) == 1;
    Totals totals;
    for (auto _ : state) {
        totals = WalkEveryLot(folder, held);
        benchmark::DoNotOptimize(totals.cents);
    }
    state.SetLabel(held ? "files held for the run" : "a file opened for each walk");
    state.counters["lots"] = static_cast<double>(totals.lots);
    state.counters["records"] = static_cast<double>(totals.records);
    state.counters["per_lot"] = benchmark::Counter(static_cast<double>(totals.lots),
                                                   benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WalkEveryChainOfEveryLot)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvane
