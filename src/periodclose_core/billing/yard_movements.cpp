/*
 * Totals the yard's movements within a range of days. Every account and lot is selected with
 * match-all patterns, and lots are grouped by owner. For each selected account whose ID lies from
 * "0000" to "zzzz", each owned lot's movement chain is walked, and qualifying movements are
 * gathered before they are added. Heads and weights accumulate as doubles, and the averages divide
 * total weight by head.
 */
#include "periodclose_core/billing/yard_movements.h"

#include <unordered_map>
#include <vector>

#include "common/records/file_layout.h"
#include "common/records/record_io.h"
#include "common/text/formatters.h"
#include "common/text/lenient_dates.h"
#include "lots/lot_files.h"
#include "masters/account_masters.h"
#include "periodclose_core/billing/selections.h"
#include "platform/runtime/runtime_error.h"

namespace corvane::billing {

YardMovements TotalYardMovements(const std::string& folder, int16_t first_day, int16_t last_day) {
    const AccountSelection accounts = SelectAccounts(folder, "????");
    const LotSelection lots = SelectLots(folder, "????????");
    // Each owner's lots in list order, so every account visits only its own lots.
    std::unordered_map<int16_t, std::vector<int32_t>> by_owner;
    // A lot whose owner is not among the selected accounts is never visited.
    for (const SelectedLot& lot : lots.lots) by_owner[lot.owner].push_back(lot.lot);

    YardMovements t;
    double weight_in = 0;
    double weight_out = 0;
    LayoutFile data(folder, kLotDataFile, kOpenRead);
    LayoutFile account_file(folder, kAccountFile, kOpenRead);
    LayoutFile moves(folder, kMovementFile, kOpenRead);
    std::vector<MovementRecord> counted;
    for (int16_t a : accounts.accounts) {
        const std::string id = GetRecord<AccountRecord>(account_file, a).AccountId;
        // The account ID is compared untrimmed here; e.g. " 12" with a leading blank is below
        // "0000" and skipped.
        if (id < "0000" || id > "zzzz") continue;
        auto owned = by_owner.find(a);
        if (owned == by_owner.end()) continue;
        for (int32_t number : owned->second) {
            const LotRecord lot = GetRecord<LotRecord>(data, number);
            // The gathered list starts empty for each lot, so the 400 limit applies per lot.
            counted.clear();
            WalkRecords<MovementRecord>(moves, lot.MovementHead, kYardMovementWalkLimit,
                                        [&](int32_t, const MovementRecord& m) {
                                            const int16_t day = DayNumberLenient(m.MoveDate);
                                            const bool kind = m.MoveKind == "I" || m.MoveKind == "O" || m.MoveKind == "D";
                                            if (kind && day >= first_day && day <= last_day) {
                                                // The error is raised when a 401st qualifying
                                                // movement is met in one lot.
                                                if (counted.size() == kYardMovementsPerLot) Raise(err::SubscriptOutOfRange);
                                                counted.push_back(m);
                                            }
                                            return false;
                                        });
            for (const MovementRecord& m : counted) {
                if (m.MoveKind == "I") {
                    t.HeadIn += m.MoveHead;
                    weight_in += m.MoveWeight;
                } else if (m.MoveKind == "O") {
                    t.HeadOut += m.MoveHead;
                    weight_out += m.MoveWeightOut;
                } else {
                    t.HeadDead += m.MoveHead;
                }
            }
        }
    }
    moves.Close();
    account_file.Close();
    data.Close();
    // E.g. 60000 weight in over 100 head in gives an average of 600.
    t.AverageInWeight = weight_in / NonZero(t.HeadIn);
    t.AverageOutWeight = weight_out / NonZero(t.HeadOut);
    return t;
}

}  // namespace corvane::billing
