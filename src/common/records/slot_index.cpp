/*
 * Keeps a key index file whose records each hold slots_per_record entries, each a padded key and a
 * colon, with a blank key marking a free slot. Slot numbers count across records. Searches and
 * claims open the index with every other program locked out and scan its records in order, so
 * looking up a key and entering it into a free slot happen within one open.
 */
#include "common/records/slot_index.h"


#include "common/text/text_helpers.h"
#include "platform/files/held_folders.h"
#include "platform/files/record_file.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {

std::string SlotNeedle(const std::string& key, int key_width) { return PadRight(key, key_width) + ":"; }

std::string FreeSlot(int key_width) { return std::string(static_cast<size_t>(key_width), ' ') + ":"; }

// p is InStr's 1-based position. With key_width 8 an entry is 9 wide, so p 10 gives entry 2 and p
// 19 gives entry 3.
int EntryAtPosition(size_t p, int entry_width) {
    return static_cast<int>((p + static_cast<size_t>(entry_width) - 1) / static_cast<size_t>(entry_width));
}

bool RecordHoldsAKey(const std::string& path, int record_length, int key_width, int record) {
    if (record < 1 || !PathExists(path)) return false;
    RecordFile file(path, record_length, Access::Read, Share::Default);
    const bool inside = record <= file.RecordCount();
    const std::string key = inside ? file.Get(record).substr(0, static_cast<size_t>(key_width)) : std::string();
    file.Close();
    // False for a record past the file's end and for a key made only of blanks and NULs, the two
    // characters that the two-character string names.
    return key.find_first_not_of(std::string(" \0", 2)) != std::string::npos;
}

void SearchSlotIndex(const std::string& folder, const SlotIndexShape& shape, const std::string& key,
                     int& mode, int flag, const std::string& new_key, bool replace_key, int& slot) {
    const int slot_width = shape.key_width + 1;
    std::string all_free;
    for (int s = 0; s < shape.slots_per_record; ++s) all_free += FreeSlot(shape.key_width);
    const std::string needle = SlotNeedle(key, shape.key_width);
    // A blank key searches for the first free slot, so records whose slots are all free are not
    // skipped for it.
    const bool seeking_free = needle == FreeSlot(shape.key_width);

    RecordFile index(folder + shape.file, shape.record_length, Access::ReadWrite,
                     Share::LockReadWrite);
    slot = 0;
    for (int r = 1; r <= shape.records; ++r) {
        std::string record = index.Get(r);
        if (!seeking_free && record.compare(0, all_free.size(), all_free) == 0) continue;
        size_t p = InStr(record, needle);
        if (p == 0) continue;
        // With slots_per_record 10, record 3 and entry 4 give slot 24. slot stays 0 when no record
        // holds the needle.
        slot = shape.slots_per_record * (r - 1) + EntryAtPosition(p, slot_width);
        if (mode == 1) {
            mode = 0;
            if (flag == 0 || replace_key) {
                // Only key_width characters are replaced, so the entry keeps its colon.
                record.replace(p - 1, static_cast<size_t>(shape.key_width),
                               SlotNeedle(new_key, shape.key_width), 0,
                               static_cast<size_t>(shape.key_width));
            }
            // Written back whenever mode was 1, even when the key was left as it was.
            index.Put(r, record);
        }
        break;
    }
    index.Close();
}

EnteredSlot ClaimSlot(const std::string& folder, const SlotIndexShape& shape, const std::string& key) {
    const int slot_width = shape.key_width + 1;
    const std::string needle = SlotNeedle(key, shape.key_width);
    const std::string free = FreeSlot(shape.key_width);
    // A blank key would match a free slot, so it is refused before the index is opened.
    if (needle == free) Raise(err::IllegalFunctionCall);
    std::string all_free;
    for (int s = 0; s < shape.slots_per_record; ++s) all_free += free;

    EnteredSlot result;
    RecordFile index(folder + shape.file, shape.record_length, Access::ReadWrite, Share::LockReadWrite);
    int free_record = 0;
    size_t free_at = 0;
    std::string free_bytes;
    for (int r = 1; r <= shape.records; ++r) {
        std::string record = index.Get(r);
        // Looked for before the all-free skip below, so a record whose slots are all free can
        // still supply the first free slot.
        if (free_record == 0) {
            if (size_t p = InStr(record, free)) {
                free_record = r;
                free_at = p;
                free_bytes = record;
            }
        }
        if (record.compare(0, all_free.size(), all_free) == 0) continue;
        if (size_t p = InStr(record, needle)) {
            result.slot = shape.slots_per_record * (r - 1) + EntryAtPosition(p, slot_width);
            result.entry = SlotEntry::OnFile;
            index.Close();
            return result;
        }
    }
    if (free_record > 0) {
        free_bytes.replace(free_at - 1, static_cast<size_t>(shape.key_width), needle, 0,
                           static_cast<size_t>(shape.key_width));
        index.Put(free_record, free_bytes);
        result.slot = shape.slots_per_record * (free_record - 1) + EntryAtPosition(free_at, slot_width);
        result.entry = SlotEntry::Entered;
    }
    index.Close();
    return result;
}

}  // namespace corvane
