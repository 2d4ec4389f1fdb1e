#pragma once
// The period's feed use, gathered while the billing loop bills each lot for each account:
// rations, special rations by pen slot, fees and commodities, each a table of entries in the
// order in which their keys were first met. The totals are formed once, after the loop, with
// every Double sum in the order the tables give (the results depend on it).
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "lots/lot_records.h"

namespace corvane::billing {

// Entries in first-met order, one per key; a new entry starts at zero.
template <class Entry>
class KeyedTable {
public:
    Entry& At(int16_t key) {
        auto [it, added] = index_.try_emplace(key, entries_.size());
        if (added) {
            entries_.push_back(Entry{});
            entries_.back().key = key;
        }
        return entries_[it->second];
    }
    const Entry* Find(int16_t key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second];
    }
    const std::vector<Entry>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }

private:
    std::vector<Entry> entries_;
    std::unordered_map<int16_t, size_t> index_;
};

// Quantities in the chain records' units, amounts in cents, summed as Doubles.
struct QuantityEntry {
    int16_t key = 0;
    double quantity = 0;
    double amount = 0;
};

// Fee amounts in cents, summed as a Long.
struct FeeEntry {
    int16_t key = 0;
    int32_t amount = 0;
};

// A table takes part in the totals with at most this many entries.
inline constexpr size_t kFeedUseTableLimit = 400;

struct FeedUseTables {
    KeyedTable<QuantityEntry> rations;
    std::array<KeyedTable<QuantityEntry>, kSpecialRationSlots> special;  // pen slots 1 to 15
    KeyedTable<FeeEntry> fees;
    KeyedTable<QuantityEntry> commodities;

    void AddRation(int16_t ration, int32_t quantity, int32_t amount);
    // slot 1 to 15.
    void AddSpecialRation(int slot, int16_t ration, int32_t quantity, int32_t amount);
    // Run-time error 6 when the fee's sum leaves the Long range.
    void AddFee(int16_t fee, int32_t amount);
    void AddCommodity(int16_t commodity, int32_t quantity, int32_t amount);
};

// Chain limit of the feed-use walks.
inline constexpr int kFeedChainLimit = 300;

// One flag per lot number (lot 1 at index 0): set once the lot's special rations are added,
// so that a lot shared by several accounts adds them once a run.
using SpecialRationsTaken = std::vector<bool>;

// Adds one billed lot's feed use for one account: the regular rations, fees and commodities of
// the billing record's own chains, and, the first time the lot is met, the special rations of
// the lot's main record. A lot number beyond the flags is run-time error 9.
void AccumulateFeedUse(const std::string& folder, FeedUseTables& tables, SpecialRationsTaken& taken,
                       const LotInfoRecord& billing, const LotInfoRecord& main, int32_t lot);

// The summary commodity codes: SYSTEM.DAT record 3, characters 37-40, 41-44 and 45-48.
using SummaryCodes = std::array<std::string, 3>;

struct FeedUseTotals {
    std::array<double, kSpecialRationSlots + 1> quantity{};  // Q[0] rations, Q[g] special slot g
    std::array<double, kSpecialRationSlots + 1> amount{};    // A[0], A[g], cents
    double SpecialRationQuantity = 0;
    double SpecialRationAmount = 0;
    double RationQuantityTotal = 0;
    double RationAmountTotal = 0;
    double FeeKind1Total = 0;
    double FeeKind9Total = 0;
    double FeeKind10Total = 0;
    double FeeKind11Total = 0;
    double OtherFeeTotal = 0;
    double CommodityQuantityTotal = 0;  // quantity units and cents
    double CommodityAmountTotal = 0;
    std::array<double, 3> CodeQuantity{};  // summary commodity codes 1 to 3
    std::array<double, 3> CodeAmount{};
};

// Which entries the folds take and where a commodity's figures go, where the editions differ.
struct FoldRules {
    // A fold whose order code is not "L", "N" or "D" has no key for any entry and takes none.
    bool rations = true;
    bool fees = true;
    bool commodities = true;
    // A commodity entry numbered 0 is left out (true) or read, error 63 (false).
    bool commodity_zero_left_out = false;
    // A commodity equal to several summary codes adds to each of them (true) or the first.
    bool every_equal_code = false;
};

// Whether an order code of SYSTEM.DAT record 1 gives the fold its keys: "L", "N" or "D".
bool KnownOrderCode(char code);

// The totals of the tables. Reads the fee kind byte of FEES.DAT and the commodity ID of
// COMMODS.DAT for each entry taken. More than 400 entries in a table (or distinct rations) is
// run-time error 9; a fee number of 0 or below takes no part; a commodity number below 0 (and
// 0 unless the rules leave it out) is error 63.
FeedUseTotals FormFeedUseTotals(const std::string& folder, const FeedUseTables& tables,
                                const SummaryCodes& codes, const FoldRules& rules = {});

}  // namespace corvane::billing
