/*
 * Collects the net cents of each lot and kind through ExportTotals::Add, and PaymentExportLines
 * then writes one Quicken transaction for each nonzero net. The TRNS line carries the amount on
 * account 1, and the single SPL line carries its negation on account 3 for principal, or on
 * account 2 for the other kinds.
 */
#include "acctpayments_core/payment_export.h"

#include <algorithm>

#include "common/iif/iif_writer.h"
#include "common/text/text_helpers.h"
#include "platform/runtime/date_text.h"

namespace corvane {
namespace {

constexpr int kTransactionAccount = 1;
constexpr int kChargesAccount = 2;
constexpr int kPrincipalAccount = 3;

// NULs become spaces before trimming, so a field padded with NULs exports as its text alone.
std::string Exported(std::string text) { return TrimBoth(NulsToSpaces(text)); }

}  // namespace

void ExportTotals::Add(const std::string& lot_id, const std::string& kind, int64_t cents) {
    const std::string lot = PadRight(Exported(lot_id), 8);
    // The key is the trimmed ID padded to 8, so "A1" and "A1  " are one lot. A repeated lot finds
    // its first entry, which keeps entries in first-appearance order.
    auto [found, added] = index_.try_emplace(lot, entries_.size());
    if (added) entries_.push_back(Entry{lot, {}});
    Entry& entry = entries_[found->second];
    // The lot is already entered, so a row of unknown kind still fixes its lot's place but adds no
    // cents.
    if (kind.size() != 1) return;
    const char* at = std::find(std::begin(kExportKinds), std::end(kExportKinds), kind[0]);
    if (at == std::end(kExportKinds)) return;
    entry.cents[static_cast<size_t>(at - std::begin(kExportKinds))] += cents;
}

std::string PaymentExportLines(const ExportTotals& totals, const std::string& date_paid,
                               const LedgerAccountTable& accounts, const std::string& payer_name) {
    const std::string date = FormatDateText(date_paid, "mm-dd-yy");
    const std::string name = Exported(payer_name);
    std::string text;
    for (const ExportTotals::Entry& entry : totals.entries()) {
        for (size_t k = 0; k < std::size(kExportKinds); ++k) {
            const int64_t cents = entry.cents[k];
            if (cents == 0) continue;
            // For example, an 'I' net of 1250 writes TRNS +12.50 on account 1 and SPL -12.50 on
            // account 2.
            const int split_account = kExportKinds[k] == 'P' ? kPrincipalAccount : kChargesAccount;
            iif::Transaction transaction;
            transaction.trns = {"TRNS", "PAYMENT", date, Exported(accounts[kTransactionAccount]), iif::Amount(cents),
                                name, entry.lot};
            transaction.splits.push_back(
                {"SPL", "PAYMENT", date, Exported(accounts[split_account]), iif::Amount(-cents), name});
            text += iif::TransactionLines(transaction);
        }
    }
    return text;
}

}  // namespace corvane
