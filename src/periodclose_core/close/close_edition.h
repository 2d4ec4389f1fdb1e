#pragma once
// What an edition of the period close is: the billing pass of the current road, and for each
// road the roll-forward's configuration, the line format of its journal postings and where the
// period's amounts go. periodclose closes with the ledger edition; periodclosebridge with the
// Quicken edition. The frame (close_run.h) is the same for both.
//
//   difference                      ledger                         Quicken
//   ------------------------------  -----------------------------  ------------------------------
//   billing pass                    billing::LedgerEdition()       billing::QuickenEdition()
//   roll-forward ("YES" / "NO")     kLedgerEdition /               kQuickenEdition /
//                                   kLedgerOlderRoad               kQuickenOlderRoad
//   the amounts on "YES"            ledger batches, 165-byte       TRANSACT.IIF transactions; the
//                                   lines                          drug adjustment in 160-byte lines
//   the amounts on "NO"             ledger batches, 165-byte       ledger batches, 160-byte lines
//                                   lines
//   audit trail printer             the product's default printer  the program's current printer
//                                   ("NO": the system's default)   (the print dialog), both roads
//   the closed period's six         deleted on "YES", left in      deleted on both roads
//   feeding work files              place on "NO"
//
// The same in both: the period checks, the printer check before the first write, the audit
// trail's bytes, the closed period's MMDD + "TEMP.DAT" and "TEMP" + four digits work files
// deleted on both roads, the masters roll into a new month (month and year compared), the new
// dates.
#include <functional>
#include <memory>
#include <string>

#include "periodclose_core/billing/billing_pass.h"
#include "periodclose_core/roll/edition.h"
#include "periodclose_core/roll/iif_journal_amounts.h"
#include "periodclose_core/roll/ledger_batch_amounts.h"
#include "periodclose_core/roll/period_amounts.h"

namespace corvane {

// What the run knows when it makes the destination of its amounts.
struct PeriodAmountsSetup {
    std::string data_folder;
    const RollEdition* roll = nullptr;
    FixedAccounts fixed;            // the edition's fixed account table; empty when the interface is off
    JournalLines lines = JournalLines::Current;  // the road's journal line format
    std::string processing_date;    // DATEMAST.DAT record 1, "MM-DD-YY"
    std::string class_name;         // the run's Quicken class, as the clerk typed it
};

using PeriodAmountsFactory = std::function<std::unique_ptr<PeriodAmounts>(PeriodAmountsSetup setup)>;

// The amounts as ledger batches posted to the general-ledger journal.
std::unique_ptr<PeriodAmounts> MakeLedgerBatchAmounts(PeriodAmountsSetup setup);

// One road of an edition.
struct CloseRoadEdition {
    const RollEdition* roll = nullptr;
    JournalLines lines = JournalLines::Current;
    PeriodAmountsFactory amounts = MakeLedgerBatchAmounts;
    // Whether the closed period's six per-day feeding work files (MMDD + "TFED.DAT" and the like)
    // are deleted with its MMDD + "TEMP.DAT" and "TEMP" + four digits work files.
    bool deletes_feeding_work_files = false;
};

struct CloseEdition {
    std::string name;
    billing::BillingEdition billing;  // the current road's billing pass
    CloseRoadEdition current;         // "YES": the billing pass, then the roll-forward
    CloseRoadEdition older;           // "NO": the older roll-forward alone
    // Where the audit trail prints. true: on the program's current printer (the print dialog
    // chooses it), raw jobs to its device name, on both roads. false: on the product's default
    // printer (raw by device name, page printer by list index), the older road on the system's
    // default printer.
    bool audit_on_current_printer = false;
};

// The amounts as general-journal transactions in TRANSACT.IIF, the drug-inventory adjustment
// posted to the general ledger in the road's lines.
std::unique_ptr<PeriodAmounts> MakeIifJournalAmounts(PeriodAmountsSetup setup);

// periodclose: ledger batches in 165-byte lines on both roads.
CloseEdition LedgerCloseEdition();

// periodclosebridge: the Quicken billing pass; on "YES" the amounts to TRANSACT.IIF and the
// inventory adjustment to the ledger in the older 160-byte lines, on "NO" everything to the
// ledger in the older lines.
CloseEdition QuickenCloseEdition();

}  // namespace corvane
