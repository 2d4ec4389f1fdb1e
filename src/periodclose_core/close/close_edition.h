#pragma once
// What an edition of the period close is: the billing pass of the current road, and for each
// road the roll-forward's configuration, the line format of its journal postings and where the
// period's amounts go. periodclose closes with the ledger edition; periodclosebridge with the
// Quicken edition. The frame (close_run.h) is the same for both.
#include <functional>
#include <memory>
#include <string>

#include "periodclose_core/billing/billing_pass.h"
#include "periodclose_core/roll/edition.h"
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
};

struct CloseEdition {
    std::string name;
    billing::BillingEdition billing;  // the current road's billing pass
    CloseRoadEdition current;         // "YES": the billing pass, then the roll-forward
    CloseRoadEdition older;           // "NO": the older roll-forward alone
};

// periodclose: ledger batches in 165-byte lines on both roads.
CloseEdition LedgerCloseEdition();

}  // namespace corvane
