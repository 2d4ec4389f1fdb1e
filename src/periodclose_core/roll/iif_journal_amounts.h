#pragma once
// The period's amounts as general-journal transactions in TRANSACT.IIF, the Quicken edition's
// run file: one transaction (TRNS, SPL, ENDTRNS) per amount above zero, the billing record's
// transactions appended together when its amounts are complete. The drug-inventory adjustment
// still goes to the general ledger, in the lines the road posts in (the older lines for Quicken).
//
//   amount                 TRNS account (amount negated)    SPL account
//   ration                 QRTNACCT.DAT record = ration     fixed entry 2 (the balancing account)
//   fee                    QFEEACCT.DAT record = fee        fixed entry 2
//   credit                 the agreement's entry, as is     fixed entry 2, negated
//   feed finance charge    the edition's feed entry (15)    fixed entry 2
//   cattle finance charge  the edition's cattle entry (15)  fixed entry 2
//   commodity c            QCOMMACT.DAT record 3c + 1       QCOMMACT.DAT record 3c + 3
//
// Columns: TRNSTYPE "GENERAL JOURNAL", DATE the processing date, ACCNT the trimmed account name,
// AMOUNT in the print form of a number, NAME the billed account's trimmed name (blank for account
// 0), CLASS the run's class name as typed, TRNSID (TRNS only) the invoice number as a number,
// MEMO the 8-character lot ID. Every field is cleaned by the IIF writer.
#include <string>

#include "periodclose_core/roll/edition.h"
#include "periodclose_core/roll/ledger_batch_amounts.h"
#include "periodclose_core/roll/period_amounts.h"

namespace corvane {

class IifJournalAmounts : public PeriodAmounts {
public:
    // `adjustment_lines`: the journal lines of the drug-inventory adjustment.
    IifJournalAmounts(std::string data_folder, const RollEdition& edition, FixedAccounts fixed,
                      JournalLines adjustment_lines, std::string processing_date, std::string class_name);

    void StartRecord(const BillingRecordLabel& label) override;
    void Ration(int16_t ration, int32_t cents) override;
    void Fee(int16_t fee, int32_t cents) override;
    void Credit(int entry, int32_t cents) override;
    void FeedFinance(int32_t cents) override;
    void CattleFinance(int32_t cents) override;
    void Commodity(int16_t commodity, int32_t cents) override;
    void PostRecord() override;
    void Drug(int32_t cents) override;
    void PostAdjustment(const std::string& period_end) override;

    // The transactions of the billing record not yet appended.
    const std::string& pending() const { return pending_; }

private:
    // One transaction: `trns_account` takes the amount negated when `trns_negated`, the SPL
    // account the opposite sign.
    void Add(const std::string& trns_account, const std::string& spl_account, int32_t cents, bool trns_negated);

    std::string folder_;
    const RollEdition& edition_;
    FixedAccounts fixed_;
    std::string date_;
    std::string class_name_;
    ItemAccountTable rations_, fees_, commodities_;
    // The drug-inventory adjustment, posted to the general ledger in the older lines.
    LedgerBatchAmounts adjustment_;
    std::string name_;  // the account's name as posted: NULs as blanks, trimmed
    std::string lot_id_, transaction_number_;
    std::string pending_;
};

}  // namespace corvane
