#pragma once
// The ledger batch: the debits and credits of one business event, gathered per ledger account
// before they are posted to the general-ledger journal. The batch is a text of 14-byte entries
// in the order in which their accounts first received an amount:
//   bytes 1-6   the ledger account
//   bytes 7-10  debit total, Long cents
//   bytes 11-14 credit total, Long cents
// An entry is never removed; its totals may come back to 0.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

inline constexpr int kLedgerEntryLength = 14;
inline constexpr int kLedgerAccountLength = 6;

// Adds amount (cents, may be negative) to the account's entry: to the debit total when side is
// exactly "D", to the credit total for any other side. An amount of 0 changes nothing. The
// whole account text is compared with each entry's 6 characters, so only an account of exactly
// 6 characters can find its entry again; a new entry (14 NULs) receives the account's first 6
// characters (a shorter account leaves NULs after its own). A total beyond the Long range is an
// overflow (error 6) and leaves the batch unchanged.
void AddLedgerAmount(std::string& batch, std::string_view account, std::string_view side,
                     int32_t amount);

// One entry of a batch as the posting reads it.
struct LedgerEntry {
    std::string account;   // the entry's bytes 1-6
    std::string debit;     // bytes 7-10, the Long's field text (shorter in a cut-off batch)
    std::string credit;    // bytes 11-14
};

// The batch's entries: Len(batch) / 14 of them, rounded (a half to the even number); a last
// entry cut short keeps the bytes it has.
std::vector<LedgerEntry> LedgerEntries(std::string_view batch);

}  // namespace corvane
