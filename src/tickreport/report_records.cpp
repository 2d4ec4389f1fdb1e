/*
 * ReportRecords reads tickets, commodities, contracts and vendors into the shared CurrentRecords
 * and returns references into them. Each returned reference reflects only the latest read of that
 * kind. Commodity and contract look-ups are cached per ID as the record number plus the encoded
 * record, and misses are cached with number 0. Forget clears both caches; tickets and vendors are
 * read from file on every call.
 */
#include "tickreport/report_records.h"

#include "common/records/structure_record.h"
#include "common/text/text_helpers.h"

namespace corvane {

void ReportRecords::Forget() {
    contracts_.clear();
    commodities_.clear();
}

const TicketRecord& ReportRecords::ReadTicket(int record) {
    cur_->TicketSlot = record;
    GetTicket(folder_, *cur_);
    return cur_->CurTicket;
}

bool ReportRecords::ReadCommodity(const std::string& id) {
    if (auto it = commodities_.find(id); it != commodities_.end()) {
        // A cached miss returns false at once, without searching the key list again.
        if (it->second.number == 0) return false;
        cur_->CommodityNo = it->second.number;
        // A cache hit restores both the number and the record, so the current records look the
        // same as after a file read.
        cur_->CurCommodity = DecodeRecord<CommodityRecord>(it->second.bytes);
        return true;
    }
    const int slot = FindListSlot(cur_->CommodityKeyList, id);
    if (slot <= 0) {
        // The miss is cached, so an unknown ID is searched for only once per report.
        commodities_[id] = {};
        return false;
    }
    cur_->CommodityNo = slot;
    GetCommodity(folder_, *cur_);
    commodities_[id] = {slot, EncodeRecord(cur_->CurCommodity)};
    return true;
}

const CommodityRecord& ReportRecords::Commodity() const { return cur_->CurCommodity; }

bool ReportRecords::ReadContract(const std::string& id) {
    if (auto it = contracts_.find(id); it != contracts_.end()) {
        if (it->second.number == 0) return false;
        cur_->ContractSlot = it->second.number;
        cur_->CurContract = DecodeRecord<ContractRecord>(it->second.bytes);
        return true;
    }
    const int slot = FindContract(folder_, id);
    if (slot <= 0) {
        // Contract misses are cached the same way, so FindContract runs once per unknown ID.
        contracts_[id] = {};
        return false;
    }
    cur_->ContractSlot = slot;
    GetContract(folder_, *cur_);
    contracts_[id] = {slot, EncodeRecord(cur_->CurContract)};
    return true;
}

const ContractRecord& ReportRecords::Contract() const { return cur_->CurContract; }

bool ReportRecords::ReadVendor(const std::string& id) {
    // A blank or all-space ID returns false before any search.
    if (TrimBoth(id).empty()) return false;
    const int record = FindVendorRecord(folder_, id);
    if (record <= 0) return false;
    cur_->VendorRecNo = record;
    GetVendor(folder_, *cur_);
    return true;
}

const VendorRecord& ReportRecords::Vendor() const { return cur_->CurVendor; }

}  // namespace corvane
