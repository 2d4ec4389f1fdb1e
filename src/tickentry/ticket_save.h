#pragma once
// The work of the ticket screen's Save button, apart from the screen: the ticket record and its
// index slot, the contract's deliveries, the inventory commodity's stock and cost, the vendor's
// and shipper's totals, the freight, check-off and commodity-cost batches of the ledger, the
// next ticket number and the commodity activity, in that order.
//
// The save is one unit of work: every file it writes (the ledger's too when it posts) is held
// with other programs locked out and room is made for what it appends before its first write,
// and every record is worked out before it, so that a held file, a full disk or a total the
// clerk does not let go on stops the save with nothing written. A run-time error goes to the
// caller's guarded-steps runner (the error trap), which goes on with the next step or ends the
// program; the caller's unit keeps the account of what was written (UnitOfWork::Account), for
// a failure during the writes.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "common/commodity/current_records.h"
#include "common/ledger/ledger_accounts.h"
#include "common/records/unit_of_work.h"
#include "platform/runtime/guarded.h"
#include "tickentry/average_cost.h"
#include "tickentry/ticket_posting.h"

namespace corvane {

// What the save reads off the screen and the run's settings.
struct TicketSaveRequest {
    TicketTexts texts;           // the screen's texts; texts.freight is worked out by the save
    std::string freight_text;    // the freight rate as typed (txtFrght)
    double ticket_net = 0;       // pounds, as the figures last took it
    double ticket_checkoff = 0;  // currency
    PriceCheck price;            // the last average-cost check: its verified cost is stored
    // The commodity as the average-cost check read it, where the PRICE VERIFICATION dialog showed
    // its old and new cost for the clerk to verify: the verified cost is stored only while the
    // commodity still holds the figures that cost was worked out from.
    std::optional<CommodityRecord> verified_from;
    // The price-change flag as the screen shows it (its start or its last Alter Price): the save
    // goes on only while COMLOCK.DAT holds the same.
    bool prices_change = true;
    // The accumulator period the cost check added the ticket to (accumulator_period.h): the save
    // adds the ticket to the accumulator of the period as DATEMAST.DAT stands under its holds.
    int16_t accumulator_period = 1;
    // Whether the ticket goes to the ledger: the clerk's choice ("If Interfaced, send to ledger ?"),
    // taken where the interface is on as SYSTEM.DAT stands under the save's holds, which post with
    // the fixed accounts LEDGACCT.DAT holds then. `posting` is what the screen's settings said
    // (interfaced and sent): the first holds take the ledger's files where it is set.
    bool send_to_ledger = false;
    bool posting = false;
    // How long the save waits for files another workstation holds for its own save.
    std::chrono::milliseconds hold_wait = kUnitHoldWait;
};

enum class TicketSaveOutcome {
    Saved,    // every step ran (a step the trap continued past included)
    OnFile,   // the number was saved meanwhile: nothing written
    NoRoom,   // the index has no free slot (or the claim failed): nothing written
    // A file it writes is held by another program (the trap has said so), or the ledger folder
    // it posts to is not there (the clerk has been told which): nothing written.
    NotSaved,
    // The contract, vendor or shipper the screen looked up is not on file once the save holds the
    // files (a save that a stopped program had begun was undone by the holds): nothing written.
    ContractGone,
    VendorGone,
    ShipperGone,
    // The commodity whose cost the clerk verified holds other cost figures once the save holds the
    // files (another ticket of it saved meanwhile), or the accumulator period the cost was worked
    // out for has moved (a close meanwhile): nothing written.
    CostChanged,
    // Figures the screen worked out from records read before the holds, which the records as
    // stored now change (nothing written; the current record named is left as stored):
    // - the price-change flag was switched at another workstation (cur.PriceLockFlag);
    PriceSettingChanged,
    // - the cost the PRICE VERIFICATION dialog did not show, worked out again from the inventory
    //   commodity as stored, moves more than 10% from its average and asks for verification now
    //   (cur.CurCommodity);
    CostToVerify,
    // - the vendor's check-off rate gives the ticket another check-off than the one shown
    //   (cur.CurVendor).
    CheckoffChanged,
};

// Saves the ticket of `request`: cur.CommodityNo (the inventory commodity), cur.ContractSlot,
// cur.VendorRecNo and cur.ShipperRecNo name the records it adds to, each looked up again by the
// key the ticket names once the files are held; cur.TicketSlot, cur.CurTicket and the other
// current records are left as written. The commodity's cost and price are worked out again from
// the commodity as stored then, as the screen's check would (where the dialog showed them, the
// verified cost is stored); the check-off shown is the vendor's as stored.
// The unit holds the save's files until the save returns.
TicketSaveOutcome SaveTicket(const std::string& folder, CurrentRecords& cur, const TicketSaveRequest& request,
                             GuardedSteps& step, UnitOfWork& unit);

}  // namespace corvane
