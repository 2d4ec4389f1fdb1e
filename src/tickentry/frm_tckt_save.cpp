// The Save button of the ticket screen: the refusals that keep the ticket on the screen, the
// save itself (ticket_save.cpp) and the screen cleared for the next ticket. Every refusal comes
// before the first write.
#include <string>

#include "common/commodity/commodity_files.h"
#include "common/commodity/contract_files.h"
#include "common/commodity/current_records.h"
#include "common/trap/error_trap.h"
#include "common/ledger/ledger_accounts.h"
#include "common/records/unit_of_work.h"
#include "common/settings/system_settings.h"
#include "common/text/text_helpers.h"
#include "common/commodity/ticket_files.h"
#include "common/commodity/vendor_files.h"
#include "lookups/refusal.h"
#include "platform/files/record_file.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/guarded.h"
#include "platform/runtime/msgbox.h"
#include "platform/runtime/number_text.h"
#include "tickentry/frm_tckt.h"
#include "tickentry/ticket_arithmetic.h"
#include "tickentry/ticket_save.h"

namespace corvane {
namespace {

constexpr const char* kNoRoom = "Err....No room for another ticket !!";

}  // namespace

bool FrmTckt::PostingOn() const {
    return SystemSettingsOf(SystemRecord).InterfaceFlag == 'Y' && OptIYes.Value();
}

// The refusals that keep the ticket on the screen (or, for a full index, end the program)
// before anything is written. True when the save stops.
bool FrmTckt::RefuseUnsaveable() {
    const std::string number = TrimBoth(txtNum.Text());
    if (number.empty() || number == "0") {
        RefuseField(txtNum, "Err....Invalid Ticket Number....Try again !!", "INVALID TICKET NUMBER");
        return true;
    }
    std::string inventory = txtCinv.Text();
    if (TrimBoth(NulsToSpaces(inventory)).empty()) {
        RefuseField(txtCinv, "Err....Invalid Commodity Inventory ID....Try again !!", "INVALID COMMODITY INVENTORY ID");
        return true;
    }
    cur.CommodityNo = FindListSlot(cur.CommodityKeyList, txtCinv.Text());
    if (cur.CommodityNo == 0) {
        RefuseField(txtCinv, "Err....Invalid Commodity Id....Try again !!", "INVALID COMMODITY ID");
        return true;
    }
    // A ticket reaches the contract it names only through the contract check.
    if (cur.ContractSlot == 0) {
        RefuseField(txtCnt, "Err....Invalid Contract Id....Try again !!", "INVALID CONTRACT ID");
        return true;
    }
    if (Val(txtNet.Text()) < 0) {
        MsgBox("Err....Invalid Net Weight....Try again !!", mb::Refusal, "INVALID NET WEIGHT");
        CloseAllFiles();
        txtTare.SetFocus();
        return true;
    }
    return false;
}

void FrmTckt::SaveTicket() {
    if (RefuseUnsaveable()) return;
    TicketSaveRequest request;
    request.texts = {txtNum.Text(),  CSDate.Text(),   txtCnt.Text(),  txtComm.Text(),  txtVend.Text(),
                     txtShip.Text(), txtGross.Text(), txtTare.Text(), txtNet.Text(),   txtMoist.Text(),
                     txtSwp.Text(),  txtSwi.Text(),   txtTest.Text(), txtFm.Text(),    txtFcu.Text(),
                     txtCcst.Text(), txtInvce.Text(), txtCinv.Text(), txtCheck.Text(), txtNsup.Text()};
    request.freight_text = txtFrght.Text();
    request.ticket_net = Figures.TicketNet;
    request.ticket_checkoff = Figures.TicketCheckoff;
    request.price = Price;
    request.verified_from = verified_from_;
    request.prices_change = cur.PriceLockFlag == "Y";
    request.accumulator_period = AccumulatorPeriod;
    request.send_to_ledger = OptIYes.Value();
    request.posting = PostingOn();
    request.hold_wait = HoldWait;

    GuardedSteps step(ErrorTrap);
    TicketSaveOutcome outcome;
    {
        UnitOfWork unit;
        // When the error trap ends the program during the save: after its message, whether
        // nothing was written or what was and what was not.
        const std::string ticket = TrimBoth(request.texts.number);
        ScopedEndReport report([&] {
            if (unit.LeftToNextStart()) return;  // the error said what the files hold until the next start
            if (!unit.Began()) {
                MsgBox("Err....Ticket " + ticket + " was not saved: nothing was written !!", mb::Refusal,
                       "TICKET NOT SAVED");
                return;
            }
            MsgBox("Err....Ticket " + ticket + " was saved only in part: " + unit.Account() +
                       ". Check the ticket and what it adds to before entering it again !!",
                   mb::Refusal, "TICKET SAVED IN PART");
        });
        outcome = corvane::SaveTicket(folder(), cur, request, step, unit);
    }
    switch (outcome) {
        case TicketSaveOutcome::OnFile:
            RefuseField(txtNum, "Err....Ticket already on file....Try again !!", "EXISTING TICKET NUMBER");
            return;
        case TicketSaveOutcome::NoRoom:
            RefuseNoRoom();
            return;
        case TicketSaveOutcome::NotSaved:
            return;  // the ticket stays on the screen for another try
        case TicketSaveOutcome::ContractGone:
            cur.ContractSlot = 0;
            LastContractSlot = 0;
            RefuseField(txtCnt, "Err....Invalid Contract Id....Try again !!", "INVALID CONTRACT ID");
            return;
        case TicketSaveOutcome::VendorGone:
            cur.VendorRecNo = 0;
            RefuseField(txtVend, "Err....Invalid Vendor....Try again !!", "INVALID VENDOR");
            return;
        case TicketSaveOutcome::ShipperGone:
            cur.ShipperRecNo = 0;
            RefuseField(txtShip, "Err....Invalid Shipper....Try again !!", "INVALID SHIPPER");
            return;
        case TicketSaveOutcome::CostChanged:
            AskCostAgain("Err....The cost of " + TrimBoth(cur.CurCommodity.CommodityName) +
                             " has changed on file since it was verified....Nothing was written. Leave the invoice "
                             "field to verify it again !!",
                         "COMMODITY COST CHANGED");
            return;
        case TicketSaveOutcome::CostToVerify:
            AskCostAgain("Err....The cost of " + TrimBoth(cur.CurCommodity.CommodityName) +
                             " as it stands on file now has changed too much: verification required....Nothing "
                             "was written. Leave the invoice field to verify it !!",
                         "COMMODITY COST CHANGED");
            return;
        case TicketSaveOutcome::PriceSettingChanged: {
            const std::string caption = PriceChangeCaption(cur.PriceLockFlag == "Y");
            lblAlter.SetCaption(caption);
            AskCostAgain("Err....Commodity prices were switched on file since this screen read them: " + caption +
                             "....Nothing was written. Leave the invoice field to work the cost out again !!",
                         caption);
            return;
        }
        case TicketSaveOutcome::CheckoffChanged:
            RefuseCheckoffChanged();
            return;
        case TicketSaveOutcome::Saved:
            break;
    }

    ClearTicket();
    // The room left and the next number, as saved: a stopped ticket save's work over them is
    // undone first, and again where one stopped while they were read. The data folder found gone
    // from its path by then is told as such: the ticket is saved in it all the same, and its
    // number does not stay to be saved again.
    bool room = false, next_read = false;
    CurrentRecords read;
    if (!ReadLookedAfterSave(folder(), {"TICKLIST.DAT", "NXTICK.DAT"}, [&] {
            read = cur;
            next_read = false;
            room = FindTicket(folder(), "") != 0;
            if (room && optYes.Value()) RunGuarded(ErrorTrap, {[&] {
                GetNextTicket(folder(), read);
                next_read = true;
            }});
        }, txtNum, "Ticket " + TrimBoth(request.texts.number) + " was saved", "enter the next ticket")) {
        txtNum.SetText("");
        return;
    }
    cur = read;
    if (!room) {
        RefuseNoRoom();
        return;
    }
    RunGuarded(ErrorTrap, {
        [&] {
            if (!optYes.Value()) txtNum.SetText("");
            else if (next_read) txtNum.SetText(PlainNumber(cur.NextTicketRec.NextTicket));
        },
        [&] { txtNum.SetFocus(); },
    });
}

void FrmTckt::ClearTicket() {
    for (TextBox* t : {&txtCnt, &txtComm, &txtVend, &txtShip, &txtGross, &txtTare, &txtNet, &txtMoist, &txtSwp,
                       &txtSwi, &txtTest, &txtFm, &txtFcu, &txtCcst, &txtCheck, &txtNsup, &txtFrght, &txtInvce,
                       &txtCinv}) {
        t->SetText("");
    }
    for (Label* l : {&lblBal, &lblMst, &lblReman, &lblTwgt, &lblTfrgt, &lblTotal, &lblComid, &lblSname}) {
        l->SetCaption("");
    }
    cmdSave.SetVisible(false);
    cur.CommodityNo = 0;
    LastContractSlot = 0;
    cur.TicketSlot = 0;
    // The next ticket's average-cost check starts from the commodity record as it is read then.
    held_checked_ = false;
    verified_from_.reset();
}

void FrmTckt::AskCostAgain(const std::string& prompt, const std::string& title) {
    MsgBox(prompt, mb::Refusal, title);
    CloseAllFiles();
    held_checked_ = false;
    verified_from_.reset();
    RunGuarded(ErrorTrap, {[&] {
        if (ReadInventoryCommodity(txtInvce)) txtInvce.SetFocus();
    }});
}

// The inventory commodity, whose stock the ticket goes into and whose cost the save stores: the
// ticket's own commodity with its dockage tables, as the commodity check reads it, or the
// commodity typed or picked in its place.
bool FrmTckt::ReadInventoryCommodity(TextBox& field) {
    const int ticket = FindListSlot(cur.CommodityKeyList, txtComm.Text());
    const int inventory = FindListSlot(cur.CommodityKeyList, txtCinv.Text());
    if (inventory == 0 || inventory == ticket) return ReadCommodity(ticket, true, field);
    return ReadCommodity(inventory, false, field);
}

void FrmTckt::RefuseCheckoffChanged() {
    WorkOutCheckoff();
    ShowNetToSupplier();
    MsgBox("Err....The checkoff rate of " + TrimBoth(cur.CurVendor.VendorName) +
               " has changed on file since the vendor was looked up: the checkoff is now " + TrimBoth(txtCheck.Text()) +
               "....Nothing was written. Save again to save the ticket with it !!",
           mb::Refusal, "CHECKOFF CHANGED");
    CloseAllFiles();
    RunGuarded(ErrorTrap, {[&] { cmdSave.SetFocus(); }});
}

// With no free slot left for another ticket, the program ends.
void FrmTckt::RefuseNoRoom() {
    MsgBox(kNoRoom, mb::Refusal, "TICKET ENTRY");
    CloseAllFiles();
    Unload();
}

}  // namespace corvane
