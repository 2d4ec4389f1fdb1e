#pragma once
// What a contract chosen on the ticket screen loads, typed and checked or picked from the list:
// the contract, its vendor where it is not the contract last used, its commodity and that
// commodity's dockage tables. Read whole into a copy of the program's records, which the screen
// takes once the read is over: a read made again, after a program that stopped in its save while
// the files were read is undone, leaves nothing of the first read behind.
#include <string>

#include "common/commodity/current_records.h"

namespace corvane {

struct ContractLoad {
    enum class Kind {
        NotOnFile,    // the ID is not in the contract index
        Damaged,      // the contract's index entry, or its vendor's, names another record: `title`, `text`
        NoCommodity,  // it names no commodity on file: nothing to work a ticket out with
        Loaded,
    };
    Kind kind = Kind::NotOnFile;
    std::string title, text;
    // The contract is not the one last used: its vendor was looked up (VendorRecNo, 0 where that
    // vendor is not on file, and CurVendor).
    bool vendor_looked_up = false;
};

// Looks the contract `id` up and reads what it loads into `read`, as the files lie: ContractSlot
// and CurContract; where its slot is not `last_contract_slot`, VendorRecNo and CurVendor; then
// CommodityNo, CurCommodity and the four dockage tables. A damaged vendor entry leaves
// ContractSlot 0. Made under one look before it and one after it over kContractReads
// (ReadLooked), so that it reads nothing a stopped program half wrote.
ContractLoad LoadContract(const std::string& folder, CurrentRecords& read, const std::string& id,
                          int last_contract_slot);

}  // namespace corvane
