/*
 * Posts one ticket receipt to a commodity's activity of the day and of the month.
 * PostCommodityActivity builds an ActivityPosting whose Run goes through four phases in order,
 * each a series of statements under the error trap. It claims the day's slot in DLYPOINT.DAT, then
 * finds or head-links the commodity's node in DYRATCOM.DAT and adds the receipt to it. It then
 * finds or adds the month record and its total node and adds the receipt there. The phases hand
 * the slot, chain head and node number to each other through the object's fields, so their order
 * cannot change.
 */
#include "common/commodity/commodity_activity.h"

#include "common/commodity/commodity_files.h"
#include "common/commodity/current_records.h"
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
    // A longer key is cut to 8 characters and a shorter one is padded with NULs, matching the NUL
    // filler of a new record.
    std::string field = key.substr(0, 8);
    field.resize(8, '\0');
    return field;
}

}  // namespace

std::string MonthKeyOf(const std::string& dateText) {
    // Parts past the end of the text come out empty, so a short date gives a shorter key;
    // "03-17-11" gives "03-" + "01" + "-11".
    auto part = [&](size_t from, size_t n) { return from < dateText.size() ? dateText.substr(from, n) : ""; };
    return part(0, 3) + "01" + part(5, 3);
}

namespace {

// One receipt posted to the activity of a commodity: the day's node (found through the day's
// slot of DLYPOINT.DAT, or added at the head of its chain) and the month's total (found through
// the month's pointer, or added with it), statement by statement under the error trap.
class ActivityPosting {
public:
    ActivityPosting(const std::string& folder, CurrentRecords& cur, double quantity, double cost,
                    int16_t commodity, int16_t day, const std::string& dateText)
        : folder_(folder), cur_(cur), quantity_(quantity), cost_(cost), commodity_(commodity),
          day_(day), date_text_(dateText) {}

    void Run() {
        GuardedSteps step(ErrorTrap);
        FindDaySlot(step);
        FindDayNode(step);
        AddToDayNode(step);
        AddToMonth(step);
    }

private:
    // The day's slot, or the slot of the lowest day (a never-used slot has day 0), taken over
    // for the day; the head of its chain.
    void FindDaySlot(GuardedSteps& step);
    // The commodity's node in the day's chain, or a new one linked at its head.
    void FindDayNode(GuardedSteps& step);
    // The receipt added to the day's node, with the commodity's stored cost, price and
    // inventory.
    void AddToDayNode(GuardedSteps& step);
    // The receipt added to the commodity's total of the month.
    void AddToMonth(GuardedSteps& step);

    // folder_ and date_text_ refer to the caller's strings; the object is only a temporary inside
    // PostCommodityActivity, so they outlive Run.
    const std::string& folder_;
    CurrentRecords& cur_;
    const double quantity_;
    const double cost_;
    const int16_t commodity_;
    const int16_t day_;
    const std::string& date_text_;

    StepFile daily_, nodes_;
    int slot_ = 0;
    int32_t head_ = 0;
    int64_t n_ = 0;
    int32_t node_ = 0;
    DayActivityRecord day_node_;
};

void ActivityPosting::FindDaySlot(GuardedSteps& step) {
    int lowest_slot = 0;
    step([&] { daily_.Open(folder_ + "DLYPOINT.DAT", DayPointerRecord::kLength, kRW, kReadersOnly); });
    step([&] {
        // This starts at the largest int16 value, so the first slot with a smaller day becomes the
        // candidate; the test is strict, so ties keep the earlier slot. With days 5, 0, 3 and no
        // match, slot 2 is taken.
        int lowest_day = 32767;
        for (int i = 1; i <= kDaySlots; ++i) {
            auto pointer = DecodeRecord<DayPointerRecord>(daily_->Get(i));
            if (pointer.DayNo == day_) {
                slot_ = i;
                break;
            }
            if (pointer.DayNo < lowest_day) {
                lowest_day = pointer.DayNo;
                lowest_slot = i;
            }
        }
    });
    step([&] {
        // A fresh pointer record has Head 0, so a slot taken over starts an empty chain, and its
        // former day's nodes are no longer reached from it.
        if (slot_ == 0) {
            DayPointerRecord fresh;
            fresh.DayNo = day_;
            daily_->Put(lowest_slot, EncodeRecord(fresh));
            slot_ = lowest_slot;
        }
    });
    step([&] { head_ = DecodeRecord<DayPointerRecord>(daily_->Get(slot_)).Head; });
    step([&] { daily_.Close(); });
}

void ActivityPosting::FindDayNode(GuardedSteps& step) {
    step([&] { nodes_.Open(folder_ + "DYRATCOM.DAT", DayActivityRecord::kLength, kRW, kReadersOnly); });
    step([&] { n_ = nodes_->RecordCount(); });
    step([&] {
        node_ = FindInChain(head_, n_, kDayChainLimit, [&](int32_t at, int32_t& next) {
            auto candidate = DecodeRecord<DayActivityRecord>(nodes_->Get(at));
            next = candidate.Next;
            if (candidate.Commodity != commodity_ || candidate.Kind != "C") return false;
            day_node_ = candidate;
            return true;
        });
    });
    step([&] {
        // A result of 0 is taken as no node of this commodity. The new node is appended after the
        // last record and points at the old head, so it becomes the head once the slot is
        // rewritten below.
        if (node_ == 0) {
            DayActivityRecord fresh;
            fresh.DayNo = day_;
            fresh.Commodity = commodity_;
            fresh.Unused5 = Nuls(4);
            fresh.Kind = "C";
            fresh.Next = head_;
            nodes_->Put(n_ + 1, EncodeRecord(fresh));
            day_node_ = fresh;
        }
    });
    step([&] {
        if (node_ == 0) daily_.Open(folder_ + "DLYPOINT.DAT", DayPointerRecord::kLength, kRW, kReadersOnly);
    });
    // The node is written before the slot points at it, so the slot never heads a record that has
    // not been written.
    step([&] {
        if (node_ == 0) {
            auto pointer = DecodeRecord<DayPointerRecord>(daily_->Get(slot_));
            pointer.Head = static_cast<int32_t>(n_ + 1);
            daily_->Put(slot_, EncodeRecord(pointer));
        }
    });
    step([&] {
        if (node_ == 0) {
            daily_.Close();
            // node_ changes only in this last step, because the steps above test node_ == 0.
            node_ = static_cast<int32_t>(n_ + 1);
        }
    });
}

void ActivityPosting::AddToDayNode(GuardedSteps& step) {
    // This overwrites cur_.CurCommodity with the stored record, so the node takes the commodity's
    // current cost, price and inventory.
    step([&] { ReadRecordGuarded(folder_, kCommodityForActivity, commodity_, cur_.CurCommodity); });
    step([&] {
        DayActivityRecord updated = day_node_;
        updated.UnitCost = cur_.CurCommodity.UnitCost;
        updated.UnitPrice = cur_.CurCommodity.UnitPrice;
        // quantity_ is already in hundredths and is added as it is; cost_ is in currency units and
        // times 100 becomes cents. A node holding 1500 cents, given cost 12.34, stores 2734.
        updated.Quantity = CLng(day_node_.Quantity + quantity_);
        updated.InventoryQuantity = cur_.CurCommodity.InventoryQuantity;
        updated.Cost = CLng(day_node_.Cost + cost_ * 100);
        nodes_->Put(node_, EncodeRecord(updated));
    });
    step([&] { nodes_.Close(); });
}

void ActivityPosting::AddToMonth(GuardedSteps& step) {
    StepFile months, totals;
    std::string key;
    int64_t m = 0, t = 0;
    int64_t month_rec = 0;
    int32_t month_head = 0;
    int32_t month_node = 0;
    step([&] { key = MonthKeyOf(date_text_); });
    step([&] { months.Open(folder_ + "MONTHPNT.DAT", MonthPointerRecord::kLength, kRW, kReadersOnly); });
    step([&] { m = months->RecordCount(); });
    step([&] { totals.Open(folder_ + "MONTHTRL.DAT", MonthTotalRecord::kLength, kRW, kReadersOnly); });
    step([&] { t = totals->RecordCount(); });
    step([&] {
        // The scan runs from the last record back, so the most recently appended record for the
        // key wins.
        for (int64_t r = m; r >= 1; --r) {
            auto pointer = DecodeRecord<MonthPointerRecord>(months->Get(r));
            if (pointer.MonthKey == key) {
                month_head = pointer.Head;
                month_rec = r;
                break;
            }
        }
    });
    step([&] {
        // A month record is appended whenever the scan leaves month_head at 0, and month_rec then
        // names the new record.
        if (month_head == 0) {
            MonthPointerRecord fresh;
            fresh.MonthKey = MonthKeyField(key);
            months->Put(m + 1, EncodeRecord(fresh));
            month_rec = m + 1;
        }
    });
    step([&] {
        month_node = FindInChain(month_head, t, kMonthChainLimit, [&](int32_t at, int32_t& next) {
            auto candidate = DecodeRecord<MonthTotalRecord>(totals->Get(at));
            next = candidate.Next;
            return candidate.MonthKey == key && candidate.Kind == "C" && candidate.Commodity == commodity_;
        });
    });
    step([&] {
        // As in the day chain, the new total goes at t+1 with Next at the old head, and the month
        // record is rewritten to point at it.
        if (month_node == 0) {
            MonthTotalRecord record;
            record.MonthKey = MonthKeyField(key);
            record.Kind = "C";
            record.Commodity = commodity_;
            record.Next = month_head;
            totals->Put(t + 1, EncodeRecord(record));
            month_node = static_cast<int32_t>(t + 1);
            auto pointer = DecodeRecord<MonthPointerRecord>(months->Get(month_rec));
            pointer.Head = month_node;
            months->Put(month_rec, EncodeRecord(pointer));
        }
    });
    step([&] {
        auto total = DecodeRecord<MonthTotalRecord>(totals->Get(month_node));
        // The receipt goes into both the received and the ticket columns; these are doubles, so
        // 2.5 currency units add exactly 250 cents to each cost.
        total.ReceivedQuantity += quantity_;
        total.TicketQuantity += quantity_;
        total.ReceivedCost += cost_ * 100;
        total.TicketCost += cost_ * 100;
        totals->Put(month_node, EncodeRecord(total));
    });
    step([&] {
        months.Close();
        totals.Close();
    });
}

}  // namespace

void PostCommodityActivity(const std::string& folder, CurrentRecords& cur, double quantity, double cost, int16_t commodity,
                           int16_t day, const std::string& dateText) {
    ActivityPosting(folder, cur, quantity, cost, commodity, day, dateText).Run();
}

}  // namespace corvane
