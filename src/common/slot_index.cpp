/*
 * Looks up a key in a slot index file whose records are runs of slots, each slot the key
 * blank-padded to key_width and followed by ":". SearchSlotIndex scans the records in order under
 * a read-write lock and returns the 1-based slot number in slot, or 0 when the key is not found.
 * With mode 1 it also writes the found record back and sets mode to 0.
 */
#include "common/slot_index.h"

#include "common/text_helpers.h"
#include "platform/files/record_file.h"

namespace corvane {

std::string SlotNeedle(const std::string& key, int key_width) { return PadRight(key, key_width) + ":"; }

std::string FreeSlot(int key_width) { return std::string(static_cast<size_t>(key_width), ' ') + ":"; }

int EntryAtPosition(size_t p, int entry_width) {
    // Rounds the 1-based position up to the entry it falls in: with entries of 5 characters,
    // position 6 gives entry 2 and position 1 gives entry 1.
    return static_cast<int>((p + static_cast<size_t>(entry_width) - 1) / static_cast<size_t>(entry_width));
}

size_t FindFrom1(const std::string& text, const std::string& needle) {
    size_t at = text.find(needle);
    return at == std::string::npos ? 0 : at + 1;
}

void SearchSlotIndex(const std::string& folder, const SlotIndexShape& shape, const std::string& key,
                     int& mode, int flag, const std::string& new_key, bool replace_key, int& slot) {
    const int slot_width = shape.key_width + 1;
    std::string all_free;
    for (int s = 0; s < shape.slots_per_record; ++s) all_free += FreeSlot(shape.key_width);
    const std::string needle = SlotNeedle(key, shape.key_width);
    const bool seeking_free = needle == FreeSlot(shape.key_width);

    RecordFile index(folder + shape.file, shape.record_length, Access::ReadWrite,
                     Share::LockReadWrite);
    slot = 0;
    for (int r = 1; r <= shape.records; ++r) {
        std::string record = index.Get(r);
        // A record whose slots are all free is skipped when looking for a real key. A search for a
        // blank key still reads it, to find a free slot.
        if (!seeking_free && record.compare(0, all_free.size(), all_free) == 0) continue;
        size_t p = FindFrom1(record, needle);
        if (p == 0) continue;
        slot = shape.slots_per_record * (r - 1) + EntryAtPosition(p, slot_width);
        if (mode == 1) {
            mode = 0;
            if (flag == 0 || replace_key) {
                // Overwrites only key_width characters, so the ":" stays. With flag nonzero and
                // replace_key false, the record is put back unchanged.
                record.replace(p - 1, static_cast<size_t>(shape.key_width),
                               SlotNeedle(new_key, shape.key_width), 0,
                               static_cast<size_t>(shape.key_width));
            }
            index.Put(r, record);
        }
        break;
    }
    index.Close();
}

}  // namespace corvane
