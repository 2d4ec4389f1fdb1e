#pragma once
// The lot-account payments program: the payment entry screen, the account pop-up, the
// allocation form, the calendar date picker and the default printer selection. The program
// owns the run's state (settings, the last payment, the pay table, the register's counters
// and grand total), which the forms read and the work modules of acctpayments_core change.
#include <string>

#include "acctpayments/acct_pop1.h"
#include "acctpayments/payment_menu_a.h"
#include "acctpayments/payment_menu_a2.h"
#include "acctpayments_core/payment_run.h"
#include "lookups/date_picker.h"
#include "lookups/picked_date.h"
#include "lookups/printer_selection.h"
#include "platform/forms/program.h"

namespace corvane {

class AcctPayments : public Program {
public:
    explicit AcctPayments(Application& app);
    Form& StartupForm() override { return PaymentMenuA; }

    Application& app;
    PaymentRun run;
    PickedDate pickedDate;
    std::string callerCode;  // "8" once the date button had the focus
    PaymentMenuAForm PaymentMenuA;
    AcctPop1 acctpop1;
    PaymentMenuA2Form PaymentMenuA2;
    DatePicker Calendar;
    PrinterSelection frmPt113;
};

}  // namespace corvane
