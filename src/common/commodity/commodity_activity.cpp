#include "common/commodity/current_records.h"
#include "common/commodity/commodity_activity.h"


#include "common/commodity/commodity_files.h"
#include "common/trap/error_trap.h"
#include "common/records/record_chain.h"
#include "common/records/record_io.h"
#include "common/records/step_file.h"
#include "platform/runtime/conversions.h"

namespace corvane {
namespace {

constexpr Access kRW = Access::ReadWrite;
constexpr Share kReadersOnly = Share::LockWrite;
constexpr RecordPlace kCommodityForActivity{"COMMODS.DAT", CommodityRecord::kLength, Access::Read, kReadersOnly};

// The month key as placed into a new record of NULs: its characters, NULs after a short key.
std::string MonthKeyField(const std::string& key) {
    std::string field = key.substr(0, 8);
    field.resize(8, '\0');
    return field;
}

}  // namespace

std::string MonthKeyOf(const std::string& dateText) {
    auto part = [&](size_t from, size_t n) { return from < dateText.size() ? dateText.substr(from, n) : ""; };
    return part(0, 3) + "01" + part(5, 3);
}

void PostCommodityActivity(const std::string& folder, CurrentRecords& cur, double quantity, double cost, int16_t commodity,
                           int16_t day, const std::string& dateText) {
    StepFile daily, nodes, months, totals;
    int slot = 0;
    int lowest_slot = 0;
    int32_t head = 0;
    int64_t n = 0;
    int32_t node = 0;
    DayActivityRecord day_node;

    std::string key;
    int64_t m = 0, t = 0;
    int64_t month_rec = 0;
    int32_t month_head = 0;
    int32_t month_node = 0;

    RunGuarded(ErrorTrap, {
        // The day's slot, or the slot of the lowest day (a never-used slot has day 0).
        [&] { daily.Open(folder + "DLYPOINT.DAT", DayPointerRecord::kLength, kRW, kReadersOnly); },
        [&] {
            int lowest_day = 32767;
            for (int i = 1; i <= kDaySlots; ++i) {
                auto pointer = DecodeRecord<DayPointerRecord>(daily->Get(i));
                if (pointer.DayNo == day) {
                    slot = i;
                    break;
                }
                if (pointer.DayNo < lowest_day) {
                    lowest_day = pointer.DayNo;
                    lowest_slot = i;
                }
            }
        },
        [&] {
            if (slot == 0) {
                DayPointerRecord fresh;
                fresh.DayNo = day;
                daily->Put(lowest_slot, EncodeRecord(fresh));
                slot = lowest_slot;
            }
        },
        [&] { head = DecodeRecord<DayPointerRecord>(daily->Get(slot)).Head; },
        [&] { daily.Close(); },

        // The commodity's node of the day.
        [&] { nodes.Open(folder + "DYRATCOM.DAT", DayActivityRecord::kLength, kRW, kReadersOnly); },
        [&] { n = nodes->RecordCount(); },
        [&] {
            node = FindInChain(head, n, kDayChainLimit, [&](int32_t at, int32_t& next) {
                auto candidate = DecodeRecord<DayActivityRecord>(nodes->Get(at));
                next = candidate.Next;
                if (candidate.Commodity != commodity || candidate.Kind != "C") return false;
                day_node = candidate;
                return true;
            });
        },
        [&] {
            if (node == 0) {
                DayActivityRecord fresh;
                fresh.DayNo = day;
                fresh.Commodity = commodity;
                fresh.Unused5 = Nuls(4);
                fresh.Kind = "C";
                fresh.Next = head;
                nodes->Put(n + 1, EncodeRecord(fresh));
                day_node = fresh;
            }
        },
        [&] {
            if (node == 0) daily.Open(folder + "DLYPOINT.DAT", DayPointerRecord::kLength, kRW, kReadersOnly);
        },
        [&] {
            if (node == 0) {
                auto pointer = DecodeRecord<DayPointerRecord>(daily->Get(slot));
                pointer.Head = static_cast<int32_t>(n + 1);
                daily->Put(slot, EncodeRecord(pointer));
            }
        },
        [&] {
            if (node == 0) {
                daily.Close();
                node = static_cast<int32_t>(n + 1);
            }
        },
        [&] { ReadRecordGuarded(folder, kCommodityForActivity, commodity, cur.CurCommodity); },
        [&] {
            DayActivityRecord updated = day_node;
            updated.UnitCost = cur.CurCommodity.UnitCost;
            updated.UnitPrice = cur.CurCommodity.UnitPrice;
            updated.Quantity = CLng(day_node.Quantity + quantity);
            updated.InventoryQuantity = cur.CurCommodity.InventoryQuantity;
            updated.Cost = CLng(day_node.Cost + cost * 100);
            nodes->Put(node, EncodeRecord(updated));
        },
        [&] { nodes.Close(); },

        // The commodity's node of the month.
        [&] { key = MonthKeyOf(dateText); },
        [&] { months.Open(folder + "MONTHPNT.DAT", MonthPointerRecord::kLength, kRW, kReadersOnly); },
        [&] { m = months->RecordCount(); },
        [&] { totals.Open(folder + "MONTHTRL.DAT", MonthTotalRecord::kLength, kRW, kReadersOnly); },
        [&] { t = totals->RecordCount(); },
        [&] {
            for (int64_t r = m; r >= 1; --r) {
                auto pointer = DecodeRecord<MonthPointerRecord>(months->Get(r));
                if (pointer.MonthKey == key) {
                    month_head = pointer.Head;
                    month_rec = r;
                    break;
                }
            }
        },
        [&] {
            if (month_head == 0) {
                MonthPointerRecord fresh;
                fresh.MonthKey = MonthKeyField(key);
                months->Put(m + 1, EncodeRecord(fresh));
                month_rec = m + 1;
            }
        },
        [&] {
            month_node = FindInChain(month_head, t, kMonthChainLimit, [&](int32_t at, int32_t& next) {
                auto candidate = DecodeRecord<MonthTotalRecord>(totals->Get(at));
                next = candidate.Next;
                return candidate.MonthKey == key && candidate.Kind == "C" && candidate.Commodity == commodity;
            });
        },
        [&] {
            if (month_node == 0) {
                MonthTotalRecord record;
                record.MonthKey = MonthKeyField(key);
                record.Kind = "C";
                record.Commodity = commodity;
                record.Next = month_head;
                totals->Put(t + 1, EncodeRecord(record));
                month_node = static_cast<int32_t>(t + 1);
                auto pointer = DecodeRecord<MonthPointerRecord>(months->Get(month_rec));
                pointer.Head = month_node;
                months->Put(month_rec, EncodeRecord(pointer));
            }
        },
        [&] {
            auto total = DecodeRecord<MonthTotalRecord>(totals->Get(month_node));
            total.ReceivedQuantity += quantity;
            total.TicketQuantity += quantity;
            total.ReceivedCost += cost * 100;
            total.TicketCost += cost * 100;
            totals->Put(month_node, EncodeRecord(total));
        },
        [&] {
            months.Close();
            totals.Close();
        },
    });
}

}  // namespace corvane
