#include "tickreport/report_records.h"

#include "common/text/text_helpers.h"

namespace corvane {

const TicketRecord& ReportRecords::ReadTicket(int record) {
    TicketSlot = record;
    GetTicket(folder_);
    return CurTicket;
}

bool ReportRecords::ReadCommodity(const std::string& id) {
    const int slot = FindListSlot(CommodityKeyList, id);
    if (slot <= 0) return false;
    CommodityNo = slot;
    GetCommodity(folder_);
    return true;
}

const CommodityRecord& ReportRecords::Commodity() const { return CurCommodity; }

bool ReportRecords::ReadContract(const std::string& id) {
    int mode = 0;
    int slot = 0;
    std::string key = id;
    FindContractSlot(folder_, mode, key, slot, 0);
    if (slot <= 0) return false;
    ContractSlot = slot;
    GetContract(folder_);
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
