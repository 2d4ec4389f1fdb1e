#pragma once
// The period close program of either edition: the forward-balance screen, its calendar date
// picker and (ledger edition) the default printer selection. periodclose and periodclosebridge
// are this program with their edition.
#include <string>

#include "common/settings/default_printer.h"
#include "lookups/date_picker.h"
#include "lookups/picked_date.h"
#include "lookups/printer_selection.h"
#include "periodclose_core/screen/frm_pernd.h"
#include "periodclose_core/screen/screen_edition.h"
#include "platform/forms/program.h"

namespace corvane {

class PeriodCloseProgram : public Program {
public:
    PeriodCloseProgram(Application& app, const ForwardBalanceEdition& edition);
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
