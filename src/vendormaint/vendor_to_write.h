#pragma once
// What a save of a vendor the screen looked up writes: the fields the clerk changed as typed,
// every other field as the vendor file holds it under the save's hold, so that what a ticket, a
// payment or another clerk saved for the vendor since the look-up stays as it was saved. A field
// the clerk changed that was itself changed on file since the look-up is not written over: the
// clerk decided it from what the screen showed, which no longer holds.
#include <array>
#include <string>
#include <vector>

#include "common/commodity/vendor_files.h"

namespace corvane {

// The vendor screen's fields in record order: name, address, city-state-zip, the five amounts
// (YTD business, YTD paid, PTD business, PTD paid, outstanding), the five commodities, the five
// check-off rates.
inline constexpr int kVendorScreenFields = 18;
using VendorFieldFlags = std::array<bool, kVendorScreenFields>;

// The fields a save tests, in record order: the three texts, the five amounts and the five
// commodity rows. A row is one field, its commodity and its check-off rate together: a rate is
// the rate of its row's commodity, so one clerk's commodity beside another clerk's rate would
// charge a rate nobody gave that commodity.
inline constexpr int kVendorSaveFields = 13;
// The screen fields (indexes of VendorFieldFlags) of save field `field`: one, or a row's two.
std::vector<int> ScreenFieldsOf(int field);
// Save field `field` as the clerk knows it, by the labels on the screen.
std::string SaveFieldName(int field);
// Whether the clerk changed save field `field`, given the screen fields the clerk changed: any of
// its screen fields (a row's rate typed, its commodity left as shown, is the row changed).
bool ClerkChanged(const VendorFieldFlags& changed, int field);

struct VendorWrite {
    // The record to write (its ID as typed, its spare bytes as stored), where nothing conflicts.
    VendorRecord record;
    // The save fields the clerk changed that the file no longer holds as the look-up read them,
    // in record order: where there is one, nothing is to be written.
    std::vector<int> conflicts;
};

// `typed`: the vendor as the save read it from the screen; `changed`: the screen fields the clerk
// changed since the look-up; `left_over`: the screen fields whose text the look-up did not set (a
// commodity of a row the vendor has none in keeps what the vendor shown before had there);
// `looked_up`: the vendor as the look-up read it; `stored`: as the file holds it now.
//
// A row the clerk did not change is written as stored. Of a row the clerk changed, the half left
// as shown is written as the screen shows it: as stored where the look-up showed it from the
// record (a rate shown to 4 decimals is never written back rounded), as shown where it was left
// over (the commodity beside the rate the clerk typed is the one the clerk saw).
VendorWrite VendorToWrite(const VendorRecord& typed, const VendorFieldFlags& changed,
                          const VendorFieldFlags& left_over, const VendorRecord& looked_up,
                          const VendorRecord& stored);

// The screen fields a save refused for `conflicts` shows as the vendor file holds them, given the
// screen fields the clerk changed: every screen field of a save field the refusal names or the
// clerk did not change. A save field the clerk changed that the refusal does not name stays on the
// screen whole, as the clerk saw it at the Save: the next Save takes it as one, as this one did,
// so a row whose rate the clerk typed keeps the commodity it showed beside it, one left over from
// the vendor shown before included, and is stored with it.
VendorFieldFlags ShownAsStored(const VendorFieldFlags& changed, const std::vector<int>& conflicts);

}  // namespace corvane
