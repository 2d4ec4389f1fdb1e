#include "tickreport/report_records.h"

#include "common/records/structure_record.h"
#include "common/text/text_helpers.h"

namespace corvane {

void ReportRecords::Forget() {
    contracts_.clear();
    commodities_.clear();
}

const TicketRecord& ReportRecords::ReadTicket(int record) {
    TicketSlot = record;
    GetTicket(folder_);
    return CurTicket;
}

bool ReportRecords::ReadCommodity(const std::string& id) {
    if (auto it = commodities_.find(id); it != commodities_.end()) {
        if (it->second.number == 0) return false;
        CommodityNo = it->second.number;
        CurCommodity = DecodeRecord<CommodityRecord>(it->second.bytes);
        return true;
    }
    const int slot = FindListSlot(CommodityKeyList, id);
    if (slot <= 0) {
        commodities_[id] = {};
        return false;
    }
    CommodityNo = slot;
    GetCommodity(folder_);
    commodities_[id] = {slot, EncodeRecord(CurCommodity)};
    return true;
}

const CommodityRecord& ReportRecords::Commodity() const { return CurCommodity; }

bool ReportRecords::ReadContract(const std::string& id) {
    if (auto it = contracts_.find(id); it != contracts_.end()) {
        if (it->second.number == 0) return false;
        ContractSlot = it->second.number;
        CurContract = DecodeRecord<ContractRecord>(it->second.bytes);
        return true;
    }
    int mode = 0;
    int slot = 0;
    std::string key = id;
    FindContractSlot(folder_, mode, key, slot, 0);
    if (slot <= 0) {
        contracts_[id] = {};
        return false;
    }
    ContractSlot = slot;
    GetContract(folder_);
    contracts_[id] = {slot, EncodeRecord(CurContract)};
    return true;
}

const ContractRecord& ReportRecords::Contract() const { return CurContract; }

bool ReportRecords::ReadVendor(const std::string& id) {
    if (TrimBoth(id).empty()) return false;
    const int record = FindVendorRecord(folder_, id);
    if (record <= 0) return false;
    VendorRecNo = record;
    GetVendor(folder_);
    return true;
}

const VendorRecord& ReportRecords::Vendor() const { return CurVendor; }

}  // namespace corvane
