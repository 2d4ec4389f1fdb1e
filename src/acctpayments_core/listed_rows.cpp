#include "acctpayments_core/listed_rows.h"

#include "acctpayments_core/open_balances.h"
#include "common/records/record_io.h"
#include "lots/chain_records.h"
#include "lots/lot_records.h"

namespace corvane {

bool RecordsAsListed(const RecordFile& info, const RecordFile* notes, const std::vector<ListedRecord>& rows,
                     int16_t payer) {
    const int64_t infos = info.RecordCount();
    for (const ListedRecord& row : rows) {
        if (row.info < 1 || row.info > infos) return false;
        const LotInfoRecord record = GetRecord<LotInfoRecord>(info, row.info);
        if (record.InfoAccount != payer) return false;
        if (row.note == 0) continue;
        if (!notes) return false;
        bool on_chain = false;
        WalkRecords<CattleNoteRecord>(*notes, record.CattleNoteHead, kNoteChainLimit,
                                      [&](int32_t number, const CattleNoteRecord&) {
                                          on_chain = number == row.note;
                                          return on_chain;
                                      });
        if (!on_chain) return false;
    }
    return true;
}

}  // namespace corvane
