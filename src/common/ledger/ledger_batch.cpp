#include "common/ledger/ledger_batch.h"

#include <cmath>
#include <limits>

#include "common/records/codecs.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {

void AddLedgerAmount(std::string& batch, std::string_view account, std::string_view side,
                     int32_t amount) {
    if (amount == 0) return;
    size_t count = batch.size() / kLedgerEntryLength;
    size_t found = count;
    // Only a 6-character account can equal an entry's account; longer names (the Quicken
    // edition's 40-character account names) always start an entry of their own.
    if (account.size() == kLedgerAccountLength) {
        for (size_t k = 0; k < count; ++k) {
            if (std::string_view(batch).substr(k * kLedgerEntryLength, kLedgerAccountLength) ==
                account) {
                found = k;
                break;
            }
        }
    }
    size_t start = found * kLedgerEntryLength;
    size_t at = start + (side == "D" ? 6 : 10);
    int64_t total = 0;
    if (found < count) total = CVL(batch.substr(at, 4));
    total += amount;
    if (total > std::numeric_limits<int32_t>::max() || total < std::numeric_limits<int32_t>::min())
        Raise(err::Overflow);
    if (found == count) {
        batch.resize(start);  // drops a cut-off tail, which no entry can use
        batch.append(kLedgerEntryLength, '\0');
        batch.replace(start, std::min(account.size(), size_t(kLedgerAccountLength)),
                      account.substr(0, kLedgerAccountLength));
    }
    batch.replace(at, 4, MKL(static_cast<int32_t>(total)));
}

std::vector<LedgerEntry> LedgerEntries(std::string_view batch) {
    // Len / 14 rounded, a half to the even number.
    size_t whole = batch.size() / kLedgerEntryLength;
    size_t rest2 = 2 * (batch.size() % kLedgerEntryLength);
    if (rest2 > kLedgerEntryLength || (rest2 == kLedgerEntryLength && whole % 2 == 1)) ++whole;
    std::vector<LedgerEntry> entries;
    entries.reserve(whole);
    auto piece = [&](size_t pos, size_t len) {
        return pos < batch.size() ? std::string(batch.substr(pos, len)) : std::string();
    };
    for (size_t k = 0; k < whole; ++k) {
        size_t start = k * kLedgerEntryLength;
        entries.push_back({piece(start, 6), piece(start + 6, 4), piece(start + 10, 4)});
    }
    return entries;
}

}  // namespace corvane
