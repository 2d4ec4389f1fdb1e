#pragma once
// The period's amounts gathered into ledger batches and posted to the general-ledger journal:
// one batch per billing record, posted with the source "A/R", and one inventory adjustment batch
// for the run (the commodities of every billing record and the drugs), posted with "ADJUST".
//
//   amount                 credited                                  debited
//   ration                 RATNACCT.DAT record = ration number       fixed entry 2
//   fee                    FEEACCT.DAT record = fee number           fixed entry 2
//   credit                 -                                         the agreement's entry; and
//                                                                    entry 2 with the amount negated
//   feed finance charge    the edition's feed finance entry          fixed entry 2
//   cattle finance charge  the edition's cattle finance entry        fixed entry 2
//   commodity c            COMMACCT.DAT record 3c + 1                COMMACCT.DAT record 3c + 3
//   drug                   fixed entry 5                             fixed entry 13
//
// The fixed entries are passed whole: a 40-character Quicken name never finds an earlier entry
// of the batch, so each addition gets an entry of its own (its first six characters).
#include <string>

#include "common/ledger/journal_posting.h"
#include "common/ledger/ledger_accounts.h"
#include "periodclose_core/roll/edition.h"
#include "periodclose_core/roll/period_amounts.h"

namespace corvane {

// The edition's fixed account table: entries 1 to 25 as read, each as wide as the edition's
// entries; records the file does not hold read as NULs.
using FixedAccounts = LedgerAccountTable;
FixedAccounts LoadFixedAccounts(const std::string& data_folder, const RollEdition& edition);

// A per-item account table (6-character ledger accounts, or 40-character Quicken account
// names) read whole at its first use and kept for the run: the tables are read only, and a
// ration or fee read once per charge record would open the file thousands of times in a large
// yard.
class ItemAccountTable {
public:
    ItemAccountTable(std::string data_folder, std::string file, int record_length = 6);
    // Record `record`: NULs past the end; record 0 or below is error 63; a missing table is
    // error 53 (raised at each use until the table can be read).
    std::string Get(long record);

private:
    std::string path_;
    int length_;
    std::string bytes_;
    bool loaded_ = false;
};

enum class JournalLines { Current, Older };

class LedgerBatchAmounts : public PeriodAmounts {
public:
    LedgerBatchAmounts(std::string data_folder, const RollEdition& edition, FixedAccounts fixed,
                       JournalLines lines);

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

    const std::string& record_batch() const { return batch_; }
    const std::string& adjustment_batch() const { return adjustment_; }

private:
    std::string Item(ItemAccountTable& table, long record, int fallback);
    void Post(const std::string& batch, const std::string& source, const std::string& date,
              const std::string& reference, const std::string& name, const std::string& description);

    std::string folder_;
    const RollEdition& edition_;
    FixedAccounts fixed_;
    JournalLines lines_;
    ItemAccountTable rations_, fees_, commodities_;
    // One poster for the run: the ledger folder and the chart are looked up once.
    JournalPoster poster_;
    BillingRecordLabel label_;
    std::string batch_;
    std::string adjustment_;
};

}  // namespace corvane
