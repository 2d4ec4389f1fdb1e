/*
 * Describes the four indexed masters and checks every look-up of a key against the master record
 * its index names. FindIndexed asks the master's own find routine for a record.
 * MasterRecordHoldsKey then reads that record and compares its leading characters with the key. A
 * record past the end, or one holding another key, becomes Damaged, with text built by
 * DamagedIndexMessage. LookUpIndexed runs FindIndexed inside a look over both files, and gives
 * Waits in its place when unfinished work must be undone first.
 */
#include "common/commodity/index_damage.h"

#include "common/commodity/contract_files.h"
#include "common/commodity/ticket_files.h"
#include "common/commodity/vendor_files.h"
#include "common/records/slot_index.h"
#include "platform/files/journal_recovery.h"
#include "platform/files/record_file.h"
#include "platform/files/taken_together.h"

namespace corvane {
namespace {
constexpr const char* kRestore = "Restore both files from the last backup, then enter this one again";
}  // namespace

// Vendors and shippers take kIdSlotLength - 1 as their key width; contracts and tickets take
// theirs from their slot index descriptions.
const IndexedMaster kIndexedVendors{"VENDLIST.DAT", "VENDOR.DAT", VendorRecord::kLength, kIdSlotLength - 1,
                                  "Type QUAFMIX as the vendor ID in vendor maintenance to rebuild the index, then "
                                  "ZIRGOPAW to repair the vendor file",
                                  FindVendorRecord};
const IndexedMaster kIndexedShippers{"SHIPLIST.DAT", "SHIPPER.DAT", ShipperRecord::kLength, kIdSlotLength - 1, kRestore,
                                  FindShipperRecord};
const IndexedMaster kIndexedContracts{"CONTLIST.DAT", "CONTRACT.DAT", ContractRecord::kLength,
                                   kContractIndex.key_width, kRestore, FindContract};
const IndexedMaster kIndexedTickets{"TICKLIST.DAT", "TICKET.DAT", TicketRecord::kLength, kTicketIndex.key_width,
                                  kRestore, FindTicket};

bool MasterRecordHoldsKey(const std::string& folder, const IndexedMaster& master, int record, const std::string& key) {
    RecordFile file(DataFile(folder, master.master), master.record_length, Access::Read, Share::Default);
    // Records below 1 or past the record count are never read and give false.
    const bool inside = record >= 1 && record <= file.RecordCount();
    const std::string stored = inside ? file.Get(record).substr(0, master.key_width) : std::string();
    file.Close();
    // The key is cut or padded the same way the index search does it. For example, at width 9,
    // "AB" is compared as "AB" followed by 7 blanks.
    return inside && stored == SlotNeedle(key, master.key_width).substr(0, master.key_width);
}

IndexedLookUp LookUpIndexed(const std::string& folder, const IndexedMaster& master, const std::string& key) {
    IndexedLookUp found;
    // Both paths are passed so that the look can judge unfinished work over either file before the
    // find runs.
    const ReadLook look = LookedRead({folder + master.index, folder + master.master}, folder,
                                     [&] { TakeTogether([&] { found = FindIndexed(folder, master, key); }); });
    // The result of the find is dropped whenever the look reports waiting work.
    if (look.waits()) return IndexedLookUp{IndexedLookUp::Kind::Waits, 0, look.title, look.text};
    return found;
}

IndexedLookUp FindIndexed(const std::string& folder, const IndexedMaster& master, const std::string& key) {
    IndexedLookUp found;
    found.record = master.find(folder, key);
    if (found.record <= 0) {
        // Negative results are folded into 0, so Absent always carries record 0.
        found.record = 0;
        return found;
    }
    if (MasterRecordHoldsKey(folder, master, found.record, key)) {
        found.kind = IndexedLookUp::Kind::Found;
        return found;
    }
    // Record 0 in a Damaged result keeps callers from using the slot the index wrongly named.
    return IndexedLookUp{IndexedLookUp::Kind::Damaged, 0, kDamagedIndexTitle, DamagedIndexMessage(master)};
}

std::string DamagedIndexMessage(const IndexedMaster& master) {
    return std::string("Err....The index ") + master.index + " does not match " + master.master + "....Nothing was " +
           "loaded or written. " + master.repair + " !!";
}

}  // namespace corvane
