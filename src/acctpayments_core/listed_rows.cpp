/*
 * Compares the rows the allocation form listed with what the files now hold. RowsSinceListed gives
 * each row a verdict, and AllAsListed tells whether every row still matches. NotAsListedNotice
 * builds the refusal from those verdicts. Verdicts line up with rows by index, which LotsWhere
 * relies on to pick each verdict's lots and items.
 */
#include "acctpayments_core/listed_rows.h"

#include <algorithm>
#include <optional>
#include <string>

#include "common/records/record_io.h"
#include "common/text/text_helpers.h"
#include "lots/chain_records.h"
#include "lots/lot_records.h"
#include "platform/runtime/msgbox.h"

namespace corvane {
namespace {

// A balance counts as unchanged only when both its previous and total figures match.
bool Same(const OpenBalance& a, const OpenBalance& b) { return a.previous == b.previous && a.total == b.total; }

// The note at `number` when it is on the billing record's note chain.
std::optional<CattleNoteRecord> NoteOnChain(const RecordFile& notes, const LotInfoRecord& record, int32_t number) {
    std::optional<CattleNoteRecord> found;
    // The note is found only when its record number comes up while walking the chain from
    // CattleNoteHead; the callback returns true once it is found.
    WalkRecords<CattleNoteRecord>(notes, record.CattleNoteHead, kNoteChainLimit,
                                  [&](int32_t at, const CattleNoteRecord& note) {
                                      if (at == number) found = note;
                                      return found.has_value();
                                  });
    return found;
}

// The names of a list as a sentence names them: "A", "A and B", "A, B and C"; past a few, the
// rest counted ("A, B, C, D, E and 3 more").
std::string Joined(const std::vector<std::string>& names) {
    constexpr size_t kNamed = 5;
    // Example: eight names give "A, B, C, D, E and 3 more"; one name stands alone, and none gives
    // an empty text.
    std::vector<std::string> shown(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(std::min(names.size(), kNamed)));
    if (names.size() > kNamed) shown.push_back(std::to_string(names.size() - kNamed) + " more");
    std::string text;
    for (size_t i = 0; i < shown.size(); ++i) {
        if (i > 0) text += i + 1 == shown.size() ? " and " : ", ";
        text += shown[i];
    }
    return text;
}

// The lots of the rows whose verdict is `which`, each once in the rows' order, with the items of
// those rows ("1108 (FEEDLOT CHARGES, FEED FINANCE CHARGES)") or alone.
std::vector<std::string> LotsWhere(const std::vector<ListedRow>& rows, const std::vector<SinceListed>& verdicts,
                                   SinceListed which, bool with_items) {
    std::vector<std::string> lots;
    std::vector<std::vector<std::string>> items;
    // Rows past the end of the verdicts are ignored. Lots are trimmed and kept in first-seen
    // order, with duplicate items dropped per lot.
    for (size_t i = 0; i < rows.size() && i < verdicts.size(); ++i) {
        if (verdicts[i] != which) continue;
        const std::string lot = TrimBoth(rows[i].lot);
        const size_t at = static_cast<size_t>(std::find(lots.begin(), lots.end(), lot) - lots.begin());
        if (at == lots.size()) {
            lots.push_back(lot);
            items.emplace_back();
        }
        std::vector<std::string>& of_lot = items[at];
        const std::string item = TrimBoth(rows[i].item);
        if (std::find(of_lot.begin(), of_lot.end(), item) == of_lot.end()) of_lot.push_back(item);
    }
    if (!with_items) return lots;
    for (size_t i = 0; i < lots.size(); ++i) {
        std::string named;
        for (const std::string& item : items[i]) named += (named.empty() ? "" : ", ") + item;
        lots[i] += " (" + named + ")";
    }
    return lots;
}

}  // namespace

bool AllAsListed(const std::vector<SinceListed>& verdicts) {
    // An empty verdict list counts as all as listed.
    return std::all_of(verdicts.begin(), verdicts.end(), [](SinceListed v) { return v == SinceListed::AsListed; });
}

PaymentNotice NotAsListedNotice(const std::vector<ListedRow>& rows, const std::vector<SinceListed>& verdicts) {
    const std::vector<std::string> records = LotsWhere(rows, verdicts, SinceListed::Record, false);
    std::string what;
    // Changed or missing billing records take precedence: the balance lots are named only when no
    // row has a Record verdict.
    if (!records.empty()) {
        what = "the billing records of " + std::string(records.size() == 1 ? "lot " : "lots ") + Joined(records) +
               " have changed since they were listed";
    } else {
        std::vector<std::string> balances = LotsWhere(rows, verdicts, SinceListed::Balance, true);
        for (std::string& lot : balances) lot = "lot " + lot;
        what = "what is owed on " + Joined(balances) +
               " has changed since they were listed, another payment or charge posted meanwhile";
    }
    return {"These payments were not posted: " + what + "....Nothing was written. Press Ok to list them again.",
            mb::Refusal, "PAYMENTS"};
}

std::vector<SinceListed> RowsSinceListed(const RecordFile& info, const RecordFile* notes, ChargeChainFiles chains,
                                         const std::vector<ListedRow>& rows, int16_t payer) {
    const int64_t infos = info.RecordCount();
    std::vector<SinceListed> verdicts;
    verdicts.reserve(rows.size());
    for (const ListedRow& row : rows) {
        const auto verdict = [&]() {
            // A record number outside the file, or a record now billed to another account, marks
            // the row's record as changed.
            if (row.info < 1 || row.info > infos) return SinceListed::Record;
            const LotInfoRecord record = GetRecord<LotInfoRecord>(info, row.info);
            if (record.InfoAccount != payer) return SinceListed::Record;
            OpenBalance now;
            switch (row.kind) {
                // Feedlot charges are compared after the chain totals are added to the record.
                case 'C': now = FeedlotBalance(WithChainTotals(record, chains)); break;
                case 'F': now = FeedFinanceBalance(record); break;
                case 'P':
                case 'I': {
                    // Note rows need the note file and the note still on the record's chain;
                    // without either, the record counts as changed.
                    if (!notes) return SinceListed::Record;
                    const std::optional<CattleNoteRecord> note = NoteOnChain(*notes, record, row.note);
                    if (!note) return SinceListed::Record;
                    now = row.kind == 'P' ? NotePrincipalBalance(*note) : NoteInterestBalance(*note);
                    break;
                }
                // Rows of any other kind are not checked and pass as listed.
                default: return SinceListed::AsListed;
            }
            // Any difference from the balance the row showed marks it Balance, so the notice names
            // its lot together with its items.
            return Same(now, row.shown) ? SinceListed::AsListed : SinceListed::Balance;
        };
        verdicts.push_back(verdict());
    }
    return verdicts;
}

}  // namespace corvane
