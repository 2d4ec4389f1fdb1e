#pragma once
// The roll-forward of one lot: its main billing record found or appended, the main record and,
// for a partnership, each partner's record rolled (charge chains totalled and moved on, the
// period's amounts handed to the edition's destination, aging recomputed, the seven three-slot
// amounts rolled, the billing history appended), then the lot record's own period triples
// rolled. The frame (the period close's run) makes one LotRoller for the run and calls RollLot
// for each lot of its lot list, in order.
//
// Every chain is walked once per billing record: the records its totals count are exactly the
// records its roll moves on, and a walk stops at a record it has already visited, so a chain
// that loops never bills or rolls a charge twice. Each walk is limited by the larger of the two
// limits the chain has always had (rations 300, fees and credits 256, commodities 250, cattle
// notes 200, each special-ration slot 300).
//
// The lot files are opened at their first use and held until the run ends (LOTINFO.DAT with the
// edition's sharing, the others denying other writers as each use did), not opened again for
// every record: a large yard's close would otherwise spend most of its time opening files.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "lots/lot_files.h"
#include "masters/account_masters.h"
#include "periodclose_core/roll/edition.h"
#include "periodclose_core/roll/period_amounts.h"
#include "platform/runtime/guarded.h"

namespace corvane {

// The run values the frame reads once at the start of the run.
struct RollRunValues {
    std::string period_end;      // the closed period's end, "MM-DD-YY" (DATEMAST.DAT record 3)
    bool interface_on = false;   // InterfaceFlag "Y"
};

// What the roll of one billing record worked out, for the tests and the benchmark.
struct BillingRecordTotals {
    int32_t rations = 0, fees = 0, credits = 0, cattle_notes = 0;
};

class LotRoller {
public:
    LotRoller(std::string data_folder, const RollEdition& edition, RollRunValues run,
              PeriodAmounts& amounts);

    // Called after the lot record is read, before anything is rolled: the frame shows the lot's
    // ID and lets the screen repaint.
    std::function<void(const LotRecord&)> on_lot_read;

    // Rolls lot `lot_number` with its statements under `step` (the run's trap). Returns false
    // when the trap chose to leave.
    bool RollLot(int32_t lot_number, GuardedSteps& step);

    // The lot record as the last RollLot wrote it (for the audit line).
    const LotRecord& lot() const { return lot_; }
    const BillingRecordTotals& last_totals() const { return totals_; }

    // Closes the files held for the run.
    void Close();

private:
    struct Held {
        const FileLayout* layout;
        Opening opening;
        std::optional<LayoutFile> file;
    };
    RecordFile& File(Held& held);

    struct Partner {
        std::array<int16_t, kPartnerSlots + 1> accounts{};
    };

    bool RollBillingRecord(int32_t record, bool partnership_main, int16_t account, GuardedSteps& step);
    int32_t AppendBillingRecord(int16_t account, bool main);
    AgreementPointerRecord ReadAgreementCodes(int16_t account);
    AgreementRecord ReadAgreement(int32_t pointer);
    int CreditEntry(int32_t pointer);
    void AppendHistory(int32_t record, int16_t account, const BillingRecordTotals& totals,
                       const LotInfoRecord& before, const std::string& invoice);
    int16_t HistoryDay();

    std::string folder_;
    const RollEdition& edition_;
    RollRunValues run_;
    int16_t end_day_;
    PeriodAmounts& amounts_;

    Held lot_data_, lot_info_, lot_stat_, rations_, special_rations_, fees_, credits_,
        commodities_, notes_, movements_, history_, accounts_, agreement_pointers_, agreements_;

    int32_t lot_number_ = 0;
    LotRecord lot_;
    LotInfoRecord info_;
    BillingRecordTotals totals_;
};

}  // namespace corvane
