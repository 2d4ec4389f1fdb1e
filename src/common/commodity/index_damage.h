#pragma once
// A slot index entry names a record of its master file by position; the entry is damaged when
// the record lies past the end of the master or holds another key. Shown or saved through, such
// an entry would load NUL bytes or overwrite another record, so every look-up refuses it. A save
// that a workstation stopped in the middle of leaves the index and the master apart until its
// journal is rolled back: a look-up has that work undone before it reads them (LookUpIndexed), so
// that what it calls damaged is so.
#include <string>

namespace corvane {

// One index and its master as the look-ups check them.
struct IndexedMaster {
    const char* index;   // "SHIPLIST.DAT"
    const char* master;  // "SHIPPER.DAT"
    int record_length;
    int key_width;       // the key is the first key_width characters of a record
    const char* repair;  // what the clerk does about a damaged index
    // The record the index names for a key (0: not there), as the programs look keys up.
    int (*find)(const std::string& folder, const std::string& key);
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

// A key looked up through its index, the record found checked against the key.
struct IndexedLookUp {
    enum class Kind {
        Absent,   // the key is not in the index
        Found,    // at `record`, which holds it
        Damaged,  // the index names a record that does not hold it: `title`, `text` the verdict
        Waits,    // the work of a stopped program over the files waits to be undone: `title`, `text`
                  // say so in place of a verdict
    };
    Kind kind = Kind::Absent;
    int record = 0;  // Found: the record
    std::string title, text;
    bool refused() const { return kind == Kind::Damaged || kind == Kind::Waits; }
};

// Looks key up in the index and checks the record it names, once the work of programs stopped in
// the middle of writing the index or the master is undone (LookedRead, which tells the clerk; the
// two taken together, platform/files/taken_together.h):
// an entry apart from its master is then damaged (DamagedIndexMessage), and a key found is on
// file. No error trap of its own beyond the look-up's.
IndexedLookUp LookUpIndexed(const std::string& folder, const IndexedMaster& master, const std::string& key);
// The same look-up as the files lie, never Waits: for a read that goes on to read the record it
// finds (or other files), run whole under one look before it and one after it (ReadLooked,
// LookedRead) over files that name the index and the master.
IndexedLookUp FindIndexed(const std::string& folder, const IndexedMaster& master, const std::string& key);

}  // namespace corvane
