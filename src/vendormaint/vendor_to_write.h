#pragma once
// What a save of a vendor the screen looked up writes: the fields the clerk changed as typed,
// every other field as the vendor file holds it under the save's hold, so that what a ticket, a
// payment or another clerk saved for the vendor since the look-up stays as it was saved. A field
// the clerk changed that was itself changed on file since the look-up is not written over: the
// clerk decided it from what the screen showed, which no longer holds.
#include <array>
#include <optional>

#include "common/commodity/vendor_files.h"

namespace corvane {

// The vendor screen's fields in record order: name, address, city-state-zip, the five amounts
// (YTD business, YTD paid, PTD business, PTD paid, outstanding), the five commodities, the five
// check-off rates.
inline constexpr int kVendorScreenFields = 18;
using VendorFieldFlags = std::array<bool, kVendorScreenFields>;

// `typed`: the vendor as the save read it from the screen; `changed`: the fields the clerk changed
// since the look-up; `looked_up`: the vendor as the look-up read it; `stored`: as the file holds it
// now. The record to write (its ID as typed, its spare bytes as stored), or nothing where a field
// the clerk changed no longer holds on file what the look-up read.
std::optional<VendorRecord> VendorToWrite(const VendorRecord& typed, const VendorFieldFlags& changed,
                                          const VendorRecord& looked_up, const VendorRecord& stored);

}  // namespace corvane
