/*
 * Fills the commodity lookup grid. It reads the order flag, makes a sort entry for each non-blank
 * key of the current key list from its COMMODS.DAT record, and sorts the entries. For ID order the
 * grid rows come straight from the entries; for the other orders each record is reread by the
 * number its entry carries. Pick finds the chosen ID in the key list and loads the commodity into
 * a copy of the current records through ReadLooked; only then is the copy taken back and the
 * target fields updated. Each step runs under ErrorTrap, so when the clerk continues past a failed
 * step the remaining steps still run.
 */
#include "common/commodity/current_records.h"
#include "lookups/commodity_pick_list.h"

#include <cstdint>
#include <vector>

#include "common/records/codecs.h"
#include "common/commodity/commodity_files.h"
#include "common/trap/error_trap.h"
#include "common/records/step_file.h"
#include "lookups/commodity_order.h"
#include "lookups/list_order.h"
#include "lookups/refusal.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/external_sort.h"

namespace corvane {
namespace {

// Key i of the list starts at character (i - 1) * 5, and its 4 characters are the ID.
constexpr int kEntryWidth = 5;  // a 4-character ID and ":"

}  // namespace

CommodityPickList::CommodityPickList(Application& app, CurrentRecords& records, const std::string& name,
                                     const PickTarget& target)
    : LookupForm(app, name, "COMMODITIES", "COMMODITIES ON FILE", {"ID", "NAME"}), cur(records), target_(target) {}

void CommodityPickList::BuildList() {
    const std::string data = folder();
    char order = 'L';
    std::vector<std::string> entries;
    int count = 0;
    int n = 0;
    StepFile commods;
    std::string record;
    GuardedSteps step(ErrorTrap);

    step([&] { order = ReadListOrderFlag(data); });
    // Slot 0 is never filled; count is 1-based and runs up to 255.
    step([&] { entries.assign(kMaxCommodities + 1, std::string()); });
    step([&] { commods.Open(DataFile(data, "COMMODS.DAT"), CommodityRecord::kLength, Access::Read, Share::Default); });
    // CInt rounds the slot count: a 14-character list gives 2.8, which rounds to 3 slots.
    step([&] { n = CInt(static_cast<double>(cur.CommodityKeyList.size()) / kEntryWidth); });
    for (int i = 1; i <= n; ++i) {
        const std::string key = cur.CommodityKeyList.substr(static_cast<size_t>(kEntryWidth) * (i - 1), 4);
        // A blank or NUL key is skipped, but i still advances, so record numbers stay equal to
        // key-list positions.
        if (key == "    " || key == std::string(4, '\0')) continue;
        step([&] { record = commods->Get(i); });
        step([&] { ++count; });
        step([&] {
            // Every key after the 255th raises the subscript error; since error 9 asks
            // "Continue?", each extra key brings up its own question.
            if (count > kMaxCommodities) Raise(err::SubscriptOutOfRange);
            entries[static_cast<size_t>(count)] = CommoditySortEntry(order, record, i);
        });
    }
    step([&] { ExternalSort().Sort(entries); });
    for (size_t i = 1; i < entries.size(); ++i) {
        const std::string& entry = entries[i];
        if (entry.empty()) continue;
        step([&] {
            if (order == 'L') {
                // An 'L' entry holds the ID in characters 0-3 and the name in 5-20.
                AddRow({entry.substr(0, 4), entry.substr(5, 16)});
                return;
            }
            // The 'N' and 'D' entries carry the record number in their last two bytes, so the
            // record is reread for its ID and name.
            const std::string text = commods->Get(CVI(entry.substr(19, 2)));
            AddRow({text.substr(0, 4), text.substr(4, 16)});
        });
    }
    step([&] { commods.Close(); });  // only its own file
}

void CommodityPickList::Pick() {
    const std::string id = Picked(0);
    RunGuarded(ErrorTrap, {[&] {
        // No row was chosen: the field is refused and the list unloads.
        if (id.empty()) {
            RefuseInvalidId("Commodity", *target_.field);
            Unload();
            return;
        }
        // FindListSlot gives 0 when the ID is not in the key list.
        cur.CommodityNo = FindListSlot(cur.CommodityKeyList, id);
        if (cur.CommodityNo == 0) {
            // Not in the key list: nothing to load; the clerk chooses again.
            target_.field->SetFocus();
            target_.field->SetText("");
            return;
        }
        CurrentRecords read;
        // The load works on a copy, so when ReadLooked returns false the current records are left
        // untouched and the list unloads.
        if (!ReadLooked(folder(), kCommodityReads, [&] {
                read = cur;
                GetCommodity(folder(), read);
            }, target_.field)) {
            Unload();
            return;
        }
        cur = read;
        target_.field->SetText(id);
        // The target's name label is optional; the next-focus field is used without a check.
        if (target_.name_label) target_.name_label->SetCaption(cur.CurCommodity.CommodityName);
        target_.next_focus->SetFocus();
        Unload();
    }});
}

void CommodityPickList::Exit() { LeaveWithoutPick(*target_.field, false); }

}  // namespace corvane
