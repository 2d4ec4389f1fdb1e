#include "lookups/id_pick_list.h"

#include <cstdint>
#include <vector>

#include "common/records/codecs.h"
#include "common/trap/error_trap.h"
#include "common/records/step_file.h"
#include "common/text/text_helpers.h"
#include "lookups/list_order.h"
#include "lookups/record_blocks.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/external_sort.h"

namespace corvane {
namespace {

constexpr int kSlotLength = 9;
constexpr int kIdWidth = 8;
constexpr size_t kNameShown = 30;
// Index slots and master records are read a hundred at a time.
constexpr int kPerBlock = 100;

// The sort entry of one slot: the trimmed ID blank-padded to 8, the slot number as a Single in
// field form (4 characters), 4 blanks. Sorting the entries orders the list by ID; the slot
// number rides along to find the record again.
std::string SortEntry(const std::string& id, int64_t slot) {
    return PadRight(id, int{kIdWidth}) + MKS(static_cast<float>(slot)) + "    ";
}

}  // namespace

IdPickList::IdPickList(Application& app, const std::string& name, const IdMaster& master, const PickTarget& target)
    : LookupForm(app, name, master.caption, master.grid_caption, {"ID", "NAME"}), master_(master), target_(target) {}

void IdPickList::BuildList() {
    const std::string data = folder();
    StepFile file;
    RecordBlocks index(kSlotLength, kPerBlock);
    RecordBlocks master(master_.record_length, kPerBlock);
    int64_t n = 0;
    std::vector<std::string> entries;
    size_t next = 0;
    GuardedSteps step(ErrorTrap);

    step([&] { ReadListOrderFlag(data); });  // these lists are in ID order whatever it says
    step([&] { file.Open(DataFile(data, master_.master), master_.record_length, Access::ReadWrite, Share::Shared); });
    step([&] { n = file->RecordCount(); });
    step([&] { file.Close(); });
    // One entry more than there are slots: after sorting, the empty ones come first, so every
    // ID lies at 1 to n and index 0 is never shown.
    step([&] { entries.assign(static_cast<size_t>(n) + 1, std::string()); });
    step([&] { index.Open(DataFile(data, master_.index), Access::Read, Share::Default); });
    for (int64_t s = 1; s <= n; ++s) {
        step([&] {
            std::string id = index.Get(s).substr(0, kIdWidth);
            id = TrimBoth(NulsToSpaces(id));
            if (id.empty()) return;
            entries.at(next) = SortEntry(id, s);
            ++next;
        });
    }
    step([] { CloseAllFiles(); });
    step([&] { ExternalSort().Sort(entries); });
    step([&] { master.Open(DataFile(data, master_.master), Access::ReadWrite, Share::Shared); });
    for (size_t i = 1; i < entries.size(); ++i) {
        if (entries[i].empty()) continue;
        step([&] {
            const int32_t record = CLng(static_cast<double>(CVS(entries[i].substr(kIdWidth, 4))));
            if (record <= 0) return;
            const std::string text = master.Get(record);
            AddRow({text.substr(0, kIdWidth), text.substr(kIdWidth, kNameShown)});
        });
    }
    step([] { CloseAllFiles(); });
}

void IdPickList::Pick() {
    const std::string id = Picked(0);
    const std::string name = Picked(1);
    RunGuarded(ErrorTrap, {[&] {
        if (id.empty()) {
            RefuseInvalidId(master_.noun, *target_.field);
            return;  // the list stays loaded behind the asking screen
        }
        target_.next_focus->SetFocus();
        target_.field->SetText(TrimBoth(id));
        if (target_.name_label) target_.name_label->SetCaption(TrimBoth(name));
        Unload();
    }});
}

void IdPickList::Exit() { LeaveWithoutPick(*target_.field, true); }

}  // namespace corvane
