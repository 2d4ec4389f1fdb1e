/*
 * Builds the ledger batches of the period close. A label is kept per billing record, and each
 * amount adds a credit and debit pair, to the record's batch or to the run's inventory adjustment
 * batch. PostRecord and PostAdjustment hand a batch to one JournalPoster in the current or the
 * older line format. Per-item accounts come from tables that are read whole once. When the edition
 * asks for it, a fixed entry replaces any item account the ledger would not accept.
 */
#include "periodclose_core/roll/ledger_batch_amounts.h"

#include <utility>

#include "common/ledger/journal_posting.h"
#include "common/ledger/ledger_batch.h"
#include "common/text/text_helpers.h"
#include "platform/files/record_file.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace {
constexpr int kReceivables = 2;
constexpr int kRationFeeFallback = 11;
constexpr int kCommodityCreditFallback = 4;
constexpr int kCommodityDebitFallback = 14;
constexpr int kDrugCredit = 5;
constexpr int kDrugDebit = 13;
}  // namespace

std::string PostingName(const std::string& account_name, const std::string& account_address1) {
    std::string name = TrimBoth(NulsToSpaces(std::string(account_name)));
    std::string address = TrimBoth(NulsToSpaces(std::string(account_address1)));
    // The address follows the name after a comma only when the first address line has some text
    // after trimming.
    return address.empty() ? name : name + ", " + address;
}

FixedAccounts LoadFixedAccounts(const std::string& data_folder, const RollEdition& edition) {
    return edition.load_fixed_accounts(data_folder);
}

ItemAccountTable::ItemAccountTable(std::string data_folder, std::string file, int record_length)
    : path_(std::move(data_folder) + std::move(file)), length_(record_length) {}

std::string ItemAccountTable::Get(long record) {
    // Checked before the file is touched, so record 0 raises error 63 even when the table file is
    // missing.
    if (record < 1) Raise(err::BadRecordNumber);
    // loaded_ is set only after every record has been read. An open or read that raises leaves the
    // table unloaded, so the next Get tries the file again.
    if (!loaded_) {
        RecordFile file(ResolvePath(path_), length_, Access::Read, Share::Default);
        std::string bytes;
        for (int64_t r = 1, n = file.RecordCount(); r <= n; ++r) bytes += file.Get(r);
        bytes_ = std::move(bytes);
        loaded_ = true;
    }
    // For example, record 3 of a 6-character table starts at byte 12. A record past the end of the
    // file keeps its NULs, and a record cut short keeps NULs after its last byte.
    size_t at = static_cast<size_t>(record - 1) * length_;
    std::string account(length_, '\0');
    if (at < bytes_.size()) bytes_.copy(account.data(), length_, at);
    return account;
}

LedgerBatchAmounts::LedgerBatchAmounts(std::string data_folder, const RollEdition& edition,
                                       FixedAccounts fixed, JournalLines lines)
    : folder_(std::move(data_folder)),
      edition_(edition),
      fixed_(std::move(fixed)),
      lines_(lines),
      rations_(folder_, "RATNACCT.DAT"),
      fees_(folder_, "FEEACCT.DAT"),
      commodities_(folder_, "COMMACCT.DAT"),
      poster_(folder_) {}

std::string LedgerBatchAmounts::Item(ItemAccountTable& table, long record, int fallback) {
    std::string account = table.Get(record);
    // The fallback applies only when the edition enables it and IsUsableLedgerAccount rejects the
    // account read. Otherwise the account is posted as read, NULs included.
    if (edition_.item_account_fallbacks && !IsUsableLedgerAccount(account)) return fixed_[fallback];
    return account;
}

void LedgerBatchAmounts::StartRecord(const BillingRecordLabel& label) {
    label_ = label;
    batch_.clear();
}

void LedgerBatchAmounts::Ration(int16_t ration, int32_t cents) {
    std::string account = Item(rations_, ration, kRationFeeFallback);
    AddLedgerAmount(batch_, account, "C", cents);
    AddLedgerAmount(batch_, fixed_[kReceivables], "D", cents);
}

void LedgerBatchAmounts::Fee(int16_t fee, int32_t cents) {
    std::string account = Item(fees_, fee, kRationFeeFallback);
    AddLedgerAmount(batch_, account, "C", cents);
    AddLedgerAmount(batch_, fixed_[kReceivables], "D", cents);
}

void LedgerBatchAmounts::Credit(int entry, int32_t cents) {
    AddLedgerAmount(batch_, fixed_[entry], "D", cents);
    // The credit lowers receivables. For example, 500 cents debits the agreement's entry 500 and
    // debits entry 2 with -500.
    AddLedgerAmount(batch_, fixed_[kReceivables], "D", -cents);
}

void LedgerBatchAmounts::FeedFinance(int32_t cents) {
    AddLedgerAmount(batch_, fixed_[edition_.feed_finance_entry], "C", cents);
    AddLedgerAmount(batch_, fixed_[kReceivables], "D", cents);
}

void LedgerBatchAmounts::CattleFinance(int32_t cents) {
    AddLedgerAmount(batch_, fixed_[edition_.cattle_finance_entry], "C", cents);
    AddLedgerAmount(batch_, fixed_[kReceivables], "D", cents);
}

void LedgerBatchAmounts::Commodity(int16_t commodity, int32_t cents) {
    std::string credit = Item(commodities_, 3L * commodity + 1, kCommodityCreditFallback);
    std::string debit = Item(commodities_, 3L * commodity + 3, kCommodityDebitFallback);
    // Commodities go to the run's adjustment batch rather than to the record's batch, so every
    // billing record's commodities post together under "ADJUST".
    AddLedgerAmount(adjustment_, credit, "C", cents);
    AddLedgerAmount(adjustment_, debit, "D", cents);
}

void LedgerBatchAmounts::PostRecord() {
    std::string batch = std::move(batch_);
    // Cleared after the move so that the next StartRecord and amounts begin from an empty batch. A
    // record with no amounts posts nothing.
    batch_.clear();
    if (batch.empty()) return;
    std::string reference = NulsToSpaces(std::string(label_.invoice));
    // The edition decides whether the reference keeps its padding; NULs always become blanks.
    if (edition_.reference_trimmed) reference = TrimBoth(reference);
    Post(batch, "A/R", label_.period_end, reference,
         PostingName(label_.account_name, label_.account_address1), "LOT " + label_.lot_id);
}

void LedgerBatchAmounts::Drug(int32_t cents) {
    AddLedgerAmount(adjustment_, fixed_[kDrugCredit], "C", cents);
    AddLedgerAmount(adjustment_, fixed_[kDrugDebit], "D", cents);
}

void LedgerBatchAmounts::PostAdjustment(const std::string& period_end) {
    std::string batch = std::move(adjustment_);
    adjustment_.clear();
    if (batch.empty()) return;
    // The adjustment is posted at most once per run, with no reference and no name, dated with the
    // period end the caller passes.
    Post(batch, "ADJUST", period_end, "", "", "FORWARDING ADJ TO INV/COS");
}

// The current format takes the source ("A/R", "ADJUST") into its 8-byte field and the invoice
// into its 6-byte reference; the older format has them the other way round in its argument
// list (its 8-byte field is called the reference there).
void LedgerBatchAmounts::Post(const std::string& batch, const std::string& source,
                              const std::string& date, const std::string& reference,
                              const std::string& name, const std::string& description) {
    double cash_total = 0;
    if (lines_ == JournalLines::Current) {
        std::string posted_name = name;
        // The cash total and check line go to the poster as zero in both formats.
        float check_line_no = 0;  // the period close queues no check
        poster_.Post(batch, source, date, "", reference, posted_name, description, cash_total, check_line_no);
    } else {
        poster_.PostMBF(batch, source, date, "", reference, name, description, cash_total);
    }
}

}  // namespace corvane
