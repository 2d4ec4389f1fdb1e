/*
 * Looks the key up and reads its record into a copy of the records under one ReadLooked, so cur
 * changes only after the whole read finishes.
 */
#include "lookups/keyed_read.h"

#include "lookups/refusal.h"

namespace corvane {

bool ReadKeyed(const std::string& folder, CurrentRecords& cur, const KeyedMaster& master, const std::string& key,
               IndexedLookUp& found, TextBox& field) {
    CurrentRecords read;
    if (!ReadLooked(folder, {master.indexed->index, master.indexed->master}, [&] {
            read = cur;
            found = FindIndexed(folder, *master.indexed, key);
            read.*master.slot = found.record;
            if (found.kind == IndexedLookUp::Kind::Found) master.get(folder, read);
        }, &field)) {
        // While a read waits, cur keeps all it held except this record number, which becomes 0.
        cur.*master.slot = 0;
        return false;
    }
    cur = read;
    return true;
}

}  // namespace corvane
