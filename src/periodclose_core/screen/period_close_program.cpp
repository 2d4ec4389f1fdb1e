/*
 * Wires the calendar picker and the printer selection form to the forward-balance screen of one
 * edition.
 */
#include "periodclose_core/screen/period_close_program.h"

namespace corvane {

// Members start in declaration order, so frmPernd exists before frmPrt84 binds its txtPntr; a date
// set picked in the calendar replaces frmPernd.Dates.
PeriodCloseProgram::PeriodCloseProgram(Application& application, const ForwardBalanceEdition& edition)
    : app(application),
      frmPernd(application, *this, edition),
      Calendar(application, pickedDate,
               CalendarPicker(callerCode, [this](const DateMaster& dates) { frmPernd.Dates = dates; })),
      frmPrt84(application, PrinterSelectionStyleOf("frmPrt84"), frmPernd.txtPntr, printer) {}

}  // namespace corvane
