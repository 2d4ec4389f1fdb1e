/*
 * Turns each billing record's amounts into Quicken general-journal transactions and appends them
 * to TRANSACT.IIF, while passing the drug and commodity inventory adjustment to a
 * LedgerBatchAmounts that posts to the general ledger. StartRecord resets the pending text and
 * sets the name, lot ID and transaction number. The amount calls then add one TRNS/SPL pair each,
 * and PostRecord appends the record's text in one write. Only amounts above zero become
 * transactions.
 */
#include "periodclose_core/roll/iif_journal_amounts.h"

#include <utility>

#include "common/iif/iif_writer.h"
#include "common/text/text_helpers.h"
#include "platform/files/record_file.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/number_text.h"

namespace corvane {
namespace {
constexpr int kQuickenNameLength = 40;
constexpr int kBalancing = 2;
constexpr const char* kTransactionType = "GENERAL JOURNAL";
}  // namespace

// Members start in declaration order: fixed_ copies `fixed` before adjustment_ takes the moved
// parameter, and the three tables use folder_, which is set before them.
IifJournalAmounts::IifJournalAmounts(std::string data_folder, const RollEdition& edition, FixedAccounts fixed,
                                     JournalLines adjustment_lines, std::string processing_date,
                                     std::string class_name)
    : folder_(std::move(data_folder)),
      edition_(edition),
      fixed_(fixed),
      date_(std::move(processing_date)),
      class_name_(std::move(class_name)),
      rations_(folder_, "QRTNACCT.DAT", kQuickenNameLength),
      fees_(folder_, "QFEEACCT.DAT", kQuickenNameLength),
      commodities_(folder_, "QCOMMACT.DAT", kQuickenNameLength),
      adjustment_(folder_, edition, std::move(fixed), adjustment_lines) {}

void IifJournalAmounts::StartRecord(const BillingRecordLabel& label) {
    pending_.clear();
    name_ = TrimBoth(NulsToSpaces(std::string(label.account_name)));
    lot_id_ = label.lot_id;
    const std::string invoice = TrimBoth(NulsToSpaces(std::string(label.invoice)));
    // The trimmed invoice text is turned into a number and printed back, so leading zeros of the
    // six stored characters drop out of TRNSID.
    transaction_number_ = PrintForm(CLng(Val(invoice)));
}

void IifJournalAmounts::Add(const std::string& trns_account, const std::string& spl_account, int32_t cents,
                            bool trns_negated) {
    // Zero and negative amounts write nothing, so a credit or finance charge of 0 leaves no empty
    // transaction.
    if (cents <= 0) return;
    // Widened to 64 bits before negating. For example, a ration of 1250 cents gives TRNS -1250 on
    // the ration's account and SPL +1250 on entry 2.
    const int64_t trns = trns_negated ? -int64_t{cents} : cents;
    const std::string& name = name_;
    iif::Transaction transaction;
    transaction.trns = {"TRNS", kTransactionType, date_, TrimBoth(NulsToSpaces(std::string(trns_account))),
                        iif::Amount(trns), name, class_name_, transaction_number_, lot_id_};
    transaction.splits = {{"SPL", kTransactionType, date_, TrimBoth(NulsToSpaces(std::string(spl_account))),
                           iif::Amount(-trns), name, class_name_, lot_id_}};
    // Transactions collect in pending_ until PostRecord, so a record whose run stops part way
    // appends nothing.
    pending_ += iif::TransactionLines(transaction);
}

void IifJournalAmounts::Ration(int16_t ration, int32_t cents) {
    if (cents > 0) Add(rations_.Get(ration), fixed_[kBalancing], cents, true);
}

void IifJournalAmounts::Fee(int16_t fee, int32_t cents) {
    if (cents > 0) Add(fees_.Get(fee), fixed_[kBalancing], cents, true);
}

// A credit is not negated: the agreement's entry takes the amount as is and entry 2 takes it
// negated.
void IifJournalAmounts::Credit(int entry, int32_t cents) { Add(fixed_[entry], fixed_[kBalancing], cents, false); }

void IifJournalAmounts::FeedFinance(int32_t cents) {
    Add(fixed_[edition_.feed_finance_entry], fixed_[kBalancing], cents, true);
}

void IifJournalAmounts::CattleFinance(int32_t cents) {
    Add(fixed_[edition_.cattle_finance_entry], fixed_[kBalancing], cents, true);
}

void IifJournalAmounts::Commodity(int16_t commodity, int32_t cents) {
    // Each commodity owns three records; commodity 2, for example, uses record 7 for the TRNS
    // account and record 9 for the SPL account. Record 3c + 2 is not read.
    if (cents > 0) Add(commodities_.Get(3L * commodity + 1), commodities_.Get(3L * commodity + 3), cents, true);
}

void IifJournalAmounts::PostRecord() {
    std::string text = std::move(pending_);
    // A moved-from string is left in an unspecified state; clearing it makes the next record start
    // empty.
    pending_.clear();
    if (text.empty()) return;
    iif::AppendWithHeader(DataFile(folder_, iif::kJournalExportFile), iif::JournalExportHeader(), text);
}

void IifJournalAmounts::Drug(int32_t cents) { adjustment_.Drug(cents); }

void IifJournalAmounts::PostAdjustment(const std::string& period_end) { adjustment_.PostAdjustment(period_end); }

}  // namespace corvane
