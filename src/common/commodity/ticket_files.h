#pragma once
// Scale tickets: TICKET.DAT, its slot index TICKLIST.DAT (500 records of 28 slots, 14,000
// tickets at most, slot n naming record n) and the next-ticket counter NXTICK.DAT.
//
// FindTicketSlot sets TicketSlot; GetTicket and PutTicket read and write CurTicket there.
#include <cstdint>
#include <string>

#include "common/records/slot_index.h"
#include "common/records/structure_record.h"

namespace corvane {

struct CurrentRecords;

// TICKET.DAT, 164 bytes; record number = the ticket's TICKLIST.DAT slot. Weights, moisture, test
// weight and foreign matter in hundredths; money in cents; dates Julian day numbers (0 = none).
struct TicketRecord {
    static constexpr int kLength = 164;
    std::string TicketNo = Nuls(8);     // 1: digits, left-justified; blank = free
    int32_t TicketDate = 0;             // 9
    std::string ContractId = Nuls(9);   // 13
    std::string CommodityId = Nuls(4);  // 22
    std::string VendorId = Nuls(8);     // 26
    std::string ShipperId = Nuls(8);    // 34
    int32_t GrossWeight = 0;      // 42
    int32_t TareWeight = 0;       // 46
    int32_t NetWeight = 0;        // 50
    int32_t MoistureLevel = 0;    // 54
    int32_t ShrunkWeightPay = 0;  // 58
    int32_t ShrunkWeightInv = 0;  // 62
    int32_t TestWeight = 0;       // 66
    int32_t ForeignMatter = 0;    // 70
    int32_t CostPerUnit = 0;      // 74: x 10000
    int32_t CommodityCost = 0;    // 78
    int32_t FreightCost = 0;      // 82
    std::string InvoiceNo = Nuls(6);    // 86
    std::string InventoryNo = Nuls(4);  // 92: commodity ID the delivery enters inventory under
    int32_t ShipperPaid = 0;               // 96: 0 when saved
    int32_t ShipperCheckDate = 0;          // 100: 0 when saved
    std::string ShipperCheckNo = Nuls(6);  // 104: blanks when saved
    int32_t AmountPaid = 0;           // 110
    int32_t DatePaid = 0;             // 114
    std::string CheckNo = Nuls(6);    // 118
    int32_t CheckoffAmount = 0;       // 124
    int32_t NetToSupplier = 0;        // 128: CommodityCost - CheckoffAmount
    std::string VoucherNo = Nuls(13);  // 132
    std::string TicketSpare = Nuls(20);  // 145: not used
};

template <class F>
void VisitFields(TicketRecord& r, F& f) {
    f.Text(r.TicketNo, 8);
    f.Long(r.TicketDate);
    f.Text(r.ContractId, 9);
    f.Text(r.CommodityId, 4);
    f.Text(r.VendorId, 8);
    f.Text(r.ShipperId, 8);
    f.Long(r.GrossWeight);
    f.Long(r.TareWeight);
    f.Long(r.NetWeight);
    f.Long(r.MoistureLevel);
    f.Long(r.ShrunkWeightPay);
    f.Long(r.ShrunkWeightInv);
    f.Long(r.TestWeight);
    f.Long(r.ForeignMatter);
    f.Long(r.CostPerUnit);
    f.Long(r.CommodityCost);
    f.Long(r.FreightCost);
    f.Text(r.InvoiceNo, 6);
    f.Text(r.InventoryNo, 4);
    f.Long(r.ShipperPaid);
    f.Long(r.ShipperCheckDate);
    f.Text(r.ShipperCheckNo, 6);
    f.Long(r.AmountPaid);
    f.Long(r.DatePaid);
    f.Text(r.CheckNo, 6);
    f.Long(r.CheckoffAmount);
    f.Long(r.NetToSupplier);
    f.Text(r.VoucherNo, 13);
    f.Text(r.TicketSpare, 20);
}

// NXTICK.DAT record 1, 128 bytes: the next ticket number, then 124 characters carried unchanged.
struct NextTicketRecord {
    static constexpr int kLength = 128;
    int32_t NextTicket = 0;
    std::string Carried5 = Nuls(124);
};

template <class F>
void VisitFields(NextTicketRecord& r, F& f) {
    f.Long(r.NextTicket);
    f.Text(r.Carried5, 124);
}

// The index holds this many tickets at most.
inline constexpr int kTicketSlots = 14000;

// Works on TICKLIST.DAT (opened for reading and writing, others locked out):
//  - mode other than 1 (find): slot = the slot of ticketNo (cut or blank-padded to 8
//    characters), 0 if absent; an empty ticketNo finds the first free slot. Nothing is written.
//  - mode 1, flag 0 (add): newKey = ticketNo blank-padded to 9 characters, ticketNo becomes
//    empty, and the number goes into the first free slot: slot > 0 and mode 0, or slot 0 and
//    mode 1 when no slot is free.
//  - mode 1, flag not 0 (replace): finds ticketNo and overwrites its slot with the first 8
//    characters of newKey (a blank newKey frees the slot); mode 0 when found.
// Records holding only free slots are skipped unless a free slot is sought. At its end it closes
// every file the program has open. Guarded by the error trap.
void FindTicketSlot(const std::string& folder, int& slot, std::string& ticketNo, int& mode, int flag,
                    std::string& newKey);

// The index routines by what they do, each taking the folder and then the ticket number:
//  - FindTicket: the slot of ticketNo, 0 when it is not on file; an empty number finds the first
//    free slot (0 when the index is full). Guarded by the error trap, as FindTicketSlot.
//  - EnterTicket: the ticket save's claim of a slot, in one open of TICKLIST.DAT with others
//    locked out: OnFile with the number's slot when it is already on file (nothing written),
//    else Entered with the first free slot, which receives the number, or Full (slot 0). A free
//    slot is taken whatever its TICKET.DAT record still holds: a ticket deleted elsewhere leaves
//    its record and blanks only its slot, and the new ticket is written over it. An empty number
//    is error 5. No error trap of its own.
//  - ReplaceTicket: the slot of ticketNo overwritten with newTicketNo (blank frees it); the
//    slot, 0 when ticketNo is not on file. Guarded by the error trap.
int FindTicket(const std::string& folder, const std::string& ticketNo);
EnteredSlot EnterTicket(const std::string& folder, const std::string& ticketNo);
int ReplaceTicket(const std::string& folder, const std::string& ticketNo, const std::string& newTicketNo);

// Read / write CurTicket at TicketSlot (TICKET.DAT, others locked out). No error trap of their own.
void GetTicket(const std::string& folder, CurrentRecords& cur);
void PutTicket(const std::string& folder, CurrentRecords& cur);

// NXTICK.DAT record 1 into NextTicketRec; and NextTicket + 1 written back as record 1 without
// reading the file first (the ticket save first sets NextTicket to the number just saved). An
// overflow of the counter is error 6 with NextTicketRec unchanged. No error trap of their own.
void GetNextTicket(const std::string& folder, CurrentRecords& cur);
void BumpNextTicket(const std::string& folder, CurrentRecords& cur);

}  // namespace corvane
