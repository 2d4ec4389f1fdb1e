/*
 * Finds, claims and replaces ticket numbers in the TICKLIST.DAT slot index, and reads and writes
 * tickets and the next-ticket counter. FindTicketSlot is the shared search; FindTicket and
 * ReplaceTicket only choose its mode and flag, while EnterTicket claims a slot through ClaimSlot.
 * GetTicket and PutTicket move CurTicket at TicketSlot, and the counter routines work on record 1
 * of NXTICK.DAT.
 */
#include "common/commodity/current_records.h"
#include "common/commodity/ticket_files.h"

#include "common/trap/error_trap.h"
#include "common/records/record_io.h"
#include "common/records/slot_index.h"
#include "platform/runtime/conversions.h"

namespace corvane {
namespace {
constexpr RecordPlace kTicketPlace{"TICKET.DAT", TicketRecord::kLength, Access::ReadWrite, Share::LockReadWrite};
constexpr RecordPlace kNextTicketPlace{"NXTICK.DAT", NextTicketRecord::kLength, Access::ReadWrite,
                                       Share::LockReadWrite};
}  // namespace

void FindTicketSlot(const std::string& folder, int& slot, std::string& ticketNo, int& mode, int flag,
                    std::string& newKey) {
    RunGuarded(ErrorTrap, {
        [&] {
            if (mode == 1 && flag == 0) {
                // The new key is cut or padded to one character more than the index key width, and
                // the number is emptied so the search seeks a free slot.
                newKey = SlotNeedle(ticketNo, kTicketIndex.key_width + 1).substr(0, kTicketIndex.key_width + 1);
                ticketNo.clear();
            }
        },
        [&] { SearchSlotIndex(folder, kTicketIndex, ticketNo, mode, flag, newKey, true, slot); },
        [&] { CloseAllFiles(); },
    });
}

int FindTicket(const std::string& folder, const std::string& ticketNo) {
    int slot = 0, mode = 0;
    std::string key = ticketNo, unused;
    // Mode 0 makes a find. The new key plays no part in a find, but it must be a variable because
    // it is passed by reference.
    FindTicketSlot(folder, slot, key, mode, 0, unused);
    return slot;
}

EnteredSlot EnterTicket(const std::string& folder, const std::string& ticketNo) {
    return ClaimSlot(folder, kTicketIndex, ticketNo);
}

int ReplaceTicket(const std::string& folder, const std::string& ticketNo, const std::string& newTicketNo) {
    // Mode 1 with flag 1 makes a replace: the slot found for key is overwritten with replacement.
    int slot = 0, mode = 1;
    std::string key = ticketNo, replacement = newTicketNo;
    FindTicketSlot(folder, slot, key, mode, 1, replacement);
    return slot;
}

void GetTicket(const std::string& folder, CurrentRecords& cur) { ReadRecord(folder, kTicketPlace, cur.TicketSlot, cur.CurTicket); }

void PutTicket(const std::string& folder, CurrentRecords& cur) { WriteRecord(folder, kTicketPlace, cur.TicketSlot, cur.CurTicket); }

void GetNextTicket(const std::string& folder, CurrentRecords& cur) { ReadRecord(folder, kNextTicketPlace, 1, cur.NextTicketRec); }

void BumpNextTicket(const std::string& folder, CurrentRecords& cur) {
    // The value is widened to 64 bits so the sum itself cannot overflow. CLng narrows it back and
    // raises any overflow before the assignment, so the record is left unchanged.
    cur.NextTicketRec.NextTicket = CLng(int64_t{cur.NextTicketRec.NextTicket} + 1);
    // Nothing is read first, so whatever NextTicketRec holds, Carried5 included, replaces record
    // 1.
    WriteRecord(folder, kNextTicketPlace, 1, cur.NextTicketRec);
}

}  // namespace corvane
