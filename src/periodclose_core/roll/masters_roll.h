#pragma once
// The period roll of the commodity side, run once after every lot is rolled: each commodity's
// base inventory for the new period and its receipt and usage pairs moved one period on (and,
// into a new month, its opening record in the month's activity chain), the drugs' period pairs
// moved on with the cost of the drugs used handed to the inventory adjustment, the vendors' and
// shippers' period figures cleared, the agreements' period figures rolled where the edition does
// so, and the run's inventory adjustment posted.
#include <string>

#include "periodclose_core/roll/edition.h"
#include "periodclose_core/roll/period_amounts.h"
#include "platform/runtime/guarded.h"

namespace corvane {

struct MastersRollRun {
    std::string new_start;   // the new period's start, "MM-DD-YY"
    bool new_month = false;  // the new period starts in another month than the closed one ended
    bool interface_on = false;  // InterfaceFlag "Y"
    std::string closed_end;  // the closed period's end as DATEMAST.DAT held it at the start
};

// Runs the roll's statements under `step` (the roll-forward's trap). Returns false when the trap
// chose to leave (every file is then closed).
bool RollMasters(const std::string& data_folder, const RollEdition& edition,
                 const MastersRollRun& run, PeriodAmounts& amounts, GuardedSteps& step);

}  // namespace corvane
