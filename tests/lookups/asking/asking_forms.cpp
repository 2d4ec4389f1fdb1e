/*
 * Builds the asking screens and ties each to its dialogs. A screen's constructor hides the control
 * box, gives date buttons the calendar picture and printer buttons the printer picture, and lays
 * out its rows. The program's constructor then builds the pickers and printer selection on the
 * screen's controls and hooks the buttons: a click shows a dialog, and a date button's GotFocus
 * hands the shared picked date to its field. The last lines register each program under an ask-
 * name.
 */
#include "asking/asking_forms.h"

namespace corvane::asking {
namespace {

void DateButton(Button& button) { button.SetPicture("calendar"); }

}  // namespace

TicketEntry::Screen::Screen(Application& app) : Form(app, "frmTckt", "NEW TICKETS") {
    SetControlBox(false);
    DateButton(SSCommand3);
    SetLayout({{lblDate, CSDate, SSCommand3}, {lblCnt, txtCnt}});
}

// The dialogs take the screen's controls, so they rely on the header declaring picked, printer and
// the screen before them: members are built in declaration order.
TicketEntry::TicketEntry(Application& app)
    : frmTckt(app), frmDate4(app, picked, FieldDatePicker("frmDate4", frmTckt.CSDate, frmTckt.txtCnt)) {
    frmTckt.SSCommand3.OnClick([this] { frmDate4.Show(); });
}

TicketReport::Screen::Screen(Application& app) : Form(app, "frmTkrpt", "TICKET REPORT") {
    SetControlBox(false);
    DateButton(Command1);
    DateButton(Command2);
    SSprint.SetPicture("printer");
    txtPntr.SetLocked(true);
    SetLayout({{lblDate, txtDate, Command1},
               {lblDat1, txtDat1, Command2},
               {lblCont, txtCont},
               {Label10, SSprint, txtPntr}});
}

TicketReport::TicketReport(Application& app)
    : frmTkrpt(app),
      frmDat13(app, picked, FieldDatePicker("frmDat13", frmTkrpt.txtDate, frmTkrpt.txtDat1)),
      frmDat14(app, picked, FieldDatePicker("frmDat14", frmTkrpt.txtDat1, frmTkrpt.txtCont)),
      frmPrt59(app, PrinterSelectionStyleOf("frmPrt59"), frmTkrpt.txtPntr, printer) {
    frmTkrpt.Command1.OnClick([this] { frmDat13.Show(); });
    frmTkrpt.Command2.OnClick([this] { frmDat14.Show(); });
    // Each button's GotFocus fills its own box, Command1 the earliest date and Command2 the
    // latest, both as mm-dd-yy.
    frmTkrpt.Command1.OnGotFocus([this] { TakePickedDate(picked, frmTkrpt.txtDate, "mm-dd-yy"); });
    frmTkrpt.Command2.OnGotFocus([this] { TakePickedDate(picked, frmTkrpt.txtDat1, "mm-dd-yy"); });
    frmTkrpt.SSprint.OnClick([this] { frmPrt59.Show(); });
}

VendorPay::Screen::Screen(Application& app) : Form(app, "frmPycvr", "PAY COMMODITY VENDORS") {
    SetControlBox(false);
    DateButton(SSCommand3);
    SSprint.SetPicture("printer");
    txtPntr.SetLocked(true);
    SetLayout({{lblDate, txtDate, SSCommand3}, {Skip(), SSprint, txtPntr}});
}

// The edition picks the printer selection's style name, frmPt278 with quicken true and frmPt277
// with false; the picked payment date is kept in VoucherDate.
VendorPay::VendorPay(Application& app, bool quicken)
    : frmPycvr(app),
      frmDateT(app, picked, PaymentDatePicker([this](const std::string& date) { VoucherDate = date; })),
      printer_selection(app, PrinterSelectionStyleOf(quicken ? "frmPt278" : "frmPt277"), frmPycvr.txtPntr, printer) {
    frmPycvr.SSCommand3.OnClick([this] { frmDateT.Show(); });
    frmPycvr.SSCommand3.OnGotFocus([this] { TakePickedDate(picked, frmPycvr.txtDate, "mm-dd-yy"); });
    frmPycvr.SSprint.OnClick([this] { printer_selection.Show(); });
}

AcctPayments::Screen::Screen(Application& app) : Form(app, "PaymentMenuA", "PAYMENTS") {
    SetControlBox(false);
    DateButton(SSCommand4);
    SSCommand14.SetPicture("printer");
    SetLayout({{lblDate, CSDate, SSCommand4}, {lblText3, Text3}, {Skip(), SSCommand14, txtPntr}});
}

AcctPayments::AcctPayments(Application& app)
    : PaymentMenuA(app),
      Calendar(app, picked,
               CalendarPicker(calendar_code, [this](const DateMaster& read) { dates = read; }, &PaymentMenuA.CSDate)),
      frmPt113(app, PrinterSelectionStyleOf("frmPt113"), PaymentMenuA.txtPntr, printer) {
    PaymentMenuA.SSCommand4.OnClick([this] { Calendar.Show(); });
    // The caller code is set to "8" each time the button takes the focus, just before the date is
    // taken, here without a format.
    PaymentMenuA.SSCommand4.OnGotFocus([this] {
        calendar_code = "8";
        TakePickedDate(picked, PaymentMenuA.CSDate);
    });
    PaymentMenuA.SSCommand14.OnClick([this] { frmPt113.Show(); });
}

PeriodClose::Screen::Screen(Application& app)
    : Form(app, "periodclose", "FORWARD BALANCE CURRENT BILLING PERIOD DATA") {
    SetControlBox(false);
    DateButton(SSCommand3);
    DateButton(SSCommand4);
    SSPrint.SetPicture("printer");
    txtPntr.SetLocked(true);
    SetLayout({{Label6, CSDate, SSCommand3}, {Label7, CSDATE2, SSCommand4}, {Label10, SSPrint, txtPntr}});
}

PeriodClose::PeriodClose(Application& app)
    : screen(app),
      Calendar(app, picked, CalendarPicker(calendar_code, [this](const DateMaster& read) { dates = read; })),
      frmPrt84(app, PrinterSelectionStyleOf("frmPrt84"), screen.txtPntr, printer) {
    // Both buttons show the one Calendar; the box that gets the picked date depends on whose
    // GotFocus runs, CSDate for SSCommand3 and CSDATE2 for SSCommand4.
    screen.SSCommand3.OnClick([this] { Calendar.Show(); });
    screen.SSCommand4.OnClick([this] { Calendar.Show(); });
    screen.SSCommand3.OnGotFocus([this] {
        calendar_code = "1";
        TakePickedDate(picked, screen.CSDate);
    });
    screen.SSCommand4.OnGotFocus([this] {
        calendar_code = "1";
        TakePickedDate(picked, screen.CSDATE2);
    });
    screen.SSPrint.OnClick([this] { frmPrt84.Show(); });
}

}  // namespace corvane::asking

namespace {
// These two types fix the edition flag, false and true, so vendorpay and vendorpaybridge each
// register a program type of their own.
struct VendorPayLedger : corvane::asking::VendorPay {
    explicit VendorPayLedger(corvane::Application& app) : VendorPay(app, false) {}
};
struct VendorPayQuicken : corvane::asking::VendorPay {
    explicit VendorPayQuicken(corvane::Application& app) : VendorPay(app, true) {}
};
}  // namespace

CORVANE_PROGRAM("ask-tickentry", corvane::asking::TicketEntry)
CORVANE_PROGRAM("ask-tickreport", corvane::asking::TicketReport)
CORVANE_PROGRAM("ask-vendorpay", VendorPayLedger)
CORVANE_PROGRAM("ask-vendorpaybridge", VendorPayQuicken)
CORVANE_PROGRAM("ask-acctpayments", corvane::asking::AcctPayments)
CORVANE_PROGRAM("ask-periodclose", corvane::asking::PeriodClose)
