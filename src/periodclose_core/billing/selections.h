#pragma once
// The accounts and lots a billing run works on: account numbers from the ACCTLIST.DAT slots with
// the account types of ACCTTYPE.DAT, and lot numbers from the LOTLIST.DAT slots with each lot's
// owner. Both lists keep file order; nothing is sorted.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace corvane::billing {

struct AccountSelection {
    std::vector<int16_t> accounts;  // ACCOUNTS.DAT record numbers, in slot order
    std::string types;              // character n: the type of account n (ACCTTYPE.DAT record n)

    // The type code of account n. An account beyond ACCOUNTS.DAT has none: run-time error 9.
    int TypeOf(int32_t account) const;
};

// How a slot's 4-character ID is chosen.
struct AccountRange {
    // Trimmed ID (NULs as blanks) not empty and from "0000" to "zzzz" in character-code order.
    static bool Selects(const std::string& slot_id);
};
// Untrimmed ID neither 4 blanks nor 4 NULs and matching pattern position by position
// ("?" matches any character).
bool AccountMatches(const std::string& slot_id, const std::string& pattern);

// Every account whose ID lies in the range "0000" to "zzzz", with the account types.
AccountSelection SelectAccountRange(const std::string& folder);
// Every account whose ID matches the 4-character pattern, with the account types.
AccountSelection SelectAccounts(const std::string& folder, const std::string& pattern);

struct SelectedLot {
    int32_t lot = 0;            // LOTLIST.DAT and LOTDATA.DAT record number
    std::string list_id;        // LOTLIST.DAT characters 1-8
    int16_t owner = 0;          // OwnerAccount of the lot record
};

struct LotSelection {
    std::vector<SelectedLot> lots;  // in lot-number order
    // Sum of HeadOnHand over the selected lots whose lot record's own ID is neither 8 blanks
    // nor 8 NULs.
    int32_t head_total = 0;
};

// Each LOTLIST.DAT slot up to the LOTDATA.DAT record count whose ID is neither 8 blanks nor
// 8 NULs and matches the 8-character pattern (and, when single_lot is not empty, whose trimmed
// ID is single_lot). shown(id) is told each slot's ID as it is read (the screen shows it and
// stays alive); it may be empty.
LotSelection SelectLots(const std::string& folder, const std::string& pattern,
                        const std::function<void(const std::string&)>& shown = {},
                        const std::string& single_lot = "");

}  // namespace corvane::billing
