#pragma once
// The Quicken export of a posted check, QARPAYMT.IIF in the data folder: one payment
// transaction per lot and kind of item paid (feedlot charges, feed finance charges, note
// principal, note interest), in the order in which the lots first appear in the grid. Each
// kind carries the net of its rows: a net of 0 writes nothing, a negative net is written with
// its sign, so the export adds up to what was posted.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/ledger/ledger_accounts.h"

namespace corvane {

inline constexpr const char* kPaymentExportFile = "QARPAYMT.IIF";

// The kinds in export order.
inline constexpr char kExportKinds[] = {'C', 'F', 'P', 'I'};

class ExportTotals {
public:
    struct Entry {
        std::string lot;                  // the lot ID, trimmed, left-justified in 8
        std::array<int64_t, 4> cents{};   // the net of each kind, in export order
    };
    // Adds a row's amount to its lot's kind (`lot_id` as column 0 holds it). A kind other
    // than C, F, P and I adds nothing, but the lot keeps its place.
    void Add(const std::string& lot_id, const std::string& kind, int64_t cents);
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, size_t> index_;  // lot -> its entry
};

// The TRNS, SPL and ENDTRNS lines of every lot's kinds. `date_paid` is the date as typed;
// `accounts` the Quicken account names (entry 1 the TRNS account, entry 3 the principal's SPL
// account, entry 2 the other kinds'); `payer_name` the payer's first name line.
std::string PaymentExportLines(const ExportTotals& totals, const std::string& date_paid,
                               const LedgerAccountTable& accounts, const std::string& payer_name);

}  // namespace corvane
