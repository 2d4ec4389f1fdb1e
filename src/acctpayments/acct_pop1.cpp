/*
 * Fills the account pop-up's list. It writes and sorts the sort file, joins its records in index
 * order, then reads each account by the number stored in bytes 8 to 11 of its sort record and adds
 * a row of ID and name. Each stage runs as a guarded step under the error-action trap, and a step
 * that fails ends the build, keeping the rows already added. Picking a row copies its ID column
 * into the payment screen's account field and unloads the form.
 */
#include "acctpayments/acct_pop1.h"

#include "acctpayments/account_sort.h"
#include "common/records/codecs.h"
#include "common/text/text_helpers.h"
#include "common/trap/error_action.h"
#include "lookups/record_blocks.h"
#include "masters/account_masters.h"
#include "platform/files/record_file.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/guarded.h"

namespace corvane {
namespace {

constexpr int kAccountsPerBlock = 100;

// The name column: the second name line, a blank and the first, or the first alone.
std::string ShownName(const AccountRecord& account) {
    // NULs become spaces before trimming, so a NUL-padded field trims to empty.
    const std::string first = TrimBoth(NulsToSpaces(std::string(account.AccountName)));
    const std::string second = TrimBoth(NulsToSpaces(std::string(account.AccountAddress1)));
    // Example: name "SMITH" and first address line "JOHN" are shown as "JOHN SMITH".
    return second.empty() ? first : second + " " + first;
}

}  // namespace

AcctPop1::AcctPop1(Application& app, TextBox& account_field)
    : LookupForm(app, "acctpop1", "PARTIAL OWNERS", "ACCOUNT ID's AND NAMES", {"ID", "NAME"}, {"cmdExit", "&Exit"}),
      account_field_(account_field) {}

void AcctPop1::BuildList() {
    const std::string& folder = this->folder();
    int64_t count = 0;
    RecordBlocks accounts(AccountRecord::kLength, kAccountsPerBlock);
    GuardedSteps step(ErrorActionTrap);
    if (!step([&] { count = WriteSortFile(folder); })) return;
    if (!step([&] { SortIndexFile(folder, index); })) return;
    if (!step([&] { accounts.Open(DataFile(folder, kAccountFile.name), Access::ReadWrite, Share::Shared); })) return;
    std::string sort_records;
    if (!step([&] {
            RecordFile sort(DataFile(folder, kSortFile), kSortKeyLength, Access::ReadWrite, Share::Shared);
            // The loop stops at the count written or at the end of the index, whichever comes
            // first.
            for (int64_t i = 1; i <= count && i < static_cast<int64_t>(index.size()); ++i) {
                sort_records += sort.Get(index[static_cast<size_t>(i)]);
            }
        })) {
        return;
    }
    for (size_t at = 0; at + kSortKeyLength <= sort_records.size(); at += kSortKeyLength) {
        if (!step([&] {
                // Bytes 8 to 11 hold the account number that SortKeyRecord stored as a Single, and
                // CInt turns it back into a record number.
                const int16_t number = CInt(static_cast<double>(CVS(sort_records.substr(at + 8, 4))));
                const AccountRecord account = DecodeRecord<AccountRecord>(accounts.Get(number));
                const std::string id = TrimBoth(NulsToSpaces(std::string(account.AccountId)));
                // An account record whose ID is blank adds no row.
                if (id.empty()) return;
                AddRow({id, ShownName(account)});
            })) {
            return;
        }
    }
    // The files opened for the list are closed once every row is added.
    step([] { CloseAllFiles(); });
}

void AcctPop1::Pick() {
    account_field_.SetText(Picked(0));
    account_field_.SetFocus();
    Unload();
}

void AcctPop1::Exit() { Unload(); }

// These are the account list and account files, the two files BuildList reads.
std::vector<std::string> AcctPop1::ListFiles() const { return {kAccountListFile.name, kAccountFile.name}; }

}  // namespace corvane
