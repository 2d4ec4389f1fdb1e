#pragma once
// The commodity master COMMODS.DAT, its in-memory key list, the price-change flag of COMLOCK.DAT
// and the four dockage tables of COMMDOCK.DAT.
//
// Every routine takes the data folder (ending in "/") and works on the program's shared values
// of the program's CurrentRecords (current_records.h): the caller sets CommodityNo, then calls GetCommodity or PutCommodity, which read or
// write CurCommodity. The screens of the commodity programs call CommodityNo "CommoditySlot".
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/records/structure_record.h"

namespace corvane {

struct CurrentRecords;

// What a screen reads of a commodity it shows: the commodity and its dockage tables.
inline const std::vector<std::string> kCommodityReads{"COMMODS.DAT", "COMMDOCK.DAT"};

// COMMODS.DAT, 176 bytes; the record number is the commodity number (its key-list entry).
// Money in cents, quantities in hundredths of the quantity unit.
struct CommodityRecord {
    static constexpr int kLength = 176;
    std::string CommodityId = Nuls(4);    // 1: 4 blanks = free record
    std::string CommodityName = Nuls(16);  // 5
    std::string Carried21 = Nuls(6);      // 21: not interpreted here, written back as read
    int32_t UnitWeight = 0;               // 27: weight of one pricing unit x 10000
    int32_t UnitCost = 0;                 // 31: average cost of one unit x 10000
    int32_t MarkupPercent = 0;            // 35: x 10000
    int32_t PriceAdder = 0;               // 39: added to the price of one unit, x 10000
    int32_t UnitPrice = 0;                // 43: x 10000
    int32_t Carried47 = 0;                // 47, 51, 55: not interpreted here
    int32_t Carried51 = 0;
    int32_t Carried55 = 0;
    double BaseQuantity = 0;       // 59: inventory quantity at the start of the period
    double BaseCost = 0;           // 67: inventory value at the start of the period, cents
    double InventoryValue = 0;     // 75: cents
    double InventoryQuantity = 0;  // 83: hundredths
    std::string FixedPriceFlag = Nuls(1);         // 91: "Y" = never re-averaged
    std::array<double, 2> PurchasedQuantity{};  // 92, 100: current and next period
    std::array<double, 2> PurchasedCost{};      // 108, 116
    std::array<double, 2> QuantityOut{};        // 124, 132
    std::array<double, 2> CostOut{};            // 140, 148
    std::string Carried156 = Nuls(21);          // 156: not interpreted here
};

template <class F>
void VisitFields(CommodityRecord& r, F& f) {
    f.Text(r.CommodityId, 4);
    f.Text(r.CommodityName, 16);
    f.Text(r.Carried21, 6);
    f.Long(r.UnitWeight);
    f.Long(r.UnitCost);
    f.Long(r.MarkupPercent);
    f.Long(r.PriceAdder);
    f.Long(r.UnitPrice);
    f.Long(r.Carried47);
    f.Long(r.Carried51);
    f.Long(r.Carried55);
    f.Double(r.BaseQuantity);
    f.Double(r.BaseCost);
    f.Double(r.InventoryValue);
    f.Double(r.InventoryQuantity);
    f.Text(r.FixedPriceFlag, 1);
    f.Doubles(r.PurchasedQuantity);
    f.Doubles(r.PurchasedCost);
    f.Doubles(r.QuantityOut);
    f.Doubles(r.CostOut);
    f.Text(r.Carried156, 21);
}

// One dockage table: element 0 is the table's mode, then nine triples of from, to and rate.
using DockageTable = std::array<float, 28>;

// COMMDOCK.DAT: 256-byte records; commodity c owns records 4c+1 to 4c+4, one table each.
inline constexpr int kDockageRecordLength = 256;

// Rebuilds CommodityKeyList from COMMODS.DAT: each record's first 4 characters and ":", then
// "    :". Guarded by the error trap.
void LoadCommodityList(const std::string& folder, CurrentRecords& cur);

// The entry number of key (cut or blank-padded to 4 characters) in a list of 5-character
// entries, 0 if absent. A blank key finds the first blank entry. No error trap of its own.
int FindListSlot(const std::string& list, const std::string& key);

// Read / write CurCommodity at record CommodityNo. Guarded by the error trap.
void GetCommodity(const std::string& folder, CurrentRecords& cur);
void PutCommodity(const std::string& folder, CurrentRecords& cur);

// COMLOCK.DAT record 1 into PriceLockRecord and PriceLockFlag; and back, with PriceLockFlag as
// its first character. Guarded by the error trap.
void GetPriceLock(const std::string& folder, CurrentRecords& cur);
void PutPriceLock(const std::string& folder, CurrentRecords& cur);

// The four dockage tables of commodity CommodityNo. Guarded by the error trap.
void LoadDockageTables(const std::string& folder, CurrentRecords& cur);

}  // namespace corvane
