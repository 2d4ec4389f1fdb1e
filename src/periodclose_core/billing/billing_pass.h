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

// What one edition does differently.
struct BillingEdition {
    // Run before the account pointers are reset (the Quicken edition starts its run's IIF file
    // here); empty for none.
    std::function<void(const std::string& folder)> start_run_file;
    // true: slot 0 of ChargeAmounts is recomputed from the billing record's ration and fee
    // chains before a lot is tested (the Quicken edition); false: taken as stored.
    bool charges_from_chains = false;
};

// The ledger edition of periodclose.
BillingEdition LedgerEdition();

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
