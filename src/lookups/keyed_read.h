#pragma once
// A key typed on a screen (a vendor, a shipper) looked up through its index and the record it
// names read into the program's records, as saved: the look-up and the read are one read under
// one look before it and one after it (ReadLooked), so that neither shows what a program stopped
// in its save half wrote.
#include <string>

#include "common/commodity/current_records.h"
#include "common/commodity/index_damage.h"
#include "common/commodity/vendor_files.h"
#include "platform/forms/controls.h"

namespace corvane {

// A master as a screen reads it by key: its index, where the records keep its record number, and
// the routine that reads its record there.
struct KeyedMaster {
    const IndexedMaster* indexed;
    int CurrentRecords::*slot;
    void (*get)(const std::string& folder, CurrentRecords& cur);
};
inline constexpr KeyedMaster kKeyedVendors{&kIndexedVendors, &CurrentRecords::VendorRecNo, GetVendor};
inline constexpr KeyedMaster kKeyedShippers{&kIndexedShippers, &CurrentRecords::ShipperRecNo, GetShipper};

// Looks `key` up in the master's index (`found`: Absent, Found or Damaged) and, where found, reads
// its record into `cur` at the record number it names (the number is 0 otherwise). False, with
// the number 0 and the clerk told at `field`, while the work of a stopped program over the index
// or the master waits.
bool ReadKeyed(const std::string& folder, CurrentRecords& cur, const KeyedMaster& master, const std::string& key,
               IndexedLookUp& found, TextBox& field);

}  // namespace corvane
