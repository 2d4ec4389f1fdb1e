/*
 * Loads a chosen contract and everything a ticket needs with it, into the caller's records, and
 * stops at the first refusal. The contract index entry is checked first, then the record and its
 * commodity are read. The vendor is looked up only for a contract other than the last one used.
 * The commodity record and its dockage tables are read last.
 */
#include "common/commodity/contract_load.h"

#include "common/commodity/commodity_files.h"
#include "common/commodity/contract_files.h"
#include "common/commodity/contract_labels.h"
#include "common/commodity/index_damage.h"
#include "common/commodity/vendor_files.h"

namespace corvane {

ContractLoad LoadContract(const std::string& folder, CurrentRecords& read, const std::string& id,
                          int last_contract_slot) {
    ContractLoad load;
    const IndexedLookUp contract = FindIndexed(folder, kIndexedContracts, id);
    // This is set even on damage; FindIndexed gives record 0 then, so no later Get or Put can
    // reach the wrongly named record.
    read.ContractSlot = contract.record;
    if (contract.kind == IndexedLookUp::Kind::Damaged) {
        load.kind = ContractLoad::Kind::Damaged;
        load.title = contract.title;
        load.text = contract.text;
        return load;
    }
    // Slot 0 without damage means the ID is not on file, and the result stays NotOnFile.
    if (read.ContractSlot == 0) return load;
    GetContract(folder, read);
    const int commodity = ContractCommodityNo(read.CurContract, read.CommodityKeyList);
    if (commodity == 0) {
        load.kind = ContractLoad::Kind::NoCommodity;
        return load;
    }
    // The vendor of the contract last used is still loaded, so its look-up is skipped when the
    // slot is the same.
    if (read.ContractSlot != last_contract_slot) {
        load.vendor_looked_up = true;
        const IndexedLookUp vendor = FindIndexed(folder, kIndexedVendors, read.CurContract.VendorId);
        read.VendorRecNo = vendor.record;
        if (vendor.kind == IndexedLookUp::Kind::Damaged) {
            // The contract slot is cleared, so a save cannot write through a contract whose vendor
            // could not be trusted.
            read.ContractSlot = 0;
            load.kind = ContractLoad::Kind::Damaged;
            load.title = vendor.title;
            load.text = vendor.text;
            return load;
        }
        // An absent vendor leaves VendorRecNo 0 and CurVendor as it was.
        if (read.VendorRecNo > 0) GetVendor(folder, read);
    }
    read.CommodityNo = commodity;
    GetCommodity(folder, read);
    LoadDockageTables(folder, read);
    load.kind = ContractLoad::Kind::Loaded;
    return load;
}

}  // namespace corvane
