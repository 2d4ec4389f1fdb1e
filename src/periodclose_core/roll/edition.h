#pragma once
// The editions of the roll-forward. The ledger edition (periodclose), its older road (the "NO"
// answer) and the Quicken edition (periodclosebridge, with its own older road) close a period
// with one engine; what differs between them is this configuration and the destination of the
// period's amounts (period_amounts.h).
//
//   difference                         ledger            ledger older road  Quicken           Quicken older road
//   ---------------------------------  ----------------  -----------------  ----------------  ------------------
//   destination of the amounts         ledger batch,     ledger batch,      TRANSACT.IIF      ledger batch,
//                                      165-byte lines    165-byte lines     transactions      160-byte MBF lines
//   inventory adjustment posting       165-byte lines    165-byte lines     160-byte MBF      160-byte MBF
//   fixed account table                LEDGACCT.DAT, 6   LEDGACCT.DAT, 6    QLEDGACT.DAT, 40  QLEDGACT.DAT, 40
//   per-item account fallbacks         ration/fee 11,    as ledger          none              none (posted
//                                      commodity 4 / 14                                       as read)
//   amounts written                    non-zero          non-zero           positive only     non-zero
//   cattle finance charge credited to  entry 16          entry 16           entry 15          entry 15
//   invoice number taken from LOTSTAT  NULs to blanks,   as stored          NULs to blanks,   as stored
//                                      trimmed                              trimmed
//   "A/R" reference (invoice)          trimmed           NULs to blanks     -                 NULs to blanks
//   partner search of the partial      33 records and a  as ledger          as ledger         as ledger
//   chain                              visited record
//   owner account 0                    no partnership    as ledger          as ledger         as ledger
//   LOTINFO.DAT held for the lot loop  others may read   no sharing clause  others may read   no sharing clause
//   masters roll writes the "m"/"c"    no                no                 yes               yes
//   agreement period figures
//   credit with agreement pointer 0    no account        no account         error 63          error 63
//
// Mended in every edition alike: a chain walk stops at a record already visited, and the records
// a chain's totals count are exactly the records its roll moves on (one walk per chain, limited
// by the larger of the two limits the chain had); partner slots of account 0 are passed over and
// an account listed twice is rolled once; a billing record of account 0 posts under a blank name;
// the credit's agreement is looked up apart from the lot's partner table.
#include <string>

#include "common/ledger/ledger_accounts.h"
#include "platform/files/record_file.h"

namespace corvane {

struct RollEdition {
    const char* name;
    // The 25 fixed accounts: LEDGACCT.DAT's 6-character accounts or QLEDGACT.DAT's
    // 40-character Quicken names.
    LedgerAccountTable (*load_fixed_accounts)(const std::string& data_folder);
    // Whether a per-item account (RATNACCT.DAT, FEEACCT.DAT, COMMACCT.DAT) that is not six
    // digits is replaced by a fixed account (ration and fee: entry 11; commodity credit:
    // entry 4, commodity debit: entry 14), or posted as read.
    bool item_account_fallbacks;
    // The fixed entry credited with the feed and with the cattle finance charges.
    int feed_finance_entry;
    int cattle_finance_entry;
    // The billing record's invoice number (LOTSTAT.DAT characters 7-12): false = NULs to
    // blanks and trimmed; true = the six characters as stored (the history gets them so).
    bool invoice_as_stored;
    // The "A/R" posting's invoice reference: trimmed, or only NULs turned into blanks.
    bool reference_trimmed;
    // Records of the lot's partner chain searched for a partner's billing record.
    int partner_search_limit;
    // How LOTINFO.DAT is shared while the lot loop holds it.
    Share lot_info_share;
    // Whether the masters roll moves the period figures of the "m" and "c" agreements on.
    bool roll_agreement_figures;
    // A credit whose agreement pointer is 0 or below: no agreement (false), or the bad record
    // number error 63 for the run's trap (true).
    bool credit_without_agreement_is_error;
};

extern const RollEdition kLedgerEdition;
extern const RollEdition kLedgerOlderRoad;
extern const RollEdition kQuickenEdition;
extern const RollEdition kQuickenOlderRoad;

}  // namespace corvane
