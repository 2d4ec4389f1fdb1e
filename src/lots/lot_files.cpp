/*
 * Reads the lots to roll, checks a lot's main billing record number against LOTINFO.DAT's size,
 * and appends billing records. Both appenders write through AppendBillingRecord, then store the
 * number it returns in the caller's lot record, which they leave unwritten.
 */
#include "lots/lot_files.h"

#include "common/records/record_io.h"

namespace corvane {

std::vector<ListedLot> ReadLotList(const RecordFile& lot_list, int64_t lot_data_count) {
    std::vector<ListedLot> lots;
    const std::string blanks(8, ' ');
    const std::string nuls(8, '\0');
    // For a count of 3 this reads records 1 to 4.
    for (int64_t n = 1; n <= lot_data_count + 1; ++n) {
        LotListRecord slot = GetRecord<LotListRecord>(lot_list, n);
        if (slot.LotId == blanks || slot.LotId == nuls) continue;
        lots.push_back({static_cast<int32_t>(n), slot.LotId});
    }
    return lots;
}

int32_t ValidMainInfoRecord(int32_t main_info_record, const RecordFile& lot_info) {
    // Integer division drops a partial record: a 700-byte file gives 2, so MainInfoRecord 3
    // returns 0.
    int64_t whole = lot_info.ByteLength() / LotInfoRecord::kLength;
    return main_info_record >= 1 && main_info_record <= whole ? main_info_record : 0;
}

namespace {
int32_t AppendBillingRecord(RecordFile& lot_info, const LotInfoRecord& info) {
    const int32_t number = static_cast<int32_t>(lot_info.RecordCount()) + 1;
    PutRecord(lot_info, number, info);
    return number;
}
}  // namespace

int32_t AppendMainBillingRecord(RecordFile& lot_info, LotRecord& lot) {
    LotInfoRecord info;
    info.InfoAccount = lot.OwnerAccount;
    lot.MainInfoRecord = AppendBillingRecord(lot_info, info);
    return lot.MainInfoRecord;
}

int32_t AppendPartnerBillingRecord(RecordFile& lot_info, LotRecord& lot, int32_t lot_number, int16_t partner) {
    LotInfoRecord info;
    info.InfoAccount = partner;
    info.InfoLot = lot_number;
    // The old head is linked before it is replaced, so the new record goes in front of the chain.
    info.NextInfoRecord = lot.PartialInfoHead;
    lot.PartialInfoHead = AppendBillingRecord(lot_info, info);
    return lot.PartialInfoHead;
}

}  // namespace corvane
