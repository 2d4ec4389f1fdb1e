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
                newKey = SlotNeedle(ticketNo, kTicketIndex.key_width + 1).substr(0, kTicketIndex.key_width + 1);
                ticketNo.clear();
            }
        },
        [&] { SearchSlotIndex(folder, kTicketIndex, ticketNo, mode, flag, newKey, true, slot); },
        [&] { CloseAllFiles(); },
    });
}

int ClaimTicketSlot(const std::string& folder, const std::string& ticketNo, bool& on_file) {
    int slot = 0;
    bool entered = false;
    ClaimSlot(folder, kTicketIndex, ticketNo, slot, entered);
    on_file = slot > 0 && !entered;
    return slot;
}

void GetTicket(const std::string& folder) { ReadRecord(folder, kTicketPlace, TicketSlot, CurTicket); }

void PutTicket(const std::string& folder) { WriteRecord(folder, kTicketPlace, TicketSlot, CurTicket); }

void GetNextTicket(const std::string& folder) { ReadRecord(folder, kNextTicketPlace, 1, NextTicketRec); }

void BumpNextTicket(const std::string& folder) {
    NextTicketRec.NextTicket = CLng(int64_t{NextTicketRec.NextTicket} + 1);
    WriteRecord(folder, kNextTicketPlace, 1, NextTicketRec);
}

}  // namespace corvane
