// The slot-index searches over index files written from the input: the ticket and contract
// slot indexes (find, add, claim), the vendor and shipper ID indexes, and the in-memory key
// lists. A slot found is always within the index, and a key found is the key sought.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/commodity/commodity_files.h"
#include "common/commodity/contract_files.h"
#include "common/commodity/ticket_files.h"
#include "common/commodity/vendor_files.h"
#include "common/records/slot_index.h"
#include "common/text/text_helpers.h"
#include "fuzz_input.h"
#include "platform/files/record_file.h"
#include "platform/runtime/end_program.h"
#include "platform/runtime/runtime_error.h"

namespace {

using corvane::fuzz::FuzzInput;

// Checks the in-memory key-list search. The width is 1 to 16, and the needle is that width plus a
// ':' at the end. InStr gives a 1-based position, with 0 meaning not found, so a found needle must
// start at p - 1. The entry number is bounded by the list's entries plus one: with width 3, an
// 8-byte list allows entries up to 8 / 4 + 1 = 3.
void InMemory(FuzzInput& in) {
    const int width = static_cast<int>(in.Number(1) % 16) + 1;
    const std::string key = in.Text();
    const std::string list = in.Rest();
    const std::string needle = corvane::SlotNeedle(key, width);
    if (needle.size() != static_cast<size_t>(width) + 1 || needle.back() != ':') std::abort();
    size_t p = corvane::InStr(list, needle);
    if (p != 0 && list.compare(p - 1, needle.size(), needle) != 0) std::abort();
    int entry = corvane::EntryAtPosition(p, width + 1);
    if (entry < 0 || static_cast<size_t>(entry) > list.size() / (width + 1) + 1) std::abort();
    (void)corvane::FindListSlot(list, key);
}

// Clears the scratch folder so the last input's files are gone, then writes the rest of the input
// as one index file. Choices 0 and 1 use the ticket list, 2 and 3 the contract list, 4 the vendor
// list and 5 the shipper list.
void InFiles(FuzzInput& in) {
    const auto& scratch = corvane::fuzz::Scratch();
    scratch.Clear();
    const uint32_t what = in.Number(1) % 6;
    const std::string key = in.Text();
    const char* file = what < 2 ? "TICKLIST.DAT" : what < 4 ? "CONTLIST.DAT" : what == 4 ? "VENDLIST.DAT" : "SHIPLIST.DAT";
    scratch.Write(file, in.Rest());
    const std::string& folder = scratch.path();
    try {
        switch (what) {
            case 0: {
                // The key's length being odd or even picks the search mode.
                int slot = 0, mode = static_cast<int>(key.size() % 2);
                std::string ticket = key, newKey = key;
                corvane::FindTicketSlot(folder, slot, ticket, mode, 0, newKey);
                // A slot may run from 0 up to kTicketSlots, both included.
                if (slot < 0 || slot > corvane::kTicketSlots) std::abort();
                break;
            }
            case 1: {
                corvane::EnteredSlot entered = corvane::EnterTicket(folder, key);
                if (entered.slot < 0 || entered.slot > corvane::kTicketSlots) std::abort();
                // A ticket just entered must then be found.
                if (corvane::FindTicket(folder, key) < 0) std::abort();
                break;
            }
            case 2:
            case 3: {
                int slot = 0, mode = static_cast<int>(what - 2);
                std::string contract = key;
                corvane::FindContractSlot(folder, mode, contract, slot, 0);
                // The slot bound is the index's records times its slots per record.
                const int capacity = corvane::kContractIndex.records * corvane::kContractIndex.slots_per_record;
                if (slot < 0 || slot > capacity) std::abort();
                if (corvane::FindContract(folder, key) < 0) std::abort();
                break;
            }
            case 4:
                // A negative result fails the check; any result of zero or more passes.
                if (corvane::FindVendorRecord(folder, key) < 0) std::abort();
                break;
            case 5:
                if (corvane::FindShipperRecord(folder, key) < 0) std::abort();
                break;
        }
    } catch (const corvane::ProgramEnded&) {
        // the error trap ended the program after its message
    } catch (const corvane::RuntimeError&) {
    }
    // Files opened by the searches are closed even after a caught error or a program end.
    corvane::CloseAllFiles();
}

}  // namespace

// The first number's parity picks the path, and the chosen path reads the rest of the same input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    if (in.Number(1) % 2 == 0) {
        InMemory(in);
    } else {
        InFiles(in);
    }
    return 0;
}
