#pragma once
// The period close program of the ledger edition: the forward-balance screen, its calendar
// date picker and the default printer selection.
#include <string>

#include "common/settings/default_printer.h"
#include "lookups/date_picker.h"
#include "lookups/picked_date.h"
#include "lookups/printer_selection.h"
#include "periodclose/frm_pernd.h"
#include "platform/forms/program.h"

namespace corvane {

class PeriodCloseProgram : public Program {
public:
    explicit PeriodCloseProgram(Application& app);
    Form& StartupForm() override { return frmPernd; }

    Application& app;
    DefaultPrinterValues printer;  // the product's default printer, as held for the run
    PickedDate pickedDate;
    std::string callerCode;        // set to "1" by the calendar buttons
    FrmPernd frmPernd;
    DatePicker Calendar;
    PrinterSelection frmPrt84;
};

}  // namespace corvane
