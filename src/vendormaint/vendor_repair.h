#pragma once
// The vendor-file repair: cleans every VENDOR.DAT record that the vendor index names and then
// rebuilds the index from the cleaned file.
#include <string>

#include "common/commodity/vendor_files.h"

namespace corvane {

// For each record whose index slot holds an ID, taken in the ascending order of those IDs: NULs in
// the ID, name, address and city, state and zip become blanks and the four are trimmed; a record
// whose ID is then empty is given the next number from 80000 on that no record uses as its ID;
// its commodities and check-off rates are cleared (amounts and the last 8 bytes stay). Records
// whose slot is free are left as they are. Ends with RebuildVendorList. Each record is read into
// `shared`, the screen's vendor record, which keeps the last record the repair read (its spare
// bytes go with the next vendor saved).
// VENDOR.DAT is held exclusively while records are rewritten. Errors
// go to the error trap; after a "Continue" the repair goes on with its next step.
void RepairVendorFile(const std::string& folder, VendorRecord& shared);

}  // namespace corvane
