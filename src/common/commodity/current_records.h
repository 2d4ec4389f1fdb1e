#pragma once
// The current-record buffers and record numbers of the commodity-side master files, one of each
// per file, owned by the program and passed to the routines that read and write them: the find
// routines set the number, the Get and Put routines read and write exactly these buffers. A new
// object is the state at program start (numbers 0, records and the price-lock text of NULs,
// empty key lists).
#include <string>

#include "common/commodity/commodity_files.h"
#include "common/commodity/contract_files.h"
#include "common/commodity/ticket_files.h"
#include "common/commodity/vendor_files.h"

namespace corvane {

struct CurrentRecords {
    // COMMODS.DAT, COMLOCK.DAT and COMMDOCK.DAT
    std::string CommodityKeyList;  // 5-character entries, one blank entry at the end
    int CommodityNo = 0;           // the screens of the commodity programs call it "CommoditySlot"
    CommodityRecord CurCommodity;
    std::string PriceLockRecord = Nuls(128);  // COMLOCK.DAT record 1 as last read, 128 characters
    std::string PriceLockFlag;                // its first character: "Y" = prices will change
    DockageTable ShrinkPayTable{};      // table 1: moisture shrink for the paid weight
    DockageTable ShrinkInvTable{};      // table 2: moisture shrink for the inventory weight
    DockageTable TestWeightTable{};     // table 3: test-weight discount
    DockageTable ForeignMatterTable{};  // table 4: foreign-matter discount

    // CONTRACT.DAT
    std::string ContractKeyList;  // 10-character entries, one blank entry at the end
    int ContractSlot = 0;
    ContractRecord CurContract;

    // VENDOR.DAT and SHIPPER.DAT ("VendorSlot" and "ShipperSlot" on the screens)
    int VendorRecNo = 0;
    VendorRecord CurVendor;
    int ShipperRecNo = 0;
    ShipperRecord CurShipper;

    // TICKET.DAT and NXTICK.DAT
    int TicketSlot = 0;
    TicketRecord CurTicket;
    NextTicketRecord NextTicketRec;
};

}  // namespace corvane
