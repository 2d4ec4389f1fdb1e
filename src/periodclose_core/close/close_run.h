#pragma once
// A whole period close and its roll-forward, for both roads of the forward-balance screen:
//   current road ("YES"): the billing pass, then the roll-forward (periend);
//   older road ("NO"): the older roll-forward alone, without the billing pass.
// The run takes its dates and options once, at its start (CloseOptions), never from the screen
// while it runs; the screen learns of its progress through CloseProgress.
//
// A close either completes or does not start: the audit trail file is claimed (a second run in
// the same data folder is refused), the audit trail's printer opened as a check, and every file
// the close writes held with other programs kept out (one unit of work, to the moment
// DATEMAST.DAT holds the new period) before the first write of the close; a file another
// program holds, or one that cannot be written, refuses the close with nothing written, and so
// does a ledger journal that cannot take the road's lines (it holds the other edition's). A print job that fails after that does not stop the close: it
// completes, and the audit trail stays in the data folder for the clerk to print.
#include <chrono>
#include <functional>
#include <string>

#include "common/records/unit_of_work.h"
#include "periodclose_core/billing/billing_pass.h"
#include "periodclose_core/close/close_edition.h"
#include "platform/runtime/guarded.h"

namespace corvane {

enum class CloseRoad {
    Current,  // the billing pass, then the roll-forward; audit trail raw or on the page printer
    Older,    // the older roll-forward; audit trail on the default page printer
};

struct CloseOptions {
    std::string new_start;     // the new period, "MM-DD-YY"
    std::string new_end;
    bool audit = true;         // "Print Audit Trail": Yes
    bool laser = true;         // "Printer Type": Laser (page printer); false: Dot Matrix (raw)
    int font_size = 8;
    std::string raw_printer;   // the product's default printer: device name (raw jobs) ...
    std::string printer_index; // ... and its printer-list index (the page printer)
    std::string class_name;    // the Quicken class of the run's IIF transactions, as typed
    // How long the run waits for a file it writes that another program holds for the moment of
    // its own writes, before it refuses to start.
    std::chrono::milliseconds hold_wait = kUnitHoldWait;
};

// The "Lot ID" label and box appear; the box shows a lot's ID (the screen repaints).
using CloseProgress = billing::BillingScreen;

enum class CloseEnd {
    Completed,  // the period is closed: DATEMAST.DAT holds the new period
    Refused,    // nothing was written; `message` says why, under `title` where it has its own (a
                // folder not there: "DATA FOLDER NOT FOUND"); none where the clerk was told already
    Left,       // the error trap chose to leave part-way, or the commit was left to the next start
                // (`message`)
};

struct CloseOutcome {
    CloseEnd end = CloseEnd::Left;
    std::string message;          // a refusal's text, the note of an audit trail kept, or the error of a commit left
                                  // to the next start
    std::string title;            // a refusal's own title; "" for the program's
    std::string kept_audit_trail; // the audit trail's path when its printing failed
    int lots_rolled = 0;
    billing::BillingCounts billing;
};

// What the run refuses with when the audit trail file is held by another run.
inline constexpr const char* kCloseAlreadyRunning =
    "A period close or a report is already using the audit trail (ACCTLIST.RPT) of this data folder. "
    "Try again when it has finished.";

// The whole close of the road in the edition. `trap` takes the run-time errors (the
// error-action table in the programs).
CloseOutcome RunPeriodClose(const std::string& data_folder, const CloseEdition& edition, CloseRoad road,
                            const CloseOptions& options, const CloseProgress& progress, const Trap& trap);

}  // namespace corvane
