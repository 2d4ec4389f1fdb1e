#pragma once
// Whole vendor files written and read in one go, for tests that need large indexes or compare
// every byte of a file before and after.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/records/structure_record.h"
#include "common/commodity/vendor_files.h"
#include "support/folder_bytes.h"
#include "platform/files/record_file.h"

namespace corvane::testing {

// The slot text of an ID: cut or blank-padded to 8, then ":".
inline std::string SlotText(const std::string& id) {
    std::string slot = id.substr(0, 8);
    slot.resize(8, ' ');
    return slot + ":";
}

// The ID of slot s of a numbered index ("V00001" ...).
inline std::string NumberedId(int s) {
    std::string digits = std::to_string(s);
    return "V" + std::string(5 - std::min<size_t>(5, digits.size()), '0') + digits;
}

inline std::string FileBytes(const std::string& folder, const std::string& name) { return ReadBytes(folder + name); }

inline void WriteFileBytes(const std::string& folder, const std::string& name, const std::string& bytes) {
    std::ofstream(folder + name, std::ios::binary | std::ios::trunc) << bytes;
}

// VENDLIST.DAT of the given slots, slot s holding ids[s - 1]; with_vendors: VENDOR.DAT too, up
// to the last named vendor, record s the vendor ids[s - 1] (a blank ID where the slot is free),
// so that every entry names a record that holds its key.
inline void WriteIndex(const std::string& folder, const std::vector<std::string>& ids, bool with_vendors = false) {
    std::string bytes;
    for (const std::string& id : ids) bytes += SlotText(id);
    WriteFileBytes(folder, "VENDLIST.DAT", bytes);
    if (!with_vendors) return;
    size_t last = ids.size();
    while (last > 0 && ids[last - 1].empty()) --last;
    std::string vendors;
    for (size_t s = 0; s < last; ++s) {
        VendorRecord r;
        r.VendorId = SlotText(ids[s]).substr(0, 8);
        vendors += EncodeRecord(r);
    }
    WriteFileBytes(folder, "VENDOR.DAT", vendors);
}

// An index of `slots` slots, every one holding its numbered ID (with_vendors: as WriteIndex).
inline void WriteNumberedIndex(const std::string& folder, int slots, bool with_vendors = false) {
    std::vector<std::string> ids;
    for (int s = 1; s <= slots; ++s) ids.push_back(NumberedId(s));
    WriteIndex(folder, ids, with_vendors);
}

// Slot s of the index as it is on disk.
inline std::string SlotOf(const std::string& index_bytes, int s) {
    return index_bytes.substr(static_cast<size_t>(s - 1) * 9, 9);
}

// VENDOR.DAT of the given records.
inline void WriteVendors(const std::string& folder, const std::vector<VendorRecord>& records) {
    std::string bytes;
    for (const VendorRecord& r : records) bytes += EncodeRecord(r);
    WriteFileBytes(folder, "VENDOR.DAT", bytes);
}

}  // namespace corvane::testing
