#pragma once
// The vendor index VENDLIST.DAT as this program grows and rebuilds it: slot n (an 8-character
// vendor ID, left-justified and blank-padded, then ":") names record n of VENDOR.DAT; 8 blanks
// and ":" is a free slot. The file is read as blocks of 100 slots and grown a whole block at a
// time. The look-up every program uses is FindVendorRecord (common/vendor_files.h).
#include <chrono>
#include <string>

#include "common/records/unit_of_work.h"

namespace corvane {

// Slot numbers are 16-bit signed integers wherever they are held, so the index stops at 327
// blocks (32,700 slots).
inline constexpr int kMaxVendorBlocks = 327;

// The slot of key (its first 8 characters) in the index. A key that is not there takes the first
// free slot in block order; when no slot is free a block of free slots is appended and its first
// free slot taken. Whenever a slot is returned, the key's slot text is written into it (also when
// it held the key already). added is 1 for a slot newly taken, 0 otherwise. slot 0 (added 0):
// no room, the index being full at kMaxVendorBlocks blocks; nothing is written. slot -1: the
// index is damaged (the key's entry names a record past the end of VENDOR.DAT or one that holds
// another ID, or the free slot names a record that holds a vendor); nothing is written.
//
// The scan and the write of the slot happen under one open that denies writes to other programs,
// so no other program can take the same slot in between. A missing index is created. Errors go
// to the error trap; after a "Continue" the routine goes on with its next step.
void FindOrAddVendorSlot(const std::string& folder, const std::string& key, int& slot, int& added);

// A vendor save or deletion as one unit of work: VENDLIST.DAT and VENDOR.DAT held with other
// programs locked out (waiting up to `wait` for another workstation's save) and room made for a
// new block and a new vendor, before the first write. Error 70 or 61 with nothing written.
void HoldVendorFiles(UnitOfWork& unit, const std::string& folder, std::chrono::milliseconds wait);

// Rewrites the index from VENDOR.DAT: slot r gets the trimmed ID of record r (a blank ID gives a
// free slot, NUL bytes stay NULs), and every slot after the last record is freed, up to the end of
// the file or of the blocks the records need, whichever is further; the file is never shortened.
// A missing VENDOR.DAT is reported by the error trap as a file not found.
void RebuildVendorList(const std::string& folder);

}  // namespace corvane
