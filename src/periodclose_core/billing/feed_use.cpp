#include "periodclose_core/billing/feed_use.h"

#include "common/text/text_helpers.h"
#include "platform/files/record_file.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/runtime_error.h"

namespace corvane::billing {
namespace {

constexpr int kFeeLength = 64;
constexpr int kFeeKindPosition = 21;
constexpr int kCommodityLength = 176;

void Add(KeyedTable<QuantityEntry>& table, int16_t key, int32_t quantity, int32_t amount) {
    QuantityEntry& entry = table.At(key);
    entry.quantity += quantity;
    entry.amount += amount;
}

template <class Table>
void CheckLimit(const Table& table) {
    if (table.size() > kFeedUseTableLimit) Raise(err::SubscriptOutOfRange);
}

// Rations of the ration table in table order, then the new ones of each special slot.
std::vector<int16_t> RationList(const FeedUseTables& tables) {
    std::vector<int16_t> list;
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
    if (list.size() > kFeedUseTableLimit) Raise(err::SubscriptOutOfRange);
    return list;
}

void FoldRations(const FeedUseTables& tables, FeedUseTotals& t) {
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
        t.SpecialRationQuantity = t.SpecialRationQuantity + t.quantity[g] / 100;
        t.SpecialRationAmount = t.SpecialRationAmount + t.amount[g] / 100;
    }
    t.RationQuantityTotal = t.quantity[0] / 100 + t.SpecialRationQuantity;
    t.RationAmountTotal = t.amount[0] / 100 + t.SpecialRationAmount;
}

void FoldFees(const std::string& folder, const FeedUseTables& tables, FeedUseTotals& t) {
    if (tables.fees.empty()) return;
    RecordFile fees(DataFile(folder, "FEES.DAT"), kFeeLength, Access::Read, Share::Default);
    for (const FeeEntry& e : tables.fees.entries()) {
        if (e.key <= 0) continue;
        const auto kind = static_cast<unsigned char>(fees.Get(e.key)[kFeeKindPosition - 1]);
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
                     FeedUseTotals& t) {
    if (tables.commodities.empty()) return;
    RecordFile commods(DataFile(folder, "COMMODS.DAT"), kCommodityLength, Access::Read, Share::Default);
    std::array<std::string, 3> trimmed;
    for (int k = 0; k < 3; ++k) trimmed[k] = TrimBoth(codes[k]);
    for (const QuantityEntry& e : tables.commodities.entries()) {
        const std::string id = TrimBoth(commods.Get(e.key).substr(0, 4));
        t.CommodityQuantityTotal += e.quantity;
        t.CommodityAmountTotal += e.amount;
        for (int k = 0; k < 3; ++k) {
            if (id == trimmed[k]) {
                t.CodeQuantity[k] += e.quantity;
                t.CodeAmount[k] += e.amount;
                break;
            }
        }
    }
    commods.Close();
}

}  // namespace

void FeedUseTables::AddRation(int16_t ration, int32_t quantity, int32_t amount) {
    Add(rations, ration, quantity, amount);
}

void FeedUseTables::AddSpecialRation(int slot, int16_t ration, int32_t quantity, int32_t amount) {
    Add(special.at(static_cast<size_t>(slot - 1)), ration, quantity, amount);
}

void FeedUseTables::AddFee(int16_t fee, int32_t amount) {
    FeeEntry& entry = fees.At(fee);
    entry.amount = CLng(static_cast<int64_t>(entry.amount) + amount);
}

void FeedUseTables::AddCommodity(int16_t commodity, int32_t quantity, int32_t amount) {
    Add(commodities, commodity, quantity, amount);
}

FeedUseTotals FormFeedUseTotals(const std::string& folder, const FeedUseTables& tables,
                                const SummaryCodes& codes) {
    CheckLimit(tables.rations);
    for (const auto& slot : tables.special) CheckLimit(slot);
    CheckLimit(tables.fees);
    CheckLimit(tables.commodities);
    FeedUseTotals totals;
    FoldRations(tables, totals);
    FoldFees(folder, tables, totals);
    FoldCommodities(folder, tables, codes, totals);
    return totals;
}

}  // namespace corvane::billing
