/*
 * Defines namespace-level buffers and record numbers that match the members of CurrentRecords,
 * with the same start values. ResetCurrentRecords returns each of them to that start.
 */
#include "common/commodity/current_records.h"

namespace corvane {

std::string CommodityKeyList;
int CommodityNo = 0;
CommodityRecord CurCommodity;
// This is 128 NULs, the length of a COMLOCK.DAT record, the same as the reset below.
std::string PriceLockRecord = Nuls(128);
std::string PriceLockFlag;
DockageTable ShrinkPayTable{};
DockageTable ShrinkInvTable{};
DockageTable TestWeightTable{};
DockageTable ForeignMatterTable{};

std::string ContractKeyList;
int ContractSlot = 0;
ContractRecord CurContract;

int VendorRecNo = 0;
VendorRecord CurVendor;
int ShipperRecNo = 0;
ShipperRecord CurShipper;

int TicketSlot = 0;
TicketRecord CurTicket;
NextTicketRecord NextTicketRec;

// Each variable above must also be listed here. One that is left out would keep its previous value
// across a reset.
void ResetCurrentRecords() {
    CommodityKeyList.clear();
    CommodityNo = 0;
    CurCommodity = {};
    PriceLockRecord = Nuls(128);
    PriceLockFlag.clear();
    ShrinkPayTable = {};
    ShrinkInvTable = {};
    TestWeightTable = {};
    ForeignMatterTable = {};
    ContractKeyList.clear();
    ContractSlot = 0;
    CurContract = {};
    VendorRecNo = 0;
    CurVendor = {};
    ShipperRecNo = 0;
    CurShipper = {};
    TicketSlot = 0;
    CurTicket = {};
    NextTicketRec = {};
}

}  // namespace corvane
