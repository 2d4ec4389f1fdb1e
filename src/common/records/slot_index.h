#pragma once
// Key lists and slot indexes: fixed-width entries of a key followed by ":". A key is sought as
// its first `key_width` characters (blank-padded) plus ":", compared exactly, so a blank key
// finds the first free entry. Keys never contain ":", so a match always starts on an entry
// boundary.
#include <string>

namespace corvane {

// The text a key is sought as: the first key_width characters of (key followed by blanks), ":".
std::string SlotNeedle(const std::string& key, int key_width);

// The free-slot text: key_width blanks and ":".
std::string FreeSlot(int key_width);

// The entry number of a match at 1-based position p in a text of entries of entry_width
// characters: Int((p + entry_width - 1) / entry_width), 0 for p = 0.
int EntryAtPosition(size_t p, int entry_width);

// A slot index of records holding slots_per_record slots each (CONTLIST.DAT: 60 records of 25
// slots of 10 characters; TICKLIST.DAT: 500 records of 28 slots of 9 characters). Records that
// hold only free slots are skipped unless a free slot is sought; records of NUL bytes hold no
// free slot.
struct SlotIndexShape {
    const char* file;
    int record_length;
    int records;
    int slots_per_record;
    int key_width;  // the slot is key_width characters and ":"
};

inline constexpr SlotIndexShape kContractIndex{"CONTLIST.DAT", 256, 60, 25, 9};
inline constexpr SlotIndexShape kTicketIndex{"TICKLIST.DAT", 256, 500, 28, 8};

// Whether record `record` of the record file at `path` holds a key: its first key_width
// characters are not all blanks and NULs. A missing file or a record past its end holds none.
// No error trap of its own.
bool RecordHoldsAKey(const std::string& path, int record_length, int key_width, int record);

// The search of such an index, shared by the contract and the ticket slot routines; see
// FindContractSlot and FindTicketSlot for the modes. With mode 1 and flag 0 (add), new_key is the
// key to enter and key is sought empty (the first free slot); with mode 1 and another flag,
// new_key replaces the key found (replace_key false: the record is written back unchanged).
// Sets slot (0 when absent) and, when a record was written, mode 0. The index is opened for
// reading and writing with others locked out and closed before returning.
void SearchSlotIndex(const std::string& folder, const SlotIndexShape& shape, const std::string& key,
                     int& mode, int flag, const std::string& new_key, bool replace_key, int& slot);

// What entering a key into a slot index came to.
enum class SlotEntry {
    Entered,  // the key went into the first free slot
    OnFile,   // the key was already entered; nothing was written
    Full,     // the key is absent and no slot is free; nothing was written
};

struct EnteredSlot {
    int slot = 0;  // the key's slot (0 when the index is full)
    SlotEntry entry = SlotEntry::Full;
};

// Enters a key unless it is already in the index, in one open of the index with others locked
// out, so that no other program can enter the same key between the look-up and the entry:
// OnFile with the key's slot when it is already entered, else Entered with the first free slot,
// which receives the key, or Full (slot 0) when no slot is free. A blank key is refused as
// error 5 (a free slot is no key). No error trap of its own; the index is closed before
// returning.
EnteredSlot ClaimSlot(const std::string& folder, const SlotIndexShape& shape, const std::string& key);

}  // namespace corvane
