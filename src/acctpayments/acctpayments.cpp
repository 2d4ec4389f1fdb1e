/*
 * Builds the program's forms, all tied to the shared run. Members are set up in declaration order,
 * so run and PaymentMenuA already exist when the pop-up, calendar and printer selection are bound
 * to their fields.
 */
#include "acctpayments/acctpayments.h"

namespace corvane {

AcctPayments::AcctPayments(Application& application)
    : app(application),
      PaymentMenuA(application, *this),
      acctpop1(application, PaymentMenuA.Text1),
      PaymentMenuA2(application, *this),
      Calendar(application, pickedDate,
               CalendarPicker(callerCode, [this](const DateMaster& read) { run.settings.dates = read; },
                              &PaymentMenuA.CSDate)),
      frmPt113(application, PrinterSelectionStyleOf("frmPt113"), PaymentMenuA.txtPntr, run.settings.printer) {}

}  // namespace corvane

CORVANE_PROGRAM("acctpayments", corvane::AcctPayments)
