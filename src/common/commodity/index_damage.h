#pragma once
// A slot index entry names a record of its master file by position; the entry is damaged when
// the record lies past the end of the master or holds another key. Shown or saved through, such
// an entry would load NUL bytes or overwrite another record, so every look-up refuses it.
#include <string>

namespace corvane {

// One index and its master as the look-ups check them.
struct IndexedMaster {
    const char* index;   // "SHIPLIST.DAT"
    const char* master;  // "SHIPPER.DAT"
    int record_length;
    int key_width;       // the key is the first key_width characters of a record
    const char* repair;  // what the clerk does about a damaged index
};

extern const IndexedMaster kIndexedVendors;
extern const IndexedMaster kIndexedShippers;
extern const IndexedMaster kIndexedContracts;
extern const IndexedMaster kIndexedTickets;

// Whether record `record` of the master holds key (cut or blank-padded to the key width): false
// past the end of the file or at another key. No error trap of its own.
bool MasterRecordHoldsKey(const std::string& folder, const IndexedMaster& master, int record, const std::string& key);

// The refusal of a damaged entry: names the index, the master and the repair.
std::string DamagedIndexMessage(const IndexedMaster& master);
inline constexpr const char* kDamagedIndexTitle = "DAMAGED INDEX";

}  // namespace corvane
