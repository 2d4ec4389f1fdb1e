/*
 * Chooses the accounts and lots a billing run covers. ReadAccounts keeps one type character per
 * account record. It then walks every account-list slot and keeps the account number of each slot
 * whose ID the given test accepts. SelectAccountRange and SelectAccounts differ only in that test.
 * SelectLots walks the lot list up to the lot data count and keeps matching IDs, then reopens the
 * lot data to fill in owners and total the head on hand.
 */
#include "periodclose_core/billing/selections.h"

#include "common/records/file_layout.h"
#include "common/records/record_io.h"
#include "common/text/text_helpers.h"
#include "lots/lot_files.h"
#include "masters/account_masters.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/runtime_error.h"

namespace corvane::billing {
namespace {

bool BlankOrNuls(const std::string& text) {
    // True for text wholly of blanks or wholly of NULs, and for empty text; a mix of blanks and
    // NULs is not blank.
    return text.find_first_not_of(' ') == std::string::npos ||
           text.find_first_not_of('\0') == std::string::npos;
}

bool Matches(const std::string& id, const std::string& pattern) {
    for (size_t j = 0; j < pattern.size(); ++j) {
        // Only pattern positions are checked: a longer ID matches on its prefix, and a shorter ID
        // fails unless the missing positions are "?".
        if (pattern[j] != '?' && (j >= id.size() || id[j] != pattern[j])) return false;
    }
    return true;
}

template <class Selects>
AccountSelection ReadAccounts(const std::string& folder, Selects selects) {
    AccountSelection selection;
    LayoutFile accounts(folder, kAccountFile, kOpenRead);
    const int64_t count = accounts.RecordCount();
    selection.types.assign(static_cast<size_t>(count), '\0');
    {
        LayoutFile types(folder, kAccountTypeFile, kOpenPlain);
        for (int64_t n = 1; n <= count; ++n) {
            // Only the first character of each type record is kept.
            selection.types[static_cast<size_t>(n - 1)] = GetRecord<AccountTypeRecord>(types, n).AccountType[0];
        }
        types.Close();
    }
    LayoutFile list(folder, kAccountListFile, kOpenRead);
    const int64_t records = list.RecordCount();
    for (int64_t r = 1; r <= records; ++r) {
        const AccountListRecord record = GetRecord<AccountListRecord>(list, r);
        for (int k = 1; k <= AccountListRecord::kSlots; ++k) {
            if (!selects(AccountSlotId(record, k))) continue;
            // Slot k of list record r is account (r − 1) × kSlots + k, so record 2 slot 1 is
            // account kSlots + 1.
            selection.accounts.push_back(CInt((r - 1) * AccountListRecord::kSlots + k));
        }
    }
    list.Close();
    accounts.Close();
    return selection;
}

}  // namespace

int AccountSelection::TypeOf(int32_t account) const {
    // types holds one entry per account record, so any number outside 1 to that count raises error
    // 9.
    if (account < 1 || static_cast<size_t>(account) > types.size()) Raise(err::SubscriptOutOfRange);
    return static_cast<unsigned char>(types[static_cast<size_t>(account - 1)]);
}

bool AccountRange::Selects(const std::string& slot_id) {
    const std::string id = TrimBoth(NulsToSpaces(std::string(slot_id)));
    // Comparison is by character code: trimmed "12" is in range because '1' > '0', while "~abc" is
    // out because '~' > 'z'.
    return !id.empty() && id >= "0000" && id <= "zzzz";
}

bool AccountMatches(const std::string& slot_id, const std::string& pattern) {
    return !BlankOrNuls(slot_id) && Matches(slot_id, pattern);
}

AccountSelection SelectAccountRange(const std::string& folder) {
    return ReadAccounts(folder, [](const std::string& id) { return AccountRange::Selects(id); });
}

AccountSelection SelectAccounts(const std::string& folder, const std::string& pattern) {
    return ReadAccounts(folder, [&](const std::string& id) { return AccountMatches(id, pattern); });
}

LotSelection SelectLots(const std::string& folder, const std::string& pattern,
                        const std::function<void(const std::string&)>& shown, const std::string& single_lot) {
    LotSelection selection;
    int64_t count = 0;
    {
        LayoutFile data(folder, kLotDataFile, kOpenRead);
        // The count comes from the lot data file, so list slots beyond it are never read.
        count = data.RecordCount();
        data.Close();
    }
    {
        LayoutFile list(folder, kLotListFile, kOpenDenyWriters);
        for (int64_t n = 1; n <= count; ++n) {
            const std::string id = GetRecord<LotListRecord>(list, n).LotId;
            // shown receives every ID read, including blank and unmatched ones.
            if (shown) shown(id);
            if (BlankOrNuls(id) || !Matches(id, pattern)) continue;
            // single_lot is compared with the trimmed ID, and the pattern must match as well.
            if (!single_lot.empty() && TrimBoth(id) != single_lot) continue;
            selection.lots.push_back({static_cast<int32_t>(n), id, 0});
        }
        list.Close();
    }
    LayoutFile data(folder, kLotDataFile, kOpenRead);
    int32_t heads = 0;
    for (SelectedLot& lot : selection.lots) {
        const LotRecord record = GetRecord<LotRecord>(data, lot.lot);
        lot.owner = record.OwnerAccount;
        // A lot whose own record ID is blank stays selected with its owner but adds no head.
        if (!BlankOrNuls(record.LotId)) heads = CLng(static_cast<int64_t>(heads) + record.HeadOnHand);
    }
    data.Close();
    selection.head_total = heads;
    return selection;
}

}  // namespace corvane::billing
