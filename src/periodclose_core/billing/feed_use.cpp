/*
 * Gathers a period's feed use into keyed tables and folds them into totals. AccumulateFeedUse is
 * called once per billed lot and account. It walks the billing record's ration, fee and commodity
 * chains. It adds the main record's special rations only the first time a lot number is met, and
 * marks that lot in the taken flags. FormFeedUseTotals runs after every lot: it checks each table
 * it will fold against the 400-entry limit, then folds rations, fees and commodities, reading
 * FEES.DAT for fee kinds and COMMODS.DAT for commodity IDs.
 */
#include "periodclose_core/billing/feed_use.h"

#include <algorithm>

#include "common/commodity/commodity_files.h"
#include "common/records/file_layout.h"
#include "common/records/record_io.h"
#include "common/text/text_helpers.h"
#include "lots/lot_files.h"
#include "masters/feed_masters.h"
#include "platform/files/record_file.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/runtime_error.h"

namespace corvane::billing {
namespace {


// Quantity and amount are summed as Doubles, so unlike fee amounts they raise no range error here.
void Add(KeyedTable<QuantityEntry>& table, int16_t key, int32_t quantity, int32_t amount) {
    QuantityEntry& entry = table.At(key);
    entry.quantity += quantity;
    entry.amount += amount;
}

template <class Table>
void CheckLimit(const Table& table) {
    // Raises error 9 only above 400 entries; exactly 400 passes.
    if (table.size() > kFeedUseTableLimit) Raise(err::SubscriptOutOfRange);
}

// Rations of the ration table in table order, then the new ones of each special slot.
std::vector<int16_t> RationList(const FeedUseTables& tables) {
    std::vector<int16_t> list;
    // seen only tracks the keys already listed, so a ration found in several slots appears once,
    // at its first position.
    KeyedTable<QuantityEntry> seen;
    for (const QuantityEntry& e : tables.rations.entries()) {
        seen.At(e.key);
        list.push_back(e.key);
    }
    for (const auto& slot : tables.special) {
        for (const QuantityEntry& e : slot.entries()) {
            if (seen.Find(e.key)) continue;
            seen.At(e.key);
            list.push_back(e.key);
        }
    }
    // The union has its own limit: 300 rations plus 150 new ones in the special slots gives 450
    // and raises error 9, even though each table passed CheckLimit.
    if (list.size() > kFeedUseTableLimit) Raise(err::SubscriptOutOfRange);
    return list;
}

void FoldRations(const FeedUseTables& tables, FeedUseTotals& t) {
    // Each slot's sums run in the union's order, not in the slot's own entry order.
    for (int16_t ration : RationList(tables)) {
        if (const QuantityEntry* e = tables.rations.Find(ration)) {
            t.quantity[0] += e->quantity;
            t.amount[0] += e->amount;
        }
        for (int g = 1; g <= kSpecialRationSlots; ++g) {
            const auto& slot = tables.special[g - 1];
            if (slot.empty()) continue;
            if (const QuantityEntry* e = slot.Find(ration)) {
                t.quantity[g] += e->quantity;
                t.amount[g] += e->amount;
            }
        }
    }
    for (int g = 1; g <= kSpecialRationSlots; ++g) {
        // Slot sums are divided by 100 before they are added, so a slot quantity of 1250
        // contributes 12.5.
        t.SpecialRationQuantity = t.SpecialRationQuantity + t.quantity[g] / 100;
        t.SpecialRationAmount = t.SpecialRationAmount + t.amount[g] / 100;
    }
    t.RationQuantityTotal = t.quantity[0] / 100 + t.SpecialRationQuantity;
    t.RationAmountTotal = t.amount[0] / 100 + t.SpecialRationAmount;
}

void FoldFees(const std::string& folder, const FeedUseTables& tables, FeedUseTotals& t) {
    if (tables.fees.empty()) return;
    LayoutFile fees(folder, kFeeFile, kOpenRead);
    for (const FeeEntry& e : tables.fees.entries()) {
        // Fee numbers of 0 or below are skipped before FEES.DAT is read, so they count in no
        // total.
        if (e.key <= 0) continue;
        // The fee kind byte chooses the total; kinds other than 1, 9, 10 and 11 go to
        // OtherFeeTotal.
        const int kind = CodeValue(GetRecord<FeeRecord>(fees, e.key).FeeKind);
        // Cents become units here: 12345 cents adds 123.45.
        const double amount = e.amount / 100.0;
        switch (kind) {
            case 9: t.FeeKind9Total += amount; break;
            case 10: t.FeeKind10Total += amount; break;
            case 1: t.FeeKind1Total += amount; break;
            case 11: t.FeeKind11Total += amount; break;
            default: t.OtherFeeTotal += amount; break;
        }
    }
    fees.Close();
}

void FoldCommodities(const std::string& folder, const FeedUseTables& tables, const SummaryCodes& codes,
                     const FoldRules& rules, FeedUseTotals& t) {
    if (tables.commodities.empty()) return;
    RecordFile commods(DataFile(folder, "COMMODS.DAT"), CommodityRecord::kLength, Access::Read, Share::Default);
    std::array<std::string, 3> trimmed;
    for (int k = 0; k < 3; ++k) trimmed[k] = TrimBoth(codes[k]);
    for (const QuantityEntry& e : tables.commodities.entries()) {
        // Number 0 is skipped only when the rule says so; otherwise it goes to GetRecord like any
        // other number.
        if (e.key == 0 && rules.commodity_zero_left_out) continue;
        const std::string id = TrimBoth(GetRecord<CommodityRecord>(commods, e.key).CommodityId);
        // The grand totals take every entry read, whether or not it matches a summary code, and
        // they stay in raw units, unlike rations and fees.
        t.CommodityQuantityTotal += e.quantity;
        t.CommodityAmountTotal += e.amount;
        for (int k = 0; k < 3; ++k) {
            if (id != trimmed[k]) continue;
            t.CodeQuantity[k] += e.quantity;
            t.CodeAmount[k] += e.amount;
            // Without every_equal_code the first matching code takes the figures: if codes 1 and 3
            // both equal the ID, only code 1 adds.
            if (!rules.every_equal_code) break;
        }
    }
    commods.Close();
}

// Walks a chain of the billing record in its own file, for reading; an empty chain opens nothing.
template <class R, class Visit>
void WalkFeedChain(const std::string& folder, const FileLayout& layout, int32_t head, Visit&& visit) {
    if (head <= 0) return;
    LayoutFile file(folder, layout, kOpenRead);
    WalkRecords<R>(file, head, kFeedChainLimit, [&](int32_t, const R& r) {
        visit(r);
        return false;
    });
    file.Close();
}

// The special rations of a lot's main record, pen slot by pen slot.
void AddSpecialRations(const std::string& folder, FeedUseTables& tables, const LotInfoRecord& main) {
    const auto& heads = main.SpecialRationHeads;
    // Index 0 of SpecialRationHeads is not a pen slot; if no head in slots 1-15 is above 0, the
    // chain file is not opened.
    if (std::none_of(heads.begin() + 1, heads.end(), [](int32_t h) { return h > 0; })) return;
    LayoutFile file(folder, kSpecialRationChainFile, kOpenRead);
    for (int g = 1; g <= kSpecialRationSlots; ++g) {
        WalkRecords<LotRationRecord>(file, heads[static_cast<size_t>(g)], kFeedChainLimit,
                                     [&](int32_t, const LotRationRecord& r) {
                                         if (r.RationQuantity[0] != 0 && r.RationNo > 0) {
                                             tables.AddSpecialRation(g, r.RationNo, r.RationQuantity[0],
                                                                     r.RationAmount[0]);
                                         }
                                         return false;
                                     });
    }
    file.Close();
}

}  // namespace

void AccumulateFeedUse(const std::string& folder, FeedUseTables& tables, SpecialRationsTaken& taken,
                       const LotInfoRecord& billing, const LotInfoRecord& main, int32_t lot) {
    WalkFeedChain<LotRationRecord>(folder, kRationChainFile, billing.RationHead, [&](const LotRationRecord& r) {
        // A ration is added only when its quantity is nonzero; when the quantity is 0, its amount
        // is ignored too.
        if (r.RationQuantity[0] != 0) tables.AddRation(r.RationNo, r.RationQuantity[0], r.RationAmount[0]);
    });
    // Lot numbers index the flags from 1, so lot 5 uses taken[4]. Lot 0, or a lot past the end,
    // raises error 9 after the ration chain has already been added.
    if (lot < 1 || static_cast<size_t>(lot) > taken.size()) Raise(err::SubscriptOutOfRange);
    // The flag is set before the rations are added, so a second account billed for the same lot
    // skips them.
    if (!taken[static_cast<size_t>(lot - 1)]) {
        taken[static_cast<size_t>(lot - 1)] = true;
        AddSpecialRations(folder, tables, main);
    }
    WalkFeedChain<LotFeeRecord>(folder, kFeeChainFile, billing.FeeHead, [&](const LotFeeRecord& r) {
        if (r.FeeAmount[0] != 0) tables.AddFee(r.FeeNo, r.FeeAmount[0]);
    });
    WalkFeedChain<LotCommodityRecord>(folder, kCommodityChainFile, billing.CommodityHead,
                                      [&](const LotCommodityRecord& r) {
                                          if (r.CommodityQuantity[0] != 0) {
                                              tables.AddCommodity(r.CommodityNo, r.CommodityQuantity[0],
                                                                  r.CommodityAmount[0]);
                                          }
                                      });
}

void FeedUseTables::AddRation(int16_t ration, int32_t quantity, int32_t amount) {
    Add(rations, ration, quantity, amount);
}

void FeedUseTables::AddSpecialRation(int slot, int16_t ration, int32_t quantity, int32_t amount) {
    // at() throws std::out_of_range for a slot outside 1-15 instead of indexing past the array.
    Add(special.at(static_cast<size_t>(slot - 1)), ration, quantity, amount);
}

void FeedUseTables::AddFee(int16_t fee, int32_t amount) {
    FeeEntry& entry = fees.At(fee);
    entry.amount = CLng(static_cast<int64_t>(entry.amount) + amount);
}

void FeedUseTables::AddCommodity(int16_t commodity, int32_t quantity, int32_t amount) {
    Add(commodities, commodity, quantity, amount);
}

bool KnownOrderCode(char code) { return code == 'L' || code == 'N' || code == 'D'; }

FeedUseTotals FormFeedUseTotals(const std::string& folder, const FeedUseTables& tables,
                                const SummaryCodes& codes, const FoldRules& rules) {
    // Every table a fold takes is checked before anything is read.
    if (rules.rations) {
        CheckLimit(tables.rations);
        for (const auto& slot : tables.special) CheckLimit(slot);
    }
    if (rules.fees) CheckLimit(tables.fees);
    if (rules.commodities) CheckLimit(tables.commodities);
    FeedUseTotals totals;
    if (rules.rations) FoldRations(tables, totals);
    if (rules.fees) FoldFees(folder, tables, totals);
    if (rules.commodities) FoldCommodities(folder, tables, codes, rules, totals);
    return totals;
}

}  // namespace corvane::billing
