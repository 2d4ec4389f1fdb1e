#pragma once
// Purchase contracts: CONTRACT.DAT, its slot index CONTLIST.DAT (60 records of 25 slots, slot n
// naming record n) and the in-memory contract key list of the contract pick list.
//
// The caller finds the slot with FindContractSlot, which sets ContractSlot, then calls
// GetContract or PutContract, which read or write CurContract.
#include <cstdint>
#include <string>
#include <vector>

#include "common/records/structure_record.h"

namespace corvane {

struct CurrentRecords;

// CONTRACT.DAT, 128 bytes; record number = the contract's CONTLIST.DAT slot. Amounts in cents,
// quantities and weights in hundredths.
struct ContractRecord {
    static constexpr int kLength = 128;
    std::string ContractId = Nuls(9);   // 1
    std::string CommodityId = Nuls(4);  // 10
    std::string VendorId = Nuls(8);     // 14
    int32_t ContractAmount = 0;  // 22: cents ("D") or hundredths of quantity ("P")
    int32_t ContractPrice = 0;   // 26: price of one contract unit x 10000
    std::string OwnerId = Nuls(4);  // 30
    int32_t Carried34 = 0;          // 34: not interpreted here
    int32_t ContractUnitWeight = 0;  // 38: weight of one contract unit x 100
    std::string ContractType = Nuls(1);  // 42: "D" money, "P" quantity
    int32_t BaseMoisture1 = 0;   // 43: for pay, percent x 100
    int32_t BaseMoisture2 = 0;   // 47: for inventory, percent x 100
    int32_t BaseTestWeight = 0;  // 51: x 100
    int32_t DeliveredCost = 0;      // 55: cents
    int32_t DeliveredQuantity = 0;  // 59: hundredths
    int32_t DeliveredFreight = 0;   // 63: cents
    int32_t Carried67 = 0;              // 67: not interpreted here
    std::string Carried71 = Nuls(8);    // 71: not interpreted here
    std::string ContractRemarks = Nuls(50);  // 79
};

template <class F>
void VisitFields(ContractRecord& r, F& f) {
    f.Text(r.ContractId, 9);
    f.Text(r.CommodityId, 4);
    f.Text(r.VendorId, 8);
    f.Long(r.ContractAmount);
    f.Long(r.ContractPrice);
    f.Text(r.OwnerId, 4);
    f.Long(r.Carried34);
    f.Long(r.ContractUnitWeight);
    f.Text(r.ContractType, 1);
    f.Long(r.BaseMoisture1);
    f.Long(r.BaseMoisture2);
    f.Long(r.BaseTestWeight);
    f.Long(r.DeliveredCost);
    f.Long(r.DeliveredQuantity);
    f.Long(r.DeliveredFreight);
    f.Long(r.Carried67);
    f.Text(r.Carried71, 8);
    f.Text(r.ContractRemarks, 50);
}

// The programs refuse to start when CONTLIST.DAT holds fewer records than this.
inline constexpr int kContractIndexRecords = 60;

// The start-up check of the programs that work on contracts: opens CONTLIST.DAT exclusively
// (creating it when missing) and tells whether it holds fewer than kContractIndexRecords
// records, that is, whether the data folder still needs its contract conversion. Run-time
// errors go to the caller's trap.
bool ContractIndexNeedsConversion(const std::string& folder);
// The refusal shown then ("Err....Conversion needs to be done !!"); closes all files after it.
void RefuseUnconvertedContractIndex();

// Rebuilds ContractKeyList from CONTRACT.DAT: each record's first 9 characters and ":", then
// 9 blanks and ":". Guarded by the error trap.
void LoadContractList(const std::string& folder, CurrentRecords& cur);

// Finds key (cut or blank-padded to 9 characters) in CONTLIST.DAT and sets slot to its record
// number, 0 when absent.
//  - mode other than 1: find only. A blank key finds the first free slot.
//  - mode 1, flag 0 (add): the key goes into the first free slot; the caller's key becomes
//    empty; mode becomes 0 on success and stays 1 (slot 0) when no slot is free. A free slot is
//    taken whatever its CONTRACT.DAT record still holds: a contract deleted elsewhere leaves its
//    record and blanks only its slot.
//  - mode 1, flag not 0: find only; when found, mode becomes 0 (the record is written back
//    unchanged).
// Records holding only free slots are skipped unless a free slot is sought. Guarded by the
// error trap.
void FindContractSlot(const std::string& folder, int& mode, std::string& key, int& slot, int flag);

// The slot of the contract key (cut or blank-padded to 9 characters) in CONTLIST.DAT, 0 when
// absent; a blank key finds the first free slot. Guarded by the error trap.
int FindContract(const std::string& folder, const std::string& key);

// What a screen reads of a contract it shows: the contract through its index, its vendor through
// the vendor index, its commodity and the commodity's dockage tables.
inline const std::vector<std::string> kContractReads{"CONTLIST.DAT", "CONTRACT.DAT", "VENDLIST.DAT", "VENDOR.DAT",
                                                     "COMMODS.DAT",  "COMMDOCK.DAT"};

// Read / write CurContract at record ContractSlot. Guarded by the error trap.
void GetContract(const std::string& folder, CurrentRecords& cur);
void PutContract(const std::string& folder, CurrentRecords& cur);

}  // namespace corvane
