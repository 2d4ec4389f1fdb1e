#pragma once
// The destination of the period's amounts: while the roll-forward rolls a billing record it
// reports the closed period's charges and credits here, and at the end of the run the masters
// roll reports the drugs used and asks for the inventory adjustment to be posted. Where they go
// is the edition's: a ledger batch posted to the general-ledger journal in the current or the
// older line format (ledger_batch_amounts.h), or general-journal transactions in an IIF file.
//
// The engine calls the per-record methods only while the ledger is active for the record
// (interface on, not a partnership's main billing record), in the order it walks: StartRecord,
// the rations, fees and credits, the feed and the cattle finance charge, the commodities, then
// PostRecord. Amounts are Long cents of the closed period (slot 0), zero and negative included;
// a destination that writes only some of them decides that itself.
#include <cstdint>
#include <string>

namespace corvane {

// What the posting of one billing record's amounts is labelled with.
// The name a posting carries: the trimmed name, followed by ", " and the trimmed first address
// line when that is not empty (NULs read as blanks).
std::string PostingName(const std::string& account_name, const std::string& account_address1);

struct BillingRecordLabel {
    std::string account_name;      // ACCOUNTS.DAT characters 5-36 as stored; blank for account 0
    std::string account_address1;  // characters 37-68 as stored
    std::string invoice;     // LOTSTAT.DAT characters 7-12 as stored
    std::string lot_id;      // the lot's 8-character ID
    std::string period_end;  // the closed period's end, "MM-DD-YY"
};

class PeriodAmounts {
public:
    virtual ~PeriodAmounts() = default;

    // A billing record begins: whatever the previous one left is dropped.
    virtual void StartRecord(const BillingRecordLabel& label) = 0;
    virtual void Ration(int16_t ration, int32_t cents) = 0;
    virtual void Fee(int16_t fee, int32_t cents) = 0;
    // A credit under an agreement; entry is the fixed account the agreement chose (8, 9, 10
    // or 17).
    virtual void Credit(int entry, int32_t cents) = 0;
    virtual void FeedFinance(int32_t cents) = 0;
    virtual void CattleFinance(int32_t cents) = 0;
    virtual void Commodity(int16_t commodity, int32_t cents) = 0;
    // The billing record's amounts are complete: post them (nothing when there are none).
    virtual void PostRecord() = 0;

    // The cost of the drugs used in the closed period (the masters roll).
    virtual void Drug(int32_t cents) = 0;
    // The run's inventory adjustment is complete: post it, dated the closed period's end.
    virtual void PostAdjustment(const std::string& period_end) = 0;
};

}  // namespace corvane
