// The Ok of the payment screen: hands the payment to the posting, shows a refusal, or clears the
// screen for the next vendor and prints the voucher.
#include "common/records/unit_of_work.h"
#include "common/text/text_helpers.h"
#include "common/trap/error_trap.h"
#include "platform/files/record_file.h"
#include "platform/forms/application.h"
#include "platform/runtime/guarded.h"
#include "platform/runtime/msgbox.h"
#include "lookups/refusal.h"
#include "vendorpay_core/booking_settings.h"
#include "vendorpay_core/frm_pycvr.h"
#include "vendorpay_core/payment_posting.h"
#include "vendorpay_core/vendor_payment.h"
#include "vendorpay_core/voucher.h"

namespace corvane {

void FrmPycvr::ApplyOk() {
    // The settings the payment is booked by, as they stand now: another program of the product may
    // have changed them since this screen started (the commodity key list, which gives each ticket
    // its accounts; SYSTEM.DAT and the fixed accounts, which name the books' files to hold, are read
    // again under the payment's holds). While a stopped program's work over them waits, the clerk
    // is told and nothing is posted; the payment stays on the screen.
    bool waits = false;
    RunGuarded(ErrorTrap, {[&] {
        BookingSettings now;
        if (!ReadLooked(folder(), BookingSettingsFiles(edition_), [&] { now = ReadBookingSettings(folder(), edition_); })) {
            waits = true;
            return;
        }
        SystemRecord = now.system_record;
        FixedAccounts = now.fixed_accounts;
        cur.CommodityKeyList = now.commodity_key_list;
    }});
    if (waits) return;

    PaymentRequest request;
    request.folder = folder();
    request.edition = &edition_;
    request.vendor_slot = State.VendorSlot;
    request.vendor_key = State.VendorKey;
    request.entries = State.Entries;
    request.payment_amount = State.PaymentAmount;
    request.voucher_text = txtVch.Text();
    request.check_text = txtCheck.Text();
    request.date_text = txtDate.Text();
    request.voucher_date = State.VoucherDate;
    request.system_record = SystemRecord;
    request.company = Company;
    request.fixed_accounts = FixedAccounts;
    request.commodity_key_list = cur.CommodityKeyList;
    request.open_ticket_list = State.OpenTicketList;
    request.print_voucher = optVyes.Value();
    request.send_to_quicken = optIyes.Value();

    PaymentOutcome outcome;
    bool done = false;
    {
        UnitOfWork unit;
        // When the error trap ends the program during the payment: after its message, that the
        // payment was not saved (nothing of it is on file, a failed commit having put back what
        // it wrote), or what was and was not written.
        const std::string voucher = TrimBoth(request.voucher_text);
        ScopedEndReport report([&] {
            if (unit.LeftToNextStart()) return;  // the error said what the files hold until the next start
            if (!unit.Began()) {
                MsgBox("Err....The payment of voucher " + voucher + " was not saved: " + unit.Account() +
                           "....Enter it again !!",
                       mb::Refusal, "PAYMENT NOT SAVED");
                return;
            }
            MsgBox("Err....The payment was posted only in part: " + unit.Account() +
                       ". Check the tickets, the vendor and the books before paying again !!",
                   mb::Refusal, "PAYMENT POSTED IN PART");
        });
        RunGuarded(ErrorTrap, {[&] {
            try {
                outcome = ApplyPayment(request, unit);
                done = true;
            } catch (const FolderRefusal&) {
                // The clerk has been told which folder, and nothing was written: the payment stays
                // on the screen as typed, for another Ok once the folder is back.
            }
        }});
    }
    if (!done) return;
    // The settings as the payment read them under its holds, for the voucher's printing and the
    // next payment's first holds.
    if (!outcome.system_record.empty()) {
        SystemRecord = outcome.system_record;
        FixedAccounts = outcome.fixed_accounts;
    }
    if (outcome.refusal) {
        MsgBox(outcome.refusal->prompt, mb::Refusal, outcome.refusal->title);
        CloseAllFiles();
        if (!outcome.refusal->changed_tickets.empty()) {
            TakeOutChanged(outcome.refusal->changed_tickets, outcome.refusal->to_look_up);
            return;
        }
        switch (outcome.refusal->focus) {
            case PaymentRefusal::Focus::Voucher: txtVch.SetFocus(); break;
            case PaymentRefusal::Focus::VendorId: txtId.SetFocus(); break;
            case PaymentRefusal::Focus::Amount: txtAmnt.SetFocus(); break;
            case PaymentRefusal::Focus::Ticket: txtTck.SetFocus(); break;
        }
        return;
    }

    // Applied: the entries are gone, so a second Ok cannot apply them again.
    State.Entries.clear();
    State.Pending = {};
    State.PendingAccepted = false;
    State.VendorSlot = 0;
    State.PaymentAmount = State.PaymentLeft = 0;
    txtVch.SetText("");
    txtVch.SetFocus();
    for (TextBox* box : {&txtId, &txtAmnt, &txtTck, &txtDtck, &txtCheck}) box->SetText("");
    SSDBGrid1.RemoveAll();
    CloseAllFiles();
    app().SetMousePointer(MousePointer::Default);
    app().DoEvents();
    if (request.print_voucher) {
        RunGuarded(ErrorTrap, {[&] { PrintVoucher(folder(), outcome.voucher, SystemRecord, program_.printer); }});
    }
}

}  // namespace corvane
