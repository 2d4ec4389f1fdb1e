/*
 * Reads one LOTINFO.DAT record, then overwrites slot 0 of its cattle-note and credit amounts with
 * the sums of NoteSecond[0] and CreditAmount[0] over the chains it heads, at most 100 records
 * each.
 */
#include "periodclose_core/billing/billing_record.h"

#include "lots/lot_files.h"
#include "periodclose_core/billing/charge_totals.h"

namespace corvane::billing {

LotInfoRecord ReadBillingRecord(const std::string& folder, int32_t number) {
    LotInfoRecord record;
    {
        LayoutFile info(folder, kLotInfoFile, kOpenRead);
        // An invalid number returns the empty record before any chain is opened.
        if (ValidMainInfoRecord(number, info) == 0) return LotInfoRecord{};
        record = GetRecord<LotInfoRecord>(info, number);
        info.Close();
    }
    record.CattleFinanceAmounts[0] = ChainTotal<CattleNoteRecord>(
        folder, kCattleNoteChainFile, record.CattleNoteHead, kNoteChainLimit,
        [](const CattleNoteRecord& r) { return r.NoteSecond[0]; });
    record.CreditAmounts[0] = ChainTotal<LotCreditRecord>(
        folder, kCreditChainFile, record.CreditHead, kNoteChainLimit,
        [](const LotCreditRecord& r) { return r.CreditAmount[0]; });
    return record;
}

}  // namespace corvane::billing
