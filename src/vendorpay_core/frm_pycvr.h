#pragma once
// The vendor payment screen "PAY COMMODITY VENDORS": one vendor at a time is paid against its
// scale tickets. The clerk types a voucher number, the vendor, the amount of the payment, the
// check number and the date paid, then the tickets one by one with the amount paid on each;
// Enter moves on and Esc back, and each field is checked when the focus enters the next one.
// Ok applies the payment (payment_posting.h) and clears the screen for the next vendor.
//
// Both editions use this screen; the edition decides which option frame it shows ("Use Ticket
// Pop up" or "send to Quicken"), which option block it keeps, and how the Ok books.
#include <cstdint>
#include <string>
#include <vector>

#include "common/commodity/current_records.h"
#include "common/commodity/ticket_files.h"
#include "common/commodity/vendor_files.h"
#include "common/ledger/ledger_accounts.h"
#include "common/settings/company_name.h"
#include "common/settings/default_printer.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "vendorpay_core/payment_edition.h"
#include "vendorpay_core/payment_request.h"

namespace corvane {

class VendorPayment;

// The payment being entered.
struct PaymentState {
    std::string VoucherDate;   // DATEMAST.DAT record 1 as stored
    int VendorSlot = 0;        // VENDOR.DAT record of the vendor looked up; 0 before a look-up
    std::string VendorKey;     // txtId left-justified in 8
    VendorRecord Vendor;       // the vendor as looked up
    double PaymentAmount = 0;  // the amount of the payment
    double PaymentTotal = 0;   // the same, kept while it is not 0
    double PaymentLeft = 0;    // the part not yet given to tickets
    std::vector<PaymentEntry> Entries;  // the tickets of the payment
    PaymentEntry Pending;      // the ticket looked up and not yet booked
    bool PendingAccepted = false;  // the last look-up accepted it or found it among the entries
    int TicketSlot = 0;        // TICKET.DAT record of the last look-up; 0 after a number not on file
    TicketRecord Ticket;       // the ticket last looked up
    double TicketDue = 0;
    double ProposedAmount = 0;
    std::vector<std::string> OpenTicketList;  // the rows of the last open-ticket list
    std::string PickedTicket;
};

class FrmPycvr : public Form {
public:
    FrmPycvr(Application& app, VendorPayment& program, const PaymentEdition& edition);

    // Option block methods: the two options from and to the first two records of `reportrec`.
    void GetReportDefault(int16_t reportrec);
    void SaveReportDefault(int16_t reportrec);

    // The run's settings, read at start-up.
    std::string SystemRecord;
    LedgerAccountTable FixedAccounts;  // LEDGACCT.DAT or QLEDGACT.DAT 1 to 25, when interfaced
    CompanyLines Company;
    PaymentState State;

    // ---- controls
    Panel SSPanel1{*this, "SSPanel1"};
    Label lblVch{*this, "lblVch", "Voucher Number"};
    TextBox txtVch{*this, "txtVch"};
    Label lblId{*this, "lblId", "Vendor ID"};
    TextBox txtId{*this, "txtId"};
    Button SSCommand2{*this, "SSCommand2", "!"};
    Label lblName{*this, "lblName"};
    Label lblAmnt{*this, "lblAmnt", "Amount of payment"};
    TextBox txtAmnt{*this, "txtAmnt"};
    Label lblCheck{*this, "lblCheck", "Check number"};
    TextBox txtCheck{*this, "txtCheck"};
    Label lblDate{*this, "lblDate", "Date paid"};
    DateBox txtDate{*this, "txtDate"};
    Button SSCommand3{*this, "SSCommand3", "!"};
    Label lblTck{*this, "lblTck", "Ticket paid"};
    TextBox txtTck{*this, "txtTck"};
    Button SSCommand1{*this, "SSCommand1", "!"};
    Label lblDtck{*this, "lblDtck", "$$ paid on ticket"};
    TextBox txtDtck{*this, "txtDtck"};
    Grid SSDBGrid1{*this, "SSDBGrid1"};
    Label lblRem{*this, "lblRem"};
    Button cmdOk{*this, "cmdOk", "O&k"};
    Button cmdExit{*this, "cmdExit", "E&xit"};
    Label lblPntr{*this, "lblPntr", "Default printer"};
    TextBox txtPntr{*this, "txtPntr"};
    Button SSprint{*this, "SSprint", "Change Corvane XI  default printer"};
    ComboBox Combo1{*this, "Combo1"};
    Frame Frame1{*this, "Frame1", "Print Voucher"};
    OptionButton optVyes{*this, "optVyes", "Yes"};
    OptionButton optVno{*this, "optVno", "No"};
    Frame Frame2{*this, "Frame2"};
    OptionButton optPopY{*this, "optPopY", "Use Ticket Pop up"};
    OptionButton optPopN{*this, "optPopN", "Don't use Ticket pop up"};
    Label lblNote{*this, "lblNote", "NOTE: Not using the ticket popup will speed up data entry on this screen."};
    OptionList CSOptList2{*this, "CSOptList2"};
    Label lblQuicken{*this, "lblQuicken", "If interfaced, send to Quicken ?"};
    OptionButton optIyes{*this, "optIyes", "YES"};
    OptionButton optIno{*this, "optIno", "No"};

    const std::string& folder() const;
    const PaymentEdition& edition() const { return edition_; }

    // The Ok (frm_pycvr_ok.cpp).
    void ApplyOk();

private:
    void LayOut();
    void WireWalk();

    // Start-up and Exit (frm_pycvr_startup.cpp).
    void StartUp();
    void ReadSettings();
    void Exit();

    // The field walk's checks (frm_pycvr_entries.cpp).
    void NewPayment();
    void LookUpVendor();
    void TakePaymentAmount();
    void ListOpenTickets();
    void LookUpTicket();
    void BookTicketAmount();
    void ShowEntries();
    // The entries of these tickets (paid or changed since their look-ups) taken out of the
    // payment, their amounts back in the part not yet given, and the focus in the ticket field,
    // which takes the first of `to_look_up` (those with something left to pay), or nothing.
    void TakeOutChanged(const std::vector<std::string>& tickets, const std::vector<std::string>& to_look_up);
    bool PopupWanted() const;

    VendorPayment& program_;
    const PaymentEdition& edition_;

public:
    CurrentRecords& cur;  // the program's current records
};

}  // namespace corvane
