/*
 * Rolls the commodity-side files one period on in a fixed order: the month pointer (only into a
 * new month), the commodities with their month totals, the drugs, vendors, shippers and
 * agreements, then the adjustment post. Each statement group runs under `step`, and the first
 * false return ends the roll at once. The month chain's head is carried in a local from the
 * pointer lookup through the commodity loop and written back to the pointer record only after that
 * loop. The files are opened and closed one after another, and MONTHTRL.DAT is opened anew inside
 * each commodity's step.
 */
#include "periodclose_core/roll/masters_roll.h"

#include <cstdint>

#include "common/commodity/commodity_activity.h"
#include "common/commodity/commodity_files.h"
#include "common/commodity/vendor_files.h"
#include "common/records/codecs.h"
#include "common/records/record_chain.h"
#include "common/records/step_file.h"
#include "common/text/text_helpers.h"
#include "masters/feed_masters.h"
#include "platform/runtime/conversions.h"

namespace corvane {
namespace {

// Agreement records are read and written as raw 128-character strings rather than through a record
// layout, so their figures are moved by character position below.
constexpr int kAgreementLength = 128;

// NULs read as blanks before the trim, so an ID of all NULs or all blanks counts as unused and its
// record is skipped.
bool Blank(std::string id) { return TrimBoth(NulsToSpaces(id)).empty(); }

// A period pair moves one period on: element 1 takes element 2, element 2 becomes 0.
template <class T>
void RollPair(std::array<T, 2>& pair) {
    // For example, {5, 9} becomes {9, 0}.
    pair[0] = pair[1];
    pair[1] = 0;
}

// The month key as a new record holds it: its characters, NULs after a short one.
std::string KeyField(const std::string& key) {
    // A 6-character key becomes 8 characters ending in two NULs; a longer key keeps only its first
    // 8.
    std::string field = key.substr(0, 8);
    field.resize(8, '\0');
    return field;
}

}  // namespace

bool RollMasters(const std::string& folder, const RollEdition& edition, const MastersRollRun& run,
                 PeriodAmounts& amounts, GuardedSteps& step) {
    const std::string key = MonthKeyOf(run.new_start);
    StepFile months, commodities, drugs, vendors, shippers, agreements;
    int64_t month_record = 0;
    int32_t head = 0;

    // The month's pointer record; a new one when the month has none or its chain is empty.
    if (run.new_month) {
        if (!step([&] { months.Open(DataFile(folder, "MONTHPNT.DAT"), MonthPointerRecord::kLength,
                                    Access::ReadWrite, Share::LockWrite); }))
            return false;
        if (!step([&] {
                int64_t count = months->RecordCount();
                int64_t found = 0;
                int32_t found_head = 0;
                // A linear scan from record 1; the first record whose key matches wins.
                for (int64_t r = 1; r <= count; ++r) {
                    auto pointer = DecodeRecord<MonthPointerRecord>(months->Get(r));
                    if (pointer.MonthKey == key) {
                        found = r;
                        found_head = pointer.Head;
                        break;
                    }
                }
                // A matching record whose Head is 0 is not reused: a fresh pointer with the key is
                // appended after the last record and becomes month_record, so head starts at 0 and
                // the commodity loop builds the chain from nothing.
                if (found == 0 || found_head == 0) {
                    MonthPointerRecord fresh;
                    fresh.MonthKey = KeyField(key);
                    months->Put(count + 1, EncodeRecord(fresh));
                    found = count + 1;
                    found_head = 0;
                }
                month_record = found;
                head = found_head;
            }))
            return false;
    }

    // Commodities.
    if (!step([&] { commodities.Open(DataFile(folder, "COMMODS.DAT"), CommodityRecord::kLength,
                                     Access::ReadWrite, Share::Default); }))
        return false;
    int64_t commodity_count = 0;
    if (!step([&] { commodity_count = commodities->RecordCount(); })) return false;
    for (int64_t c = 1; c <= commodity_count; ++c) {
        CommodityRecord commodity;
        bool used = false;
        if (!step([&] {
                commodity = DecodeRecord<CommodityRecord>(commodities->Get(c));
                used = !Blank(commodity.CommodityId);
            }))
            return false;
        if (!used) continue;
        if (!step([&] {
                CommodityRecord rolled = commodity;
                // The base is computed from slot 1 before the pairs move. For example, inventory
                // 500, purchased 200 and out 50 give a base of 500 − 200 + 50 = 350.
                rolled.BaseQuantity = Checked(rolled.InventoryQuantity - rolled.PurchasedQuantity[1] +
                                              rolled.QuantityOut[1]);
                rolled.BaseCost = Checked(rolled.InventoryValue - rolled.PurchasedCost[1] + rolled.CostOut[1]);
                RollPair(rolled.PurchasedQuantity);
                RollPair(rolled.PurchasedCost);
                RollPair(rolled.QuantityOut);
                RollPair(rolled.CostOut);
                commodities->Put(c, EncodeRecord(rolled));
                // `commodity` keeps the rolled values because the month total below reads the new
                // base and slot 0, which now holds the figures just moved.
                commodity = rolled;
            }))
            return false;
        if (!run.new_month) continue;
        // The commodity's record in the month's chain: found from the head (at most 400 records,
        // never one twice), or a new one put at the head.
        if (!step([&] {
                RecordFile totals(DataFile(folder, "MONTHTRL.DAT"), MonthTotalRecord::kLength,
                                  Access::ReadWrite, Share::LockWrite);
                const int64_t count = totals.RecordCount();
                // The record number doubles as the commodity number that is matched in the chain
                // and stored in a new total.
                const auto number = static_cast<int16_t>(c);
                // The lambda hands back each record's Next so the walk can follow it and reports a
                // match on a "C" record of this commodity; FindInChain yields 0 when no match is
                // reached.
                int32_t node = FindInChain(head, count, kMonthChainLimit, [&](int32_t at, int32_t& next) {
                    auto candidate = DecodeRecord<MonthTotalRecord>(totals.Get(at));
                    next = candidate.Next;
                    return candidate.Kind == "C" && candidate.Commodity == number;
                });
                // A new total goes after the file's last record and points at the old head, so the
                // chain grows at its front; when head is 0 the first total ends the chain.
                if (node == 0) {
                    MonthTotalRecord fresh;
                    fresh.MonthKey = KeyField(key);
                    fresh.Kind = "C";
                    fresh.Commodity = number;
                    fresh.Next = head;
                    node = static_cast<int32_t>(count + 1);
                    totals.Put(node, EncodeRecord(fresh));
                    head = node;
                }
                // The total is read back even when it was just written, so the found and new paths
                // fill the record the same way.
                auto total = DecodeRecord<MonthTotalRecord>(totals.Get(node));
                // With the numbers above: opening 350, received 200, out 50 and closing 500, since
                // 350 + 200 − 50 = 500.
                total.OpeningQuantity = commodity.BaseQuantity;
                total.OpeningCost = commodity.BaseCost;
                total.ReceivedQuantity = commodity.PurchasedQuantity[0];
                total.ReceivedCost = commodity.PurchasedCost[0];
                total.QuantityOut = commodity.QuantityOut[0];
                total.CostOut = commodity.CostOut[0];
                total.ClosingQuantity = commodity.InventoryQuantity;
                total.ClosingValue = commodity.InventoryValue;
                totals.Put(node, EncodeRecord(total));
            }))
            return false;
    }
    if (!step([&] { commodities.Close(); })) return false;

    // The month's pointer takes the head the commodity loop left.
    if (run.new_month) {
        if (!step([&] {
                auto pointer = DecodeRecord<MonthPointerRecord>(months->Get(month_record));
                pointer.Head = head;
                months->Put(month_record, EncodeRecord(pointer));
            }))
            return false;
        if (!step([&] { months.Close(); })) return false;
    }

    // Drugs: the cost of the drugs used goes to the inventory adjustment before the pairs move.
    if (!step([&] { drugs.Open(DataFile(folder, "DRUGS.DAT"), DrugRecord::kLength, Access::ReadWrite,
                               Share::LockWrite); }))
        return false;
    int64_t drug_count = 0;
    if (!step([&] { drug_count = drugs->RecordCount(); })) return false;
    for (int64_t d = 1; d <= drug_count; ++d) {
        DrugRecord drug;
        bool used = false;
        if (!step([&] {
                drug = DecodeRecord<DrugRecord>(drugs->Get(d));
                used = !IsEmptyDrug(drug);
            }))
            return false;
        if (!used) continue;
        if (!step([&] {
                // The cost is taken from slot 0 before RollDrugRecord moves the pairs; nothing is
                // reported when the interface is off or the cost is 0.
                if (run.interface_on && drug.DrugCostOut[0] != 0) amounts.Drug(drug.DrugCostOut[0]);
            }))
            return false;
        if (!step([&] {
                DrugRecord rolled = drug;
                RollDrugRecord(rolled);
                drugs->Put(d, EncodeRecord(rolled));
            }))
            return false;
    }
    if (!step([&] { drugs.Close(); })) return false;

    // Vendors and shippers: the period figures of every record are cleared, blank ones too.
    if (!step([&] { vendors.Open(DataFile(folder, "VENDOR.DAT"), VendorRecord::kLength,
                                 Access::ReadWrite, Share::LockReadWrite); }))
        return false;
    if (!step([&] {
            // The count is read once. Every record is rewritten with only its two period figures
            // zeroed, and the shippers loop below does the same.
            for (int64_t v = 1, n = vendors->RecordCount(); v <= n; ++v) {
                auto vendor = DecodeRecord<VendorRecord>(vendors->Get(v));
                vendor.PtdAmount = 0;
                vendor.PtdPaid = 0;
                vendors->Put(v, EncodeRecord(vendor));
            }
        }))
        return false;
    if (!step([&] { vendors.Close(); })) return false;
    if (!step([&] { shippers.Open(DataFile(folder, "SHIPPER.DAT"), ShipperRecord::kLength,
                                  Access::ReadWrite, Share::LockReadWrite); }))
        return false;
    if (!step([&] {
            for (int64_t s = 1, n = shippers->RecordCount(); s <= n; ++s) {
                auto shipper = DecodeRecord<ShipperRecord>(shippers->Get(s));
                shipper.ShipperPtdFreight = 0;
                shipper.ShipperPtdPaid = 0;
                shippers->Put(s, EncodeRecord(shipper));
            }
        }))
        return false;
    if (!step([&] { shippers.Close(); })) return false;

    // Agreements: read through; the Quicken edition moves the period figures of the "m" and
    // "c" agreements on (the year's figure at 11 or 12 takes the one eight characters on, and
    // the Long after it becomes 0).
    if (!step([&] { agreements.Open(DataFile(folder, "AGREEMNT.DAT"), kAgreementLength,
                                    Access::ReadWrite, Share::LockWrite); }))
        return false;
    if (!step([&] {
            for (int64_t a = 1, n = agreements->RecordCount(); a <= n; ++a) {
                std::string record = agreements->Get(a);
                // Each record is still read when the edition does not roll figures, but then
                // nothing is written back.
                if (!edition.roll_agreement_figures) continue;
                // The first character picks the position: 'm' gives 11, 'c' gives 12, and any
                // other leaves the record untouched.
                int at = record[0] == 'm' ? 11 : record[0] == 'c' ? 12 : 0;
                if (at == 0) continue;
                // For an "m" record, characters 11–14 take characters 19–22 and characters 15–18
                // take the four-byte Long 0; for a "c" record each range is one character later.
                record.replace(at - 1, 4, record.substr(at + 7, 4));
                record.replace(at + 3, 4, MKL(0));
                agreements->Put(a, record);
            }
        }))
        return false;
    if (!step([&] { agreements.Close(); })) return false;

    // The run's inventory adjustment.
    return step([&] {
        // Posted only with the interface on, after every drug's cost has been reported, dated the
        // closed period's end as read at the start.
        if (run.interface_on) amounts.PostAdjustment(run.closed_end);
    });
}

}  // namespace corvane
