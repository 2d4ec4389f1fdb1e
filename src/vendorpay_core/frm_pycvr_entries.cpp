// The checks of the payment screen's field walk: the vendor look-up, the payment amount, the
// open-ticket list, the ticket look-up and the booking of a ticket's amount.
#include <algorithm>

#include "common/commodity/index_damage.h"
#include "common/commodity/ticket_files.h"
#include "common/commodity/vendor_files.h"
#include "common/records/master_hold.h"
#include "common/records/structure_record.h"
#include "common/text/cent_rounding.h"
#include "common/text/formatters.h"
#include "common/text/text_helpers.h"
#include "common/trap/error_trap.h"
#include "lookups/refusal.h"
#include "platform/files/record_file.h"
#include "platform/forms/application.h"
#include "platform/runtime/guarded.h"
#include "platform/runtime/msgbox.h"
#include "platform/runtime/number_text.h"
#include "vendorpay_core/frm_pycvr.h"
#include "vendorpay_core/open_tickets.h"
#include "vendorpay_core/payment_posting.h"
#include "vendorpay_core/vendor_payment.h"

namespace corvane {
namespace {

constexpr int kGridRows = 18;
// A key looked up through its index and the record found read with other programs locked out for
// the read, as the record routines read it (waiting a moment for another workstation's hold),
// under one look before and one after for the work of a program stopped in the middle of writing
// the index or the master (ReadLooked). False, the clerk told at `field`, while that work waits.
template <class R>
bool LookUpHeld(const std::string& folder, const IndexedMaster& master, const std::string& key, IndexedLookUp& found,
                R& read, TextBox& field) {
    return ReadLooked(folder, {master.index, master.master}, [&] {
        found = FindIndexed(folder, master, key);
        if (found.kind != IndexedLookUp::Kind::Found) return;
        MasterHold hold(folder, master.master, R::kLength, kHeldFileWait);
        read = DecodeRecord<R>(hold.file().Get(found.record));
    }, &field);
}

std::string Fixed2(double x) { return FormatFixed(double(x), 2); }

}  // namespace

bool FrmPycvr::PopupWanted() const { return !edition_.popup_switch || optPopY.Value(); }

void FrmPycvr::NewPayment() {
    lblName.SetCaption("");
    lblRem.SetCaption("");
    State.Entries.clear();
    State.Pending = {};
    State.PendingAccepted = false;
    State.PickedTicket.clear();
}

void FrmPycvr::LookUpVendor() {
    RunGuarded(ErrorTrap, {[&] {
        if (edition_.popup_switch && optPopN.Value()) SSCommand1.SetVisible(false);
        // An empty ID would find the first free slot: it is refused like an ID not on file.
        IndexedLookUp found;
        VendorRecord vendor;
        if (!TrimBoth(txtId.Text()).empty() &&
            !LookUpHeld(folder(), kIndexedVendors, txtId.Text(), found, vendor, txtId)) {
            State.VendorSlot = 0;
            return;
        }
        if (found.refused()) {
            State.VendorSlot = 0;
            RefuseField(txtId, found.text, found.title);
            return;
        }
        const int slot = found.record;
        if (slot == 0) {
            State.VendorSlot = 0;
            RefuseField(txtId, "Err....Invalid Vendor Id....Try again !!", "INVALID VENDOR ID");
            return;
        }
        State.VendorSlot = slot;
        State.Vendor = vendor;
        lblName.SetCaption(vendor.VendorName.substr(0, 28));
        txtAmnt.SetText(Fixed2(vendor.Outstanding / 100.0));
        State.VendorKey = PadRight(txtId.Text(), 8);
    }});
}

void FrmPycvr::TakePaymentAmount() {
    const double amount = Val(txtAmnt.Text());
    State.PaymentAmount = amount;
    State.PaymentLeft = amount;
    if (amount == 0) {
        txtAmnt.SetFocus();
        txtAmnt.SetText("");
        return;
    }
    State.PaymentTotal = amount;
}

void FrmPycvr::ListOpenTickets() {
    RunGuarded(ErrorTrap, {
        [&] { program_.popTck1.Empty(); },
        [&] {
            if (!PopupWanted() || State.VendorSlot == 0) return;
            // A ticket that a stopped payment had half paid is listed as it was saved: that work
            // is undone first; while it waits, no list is shown.
            std::vector<std::string> rows;
            State.OpenTicketList.clear();
            if (!ReadLooked(folder(), {"TICKLIST.DAT", "TICKET.DAT"}, [&] {
                    rows = BuildOpenTicketList(folder(), State.VendorKey, edition_.max_index_records,
                                               edition_.open_rule);
                }))
                return;
            State.OpenTicketList = rows;
            program_.popTck1.SetRows(State.OpenTicketList);
        },
    });
}

void FrmPycvr::LookUpTicket() {
    if (txtTck.Text().empty()) {
        txtTck.SetFocus();
        return;
    }
    const std::string key = PadRight(txtTck.Text(), 8);
    auto& entries = State.Entries;
    auto found = std::find_if(entries.begin(), entries.end(), [&](const PaymentEntry& e) { return e.ticket == key; });
    if (found != entries.end()) {
        MsgBox("Err....That ticket has already been entered....Try again !!", mb::Refusal, "DUPLICATE TICKET ENTERED");
        State.PaymentLeft += found->amount;
        double amount = std::max(found->amount, RoundCents(double(State.PaymentTotal)));
        State.TicketDue = amount;
        State.ProposedAmount = std::min(amount, State.PaymentLeft);
        txtDtck.SetText(Fixed2(State.ProposedAmount));
        State.Pending = *found;
        State.PendingAccepted = true;
        // Leaving the amount books the proposal on that ticket in place of its earlier amount.
        txtTck.SetFocus();
        txtTck.SetText("");
        return;
    }
    State.PendingAccepted = false;
    RunGuarded(ErrorTrap, {[&] {
        if (static_cast<int>(entries.size()) >= kMaxPaymentTickets) {
            RefuseField(txtTck, "Err....A payment holds at most 250 tickets....Pay the others with another check !!",
                   "TOO MANY TICKETS");
            return;
        }
        IndexedLookUp found;
        TicketRecord ticket;
        if (!LookUpHeld(folder(), kIndexedTickets, txtTck.Text(), found, ticket, txtTck)) {
            State.TicketSlot = 0;
            return;
        }
        const int slot = found.record;
        State.TicketSlot = slot;
        if (found.refused()) {
            RefuseField(txtTck, found.text, found.title);
            return;
        }
        if (slot == 0) {
            RefuseField(txtTck, "Err....Invalid Ticket Id....Try again !!", "INVALID TICKET ID");
            return;
        }
        State.Ticket = ticket;
        if (ticket.VendorId != State.Vendor.VendorId) {
            RefuseField(txtTck, "Err....Ticket not tied to that Vendor....Try again !!", "TICKET NOT TIED TO THAT VENDOR");
            return;
        }
        State.TicketDue = TicketDueCents(ticket) / 100;
        State.ProposedAmount = std::min(State.TicketDue, State.PaymentLeft);
        txtDtck.SetText(Fixed2(State.ProposedAmount));
        State.Pending = PaymentEntry{ticket.TicketNo, slot, 0, ticket.AmountPaid};
        State.PendingAccepted = true;
    }});
}

void FrmPycvr::BookTicketAmount() {
    if (State.TicketSlot <= 0 || !State.PendingAccepted || PadRight(txtTck.Text(), 8) != State.Pending.ticket) return;
    // The grid keeps the entries booked while an amount of 0 or one refused books nothing; a
    // booking shows them anew below.
    const double x = Val(txtDtck.Text());
    if (x == 0) {
        txtDate.SetFocus();
        return;
    }
    if (RoundCents(double(x)) > RoundCents(double(State.ProposedAmount))) {
        RefuseField(txtDtck, "Err....Overpaid the ticket amount....Try again !!", "OVERPAID TICKET");
        return;
    }
    if (x < State.TicketDue && State.TicketDue < State.PaymentLeft) {
        MsgBox("Err....You did not pay full amount !!", mb::Refusal, "UNDERPAID TICKET");
        CloseAllFiles();
    }
    State.PaymentLeft = RoundCents(State.PaymentLeft - x);
    State.PendingAccepted = false;
    auto& entries = State.Entries;
    auto found = std::find_if(entries.begin(), entries.end(),
                              [&](const PaymentEntry& e) { return e.ticket == State.Pending.ticket; });
    if (found == entries.end()) {
        entries.push_back(State.Pending);
        found = entries.end() - 1;
    }
    found->amount = x;
    ShowEntries();
    txtTck.SetText("");
    txtTck.SetFocus();
    lblRem.SetCaption("$$REMAINING " + PadLeft(FormatAmount(State.PaymentLeft, 2), 10));
    if (State.PaymentLeft < 0.01) {
        cmdOk.SetFocus();
    } else {
        txtDtck.SetText(TrimBoth(Str(State.PaymentLeft)));
        txtTck.SetFocus();
        txtTck.SetText("");
    }
}

void FrmPycvr::TakeOutChanged(const std::vector<std::string>& tickets, const std::vector<std::string>& to_look_up) {
    auto& entries = State.Entries;
    for (const std::string& ticket : tickets) {
        auto found = std::find_if(entries.begin(), entries.end(), [&](const PaymentEntry& e) { return e.ticket == ticket; });
        if (found == entries.end()) continue;
        State.PaymentLeft = RoundCents(State.PaymentLeft + found->amount);
        entries.erase(found);
    }
    State.Pending = {};
    State.PendingAccepted = false;
    ShowEntries();
    lblRem.SetCaption("$$REMAINING " + PadLeft(FormatAmount(State.PaymentLeft, 2), 10));
    txtDtck.SetText("");
    // Enter in the ticket field looks the first with something left to pay up again, as the
    // ticket now stands.
    txtTck.SetFocus();
    txtTck.SetText(to_look_up.empty() ? std::string() : TrimBoth(to_look_up.front()));
}

void FrmPycvr::ShowEntries() {
    SSDBGrid1.RemoveAll();
    int shown = 0;
    for (auto it = State.Entries.rbegin(); it != State.Entries.rend() && shown < kGridRows; ++it, ++shown) {
        SSDBGrid1.AddItem(it->ticket + " " + PadLeft(FormatAmount(it->amount, 2), 9));
    }
}

}  // namespace corvane
