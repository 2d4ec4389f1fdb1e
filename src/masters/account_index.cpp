#include "masters/account_index.h"

#include "common/records/unit_of_work.h"
#include "common/records/slot_index.h"
#include "masters/account_masters.h"
#include "platform/files/record_file.h"

namespace corvane {
namespace {

constexpr int kIdWidth = 4;
constexpr int kSlotWidth = kIdWidth + 1;

// The account number of the first slot holding needle, 0 when none does.
int Search(const RecordFile& index, const std::string& needle) {
    const int64_t records = index.RecordCount();
    for (int64_t r = 1; r <= records; ++r) {
        const size_t p = index.Get(r).find(needle);
        if (p != std::string::npos) {
            return EntryAtPosition(p + 1, kSlotWidth) + AccountListRecord::kSlots * static_cast<int>(r - 1);
        }
    }
    return 0;
}

}  // namespace

std::string FreeAccountListRecord() {
    std::string record;
    for (int k = 0; k < AccountListRecord::kSlots; ++k) record += FreeSlot(kIdWidth);
    return record;
}

int FindAccountSlot(const std::string& folder, const std::string& id) {
    const std::string needle = SlotNeedle(id.substr(0, kIdWidth), kIdWidth);
    const int length = kAccountListFile.length;
    {
        RecordFile index(DataFile(folder, kAccountListFile.name), length, Access::ReadWrite, Share::Shared);
        const int found = Search(index, needle);
        if (found != 0 || needle != FreeSlot(kIdWidth)) return found;
    }
    // No free slot: grow the index while no other program can use it. Another program may have
    // grown it between the two opens, so look again before appending.
    const std::string path = DataFile(folder, kAccountListFile.name);
    UnitOfWork unit;
    // Another program holds the index alone only while it appends a record.
    unit.Hold(path, length, kUnitHoldWait);
    unit.Describe("the growth of the account index (ACCTLIST.DAT)");
    RecordFile& index = unit.File(path);
    int found = Search(index, needle);
    while (found == 0) {
        index.Put(index.ByteLength() / length + 1, FreeAccountListRecord());
        found = Search(index, needle);
    }
    unit.Commit();
    return found;
}

}  // namespace corvane
