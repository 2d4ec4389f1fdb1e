/*
 * Locates vendor and shipper master records through their slot indexes, and moves the current
 * vendor or shipper record between the master files and CurrentRecords. FindIdRecord first makes
 * the index a whole number of blocks by padding it one 9-byte slot at a time. It then reopens the
 * index as 900-byte blocks and searches each block for the key's slot text, returning the master
 * record number. The Get and Put routines read or write at the record number the caller has
 * already set in CurrentRecords.
 */
#include "common/text/text_helpers.h"
#include "platform/files/held_folders.h"
#include "common/commodity/current_records.h"
#include "common/commodity/vendor_files.h"
#include "common/commodity/index_damage.h"


#include "common/records/record_io.h"
#include "common/records/slot_index.h"

namespace corvane {
namespace {

constexpr RecordPlace kVendorPlace{"VENDOR.DAT", VendorRecord::kLength, Access::ReadWrite, Share::LockReadWrite};
constexpr RecordPlace kShipperPlace{"SHIPPER.DAT", ShipperRecord::kLength, Access::ReadWrite,
                                    Share::LockReadWrite};

int FindIdRecord(const std::string& folder, const char* index_file, const std::string& key) {
    const std::string path = folder + index_file;
    {
        RecordFile blocks(path, kIdBlockLength, Access::Read, Share::Default);
        // The index is opened as blocks only to test its length, and closed before the padding
        // below opens it again with one slot per record.
        const bool whole_blocks = blocks.ByteLength() % kIdBlockLength == 0;
        blocks.Close();
        if (!whole_blocks) {
            // Complete the last block with free slots so that the index reads as whole blocks.
            RecordFile slots(path, kIdSlotLength, Access::ReadWrite, Share::Default);
            int64_t n = slots.RecordCount();
            const std::string free_slot = FreeSlot(kIdSlotLength - 1);
            // Pads up to the next multiple of 100 slots: an index of 250 slots gains slots 251 to
            // 300.
            while (n % kIdBlockSlots != 0) {
                ++n;
                slots.Put(n, free_slot);
            }
            slots.Close();
        }
    }
    RecordFile blocks(path, kIdBlockLength, Access::Read, Share::Default);
    const std::string needle = SlotNeedle(key, kIdSlotLength - 1);
    const int64_t count = blocks.RecordCount();
    for (int64_t b = 1; b <= count; ++b) {
        size_t p = InStr(blocks.Get(b), needle);
        if (p > 0) {
            blocks.Close();
            // InStr gives a 1-based position and 0 when the needle is absent. Each earlier block
            // adds 100 to the slot found within the block, so slot 5 of block 3 is record 205.
            return EntryAtPosition(p, kIdSlotLength) + kIdBlockSlots * static_cast<int>(b - 1);
        }
    }
    blocks.Close();
    return 0;
}

}  // namespace

int FindVendorRecord(const std::string& folder, const std::string& key) {
    return FindIdRecord(folder, "VENDLIST.DAT", key);
}

int FindShipperRecord(const std::string& folder, const std::string& key) {
    return FindIdRecord(folder, "SHIPLIST.DAT", key);
}

bool VendorRecordHoldsKey(const std::string& folder, int record, const std::string& key) {
    return MasterRecordHoldsKey(folder, kIndexedVendors, record, key);
}

// Vendors go through the guarded read and write, shippers through the plain ones.
void GetVendor(const std::string& folder, CurrentRecords& cur) { ReadRecordGuarded(folder, kVendorPlace, cur.VendorRecNo, cur.CurVendor); }
void PutVendor(const std::string& folder, CurrentRecords& cur) { WriteRecordGuarded(folder, kVendorPlace, cur.VendorRecNo, cur.CurVendor); }
void GetShipper(const std::string& folder, CurrentRecords& cur) { ReadRecord(folder, kShipperPlace, cur.ShipperRecNo, cur.CurShipper); }
void PutShipper(const std::string& folder, CurrentRecords& cur) { WriteRecord(folder, kShipperPlace, cur.ShipperRecNo, cur.CurShipper); }

}  // namespace corvane
