#pragma once
// The period billing pass: every selected account is billed for every lot it owns or holds a
// partner's share of (statement register, feed use, invoice numbers), then the yard summary is
// filed and the pass hands over to the roll-forward. Both editions run this one pass; what
// differs is said by a BillingEdition.
//
// Run-time errors go to the error-action table: "continue" goes on with the next statement,
// "leave" closes all files and ends the pass without the hand-over.
#include <cstdint>
#include <functional>
#include <string>

namespace corvane::billing {

// What one edition does differently. The ledger edition (periodclose) and the Quicken edition
// (periodclosebridge) run this one pass; these are the places where they part:
//
//   difference                            ledger                        Quicken
//   ------------------------------------  ----------------------------  -----------------------------
//   the run's file, before the account    none                          TRANSACT.IIF replaced by its
//   pointers are reset                                                  three header lines
//   current feedlot charges (slot 0 of    as stored                     the ration and fee chains of
//   ChargeAmounts) before the lot tests                                 the billing record, 300 each
//   an owner's lot whose main record      passed over before its        billed from the empty record
//   names no LOTINFO.DAT record           statement                     (statement, feed use, active
//                                                                       lots), no invoice number
//   pen type names (PENTYPES.DAT 1-16)    not read                      read at the start
//   order codes of the folds (SYSTEM.DAT  not read                      read; a fold whose code is not
//   record 1: 2 rations, 4 fees, 3                                      "L", "N" or "D" takes none of
//   commodities)                                                        its entries
//   commodity number 0 in the fold        bad record number (63)        left out
//   commodity equal to several summary    the first equal code only     every equal code
//   commodity codes
//   summary "other charges" (MAINTAIN.DAT fee kind 11 - special rations  other fees only (kind 11 is in
//   179-186)                              + other fees                  no total)
//   single lot (selection)                none                          none
//
// The same in both: the account and lot selections, partners by share (a "P" code whose pointer
// names no agreement, or an agreement of another type, gives no partners), the cattle-note and
// credit totals, the head recount and statement pen, the statement register, invoice numbers (a
// billing record number that names no LOTINFO.DAT record gets none), the special rations of a lot
// added once a run (one mark per lot number), the yard summary and movement totals. Every chain
// walk stops at a record already visited as well as at its limits.
struct BillingEdition {
    // Run before the account pointers are reset (the Quicken edition starts its run's IIF file
    // here); empty for none.
    std::function<void(const std::string& folder)> start_run_file;
    // true: slot 0 of ChargeAmounts is recomputed from the billing record's ration and fee
    // chains before a lot is tested; false: taken as stored.
    bool charges_from_chains = false;
    // An owner's lot whose main billing record number is below 1 or beyond LOTINFO.DAT: false,
    // passed over; true, billed from the empty billing record up to, not including, its
    // invoice number.
    bool bill_owner_without_main_record = false;
    // Whether the start reads the 16 pen type names of PENTYPES.DAT.
    bool read_pen_type_names = false;
    // Whether the folds of the feed totals honour the order codes of SYSTEM.DAT record 1.
    bool fold_order_codes = false;
    // A commodity entry numbered 0: left out of the fold (true) or read, error 63 (false).
    bool commodity_zero_left_out = false;
    // A commodity whose ID equals several summary commodity codes adds to every one of them
    // (true) or to the first (false).
    bool commodity_every_equal_code = false;
    // The summary's other charges: the other fees alone (true), or fee kind 11 less the special
    // rations plus the other fees (false).
    bool other_charges_other_fees_only = false;
    // One lot's trimmed ID to bill alone; empty: every lot.
    std::string single_lot;
};

// The ledger edition of periodclose.
BillingEdition LedgerEdition();
// The Quicken edition of periodclosebridge.
BillingEdition QuickenEdition();

// What the pass shows on the forward-balance screen. Both may be empty.
struct BillingScreen {
    std::function<void()> show_lot_box;                 // the "Lot ID" label and box appear
    std::function<void(const std::string&)> show_lot;  // the box shows a lot ID; the screen repaints
};

struct BillingCounts {
    int accounts = 0;       // selected accounts
    int lots = 0;           // selected lots
    int billed = 0;         // billing records billed (a lot for an account)
    int statements = 0;     // statement records written
    int invoices = 0;       // billing records numbered (kept or new)
};

enum class BillingEnd {
    HandedOver,  // the pass completed: every file closed, the hand-over ran
    Left,        // the error-action table chose to leave: no hand-over
};

struct BillingOutcome {
    BillingEnd end = BillingEnd::Left;
    BillingCounts counts;
};

// Runs the pass on the data folder. hand_over (the roll-forward) is called once the pass has
// completed and closed every file; it is not called when the pass is left.
BillingOutcome RunBillingPass(const std::string& folder, const BillingEdition& edition, const BillingScreen& screen,
                              const std::function<void()>& hand_over);

}  // namespace corvane::billing
