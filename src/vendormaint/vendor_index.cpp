#include "vendormaint/vendor_index.h"

#include <algorithm>
#include <cstdint>

#include "common/trap/error_trap.h"
#include "common/records/slot_index.h"
#include "common/records/step_file.h"
#include "common/records/unit_of_work.h"
#include "common/text/text_helpers.h"
#include "common/commodity/vendor_files.h"
#include "platform/files/held_folders.h"
#include "platform/files/record_file.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/guarded.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace {

constexpr const char* kIndexFile = "VENDLIST.DAT";
constexpr const char* kVendorFile = "VENDOR.DAT";
constexpr int kIdWidth = kIdSlotLength - 1;

// A block of 100 free slots.
std::string FreeBlock() {
    std::string block;
    for (int s = 0; s < kIdBlockSlots; ++s) block += FreeSlot(kIdWidth);
    return block;
}

// The slot at 1-based position p of block b.
int SlotAt(size_t p, int64_t b) {
    return EntryAtPosition(p, kIdSlotLength) + kIdBlockSlots * static_cast<int>(b - 1);
}

// The blocks that can be addressed: the file's block count, at most kMaxVendorBlocks.
int64_t UsableBlocks(const RecordFile& index) {
    return std::min<int64_t>(index.RecordCount(), kMaxVendorBlocks);
}

// The first free slot of the index, 0 when none.
int FirstFreeSlot(const RecordFile& index) {
    const std::string free_slot = FreeSlot(kIdWidth);
    const int64_t blocks = UsableBlocks(index);
    for (int64_t b = 1; b <= blocks; ++b) {
        const size_t p = InStr(index.Get(b), free_slot);
        if (p > 0) return SlotAt(p, b);
    }
    return 0;
}

// Whether a free slot may take a new vendor: its record lies past the end of VENDOR.DAT or holds
// no vendor (a blank or never written ID). A free slot at a record that holds a vendor is
// damage: the new vendor would overwrite that one.
bool FreeForNewVendor(const std::string& folder, int slot) {
    return !RecordHoldsAKey(DataFile(folder, kVendorFile), VendorRecord::kLength, kIdWidth, slot);
}

}  // namespace

void HoldVendorFiles(UnitOfWork& unit, const std::string& folder, std::chrono::milliseconds wait) {
    const std::string index = DataFile(folder, kIndexFile);
    const std::string vendors = DataFile(folder, kVendorFile);
    unit.HoldAll({{index, kIdBlockLength}, {vendors, VendorRecord::kLength}}, wait);
    // The index may grow by a block; a new vendor goes into a freed record or the next one.
    try {
        UnitOfWork::ReserveRecords(index, kIdBlockLength, unit.File(index).RecordCount() + 1);
        UnitOfWork::ReserveRecords(vendors, VendorRecord::kLength, unit.File(vendors).RecordCount() + 1);
    } catch (const RuntimeError&) {
        unit.Release();  // before the trap's message, which may end the program
        throw;
    }
}

void FindOrAddVendorSlot(const std::string& folder, const std::string& key, int& slot, int& added) {
    slot = 0;
    added = 0;
    const std::string key_slot = SlotNeedle(key, kIdWidth);
    const std::string free_slot = FreeSlot(kIdWidth);
    int found = 0;
    int first_free = 0;
    int result = 0;
    int is_new = 0;
    StepFile blocks;
    StepFile slots;

    GuardedSteps step(ErrorTrap);
    step([&] {
        blocks.Open(DataFile(folder, kIndexFile), kIdBlockLength, Access::ReadWrite, Share::LockWrite);
    });
    step([&] {
        // The key wins over a free slot of an earlier block; the first free slot is the lowest.
        const int64_t count = UsableBlocks(*blocks);
        for (int64_t b = 1; b <= count; ++b) {
            const std::string block = blocks->Get(b);
            const size_t p = InStr(block, key_slot);
            if (p > 0) {
                found = SlotAt(p, b);
                break;
            }
            const size_t q = InStr(block, free_slot);
            if (q > 0 && first_free == 0) first_free = SlotAt(q, b);
        }
    });
    step([&] {
        if (found != 0) {
            result = found;
        } else if (first_free != 0) {
            result = first_free;
            is_new = 1;
        } else {
            // Every slot is taken: append a block of free slots after the last one, unless the
            // index is already as large as slot numbers allow.
            const int64_t length = blocks->ByteLength();
            const double next = RoundHalfEven(static_cast<double>(length) / kIdBlockLength + 1);
            if (next <= kMaxVendorBlocks) {
                blocks->Put(static_cast<int64_t>(next), FreeBlock());
                result = FirstFreeSlot(*blocks);
                is_new = result != 0 ? 1 : 0;
            }
        }
    });
    step([&] {
        // An entry at a record that holds another vendor (or, for the key, at none) is damage:
        // nothing is written.
        const bool master = PathExists(DataFile(folder, kVendorFile));
        if (result >= 1 && !(is_new ? FreeForNewVendor(folder, result) : master && VendorRecordHoldsKey(folder, result, key)))
            result = -1;
    });
    if (result >= 1) {
        // Written through a slot-sized view while the block view still holds the file.
        step([&] {
            slots.Open(DataFile(folder, kIndexFile), kIdSlotLength, Access::ReadWrite, Share::LockWrite);
        });
        step([&] { slots->Put(result, key_slot); });
        step([&] { slots.Close(); });
    }
    step([&] { blocks.Close(); });
    slot = result;
    added = result >= 1 ? is_new : 0;
}

void RebuildVendorList(const std::string& folder) {
    StepFile vendors;
    StepFile index;
    int64_t records = 0;

    GuardedSteps step(ErrorTrap);
    step([&] { vendors.Open(DataFile(folder, kVendorFile), VendorRecord::kLength, Access::Read, Share::Default); });
    step([&] { records = vendors->RecordCount(); });
    step([&] { vendors.Close(); });
    step([&] {
        // Free the blocks the records need and every block after them that the file holds, so
        // that no slot beyond the last record keeps an ID that names no vendor.
        index.Open(DataFile(folder, kIndexFile), kIdBlockLength, Access::ReadWrite, Share::Default);
        const int64_t needed = static_cast<int64_t>(RoundHalfEven(static_cast<double>(records) / 100 + 0.5));
        const int64_t length = index->ByteLength();
        const int64_t held = (length + kIdBlockLength - 1) / kIdBlockLength;
        const std::string free_block = FreeBlock();
        for (int64_t b = 1; b <= std::max(needed, held); ++b) index->Put(b, free_block);
        index.Close();
    });
    step([&] {
        index.Open(DataFile(folder, kIndexFile), kIdSlotLength, Access::ReadWrite, Share::Default);
        vendors.Open(DataFile(folder, kVendorFile), VendorRecord::kLength, Access::Read, Share::Default);
        records = vendors->RecordCount();
    });
    for (int64_t r = 1; r <= records && !step.left(); ++r) {
        step([&] { index->Put(r, PadRight(TrimBoth(vendors->Get(r).substr(0, kIdWidth)), int{kIdWidth}) + ":"); });
    }
    step([&] { CloseAllFiles(); });
}

}  // namespace corvane
