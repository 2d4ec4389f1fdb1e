#pragma once
// Asking screens for the shared dialogs: each carries the controls, by their real names, that
// a program's screen lends to the date pickers and the printer selection, with the button
// handlers those screens have: a click shows the dialog without waiting, and a date button's
// GotFocus takes the picked date. Everything else of the real screens is left out.
#include <string>

#include "common/settings/date_master.h"
#include "common/settings/default_printer.h"
#include "lookups/date_picker.h"
#include "lookups/picked_date.h"
#include "lookups/printer_selection.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/program.h"

namespace corvane::asking {

// tickentry: the ticket date and frmDate4.
class TicketEntry : public Program {
public:
    explicit TicketEntry(Application& app);
    Form& StartupForm() override { return frmTckt; }

    struct Screen : Form {
        explicit Screen(Application& app);
        Label lblDate{*this, "lblDate", "Date of ticket"};
        DateBox CSDate{*this, "CSDate"};
        Button SSCommand3{*this, "SSCommand3"};
        Label lblCnt{*this, "lblCnt", "Contract"};
        TextBox txtCnt{*this, "txtCnt"};
    };
    PickedDate picked;
    Screen frmTckt;
    DatePicker frmDate4;
};

// tickreport: the two report dates with frmDat13 and frmDat14, and the printer with frmPrt59.
class TicketReport : public Program {
public:
    explicit TicketReport(Application& app);
    Form& StartupForm() override { return frmTkrpt; }

    struct Screen : Form {
        explicit Screen(Application& app);
        Label lblDate{*this, "lblDate", "Earliest Date"};
        DateBox txtDate{*this, "txtDate"};
        Button Command1{*this, "Command1"};
        Label lblDat1{*this, "lblDat1", "Latest Date"};
        DateBox txtDat1{*this, "txtDat1"};
        Button Command2{*this, "Command2"};
        Label lblCont{*this, "lblCont", "Specific contract"};
        TextBox txtCont{*this, "txtCont"};
        Label Label10{*this, "Label10", "Change Corvane VI  default printer"};
        Button SSprint{*this, "SSprint"};
        TextBox txtPntr{*this, "txtPntr"};
    };
    PickedDate picked;
    DefaultPrinterValues printer;
    Screen frmTkrpt;
    DatePicker frmDat13;
    DatePicker frmDat14;
    PrinterSelection frmPrt59;
};

// vendorpay and vendorpaybridge: the date paid with frmDateT, and the printer with frmPt277
// or, in the Quicken edition, frmPt278.
class VendorPay : public Program {
public:
    VendorPay(Application& app, bool quicken);
    Form& StartupForm() override { return frmPycvr; }

    struct Screen : Form {
        explicit Screen(Application& app);
        Label lblDate{*this, "lblDate", "Date paid"};
        DateBox txtDate{*this, "txtDate"};
        Button SSCommand3{*this, "SSCommand3"};
        Button SSprint{*this, "SSprint"};
        TextBox txtPntr{*this, "txtPntr"};
    };
    PickedDate picked;
    std::string VoucherDate;
    DefaultPrinterValues printer;
    Screen frmPycvr;
    DatePicker frmDateT;
    PrinterSelection printer_selection;
};

// acctpayments: the date paid with the calendar picker (caller code "8") and the printer with
// frmPt113.
class AcctPayments : public Program {
public:
    explicit AcctPayments(Application& app);
    Form& StartupForm() override { return PaymentMenuA; }

    struct Screen : Form {
        explicit Screen(Application& app);
        Label lblDate{*this, "lblDate", "Date Paid"};
        DateBox CSDate{*this, "CSDate"};
        Button SSCommand4{*this, "SSCommand4"};
        Label lblText3{*this, "lblText3", "Check number"};
        TextBox Text3{*this, "Text3"};
        Button SSCommand14{*this, "SSCommand14"};
        TextBox txtPntr{*this, "txtPntr"};
    };
    PickedDate picked;
    std::string calendar_code;
    DateMaster dates;
    DefaultPrinterValues printer;
    Screen PaymentMenuA;
    DatePicker Calendar;
    PrinterSelection frmPt113;
};

// periodclose: the next period's two dates with the calendar picker (caller code "1") and the
// printer with frmPrt84.
class PeriodClose : public Program {
public:
    explicit PeriodClose(Application& app);
    Form& StartupForm() override { return screen; }

    struct Screen : Form {
        explicit Screen(Application& app);
        Label Label6{*this, "Label6", "Starting Date To Next Billing Period"};
        DateBox CSDate{*this, "CSDate"};
        Button SSCommand3{*this, "SSCommand3"};
        Label Label7{*this, "Label7", "Ending Date of Next Billing Period"};
        DateBox CSDATE2{*this, "CSDATE2"};
        Button SSCommand4{*this, "SSCommand4"};
        Label Label10{*this, "Label10", "Change Corvane VI  default printer"};
        Button SSPrint{*this, "SSPrint"};
        TextBox txtPntr{*this, "txtPntr"};
    };
    PickedDate picked;
    std::string calendar_code;
    DateMaster dates;
    DefaultPrinterValues printer;
    Screen screen;
    DatePicker Calendar;
    PrinterSelection frmPrt84;
};

}  // namespace corvane::asking
