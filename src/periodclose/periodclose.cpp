#include "periodclose/periodclose.h"

namespace corvane {

PeriodCloseProgram::PeriodCloseProgram(Application& application)
    : app(application),
      frmPernd(application, *this),
      Calendar(application, pickedDate,
               CalendarPicker(callerCode, [this](const DateMaster& dates) { frmPernd.Dates = dates; })),
      frmPrt84(application, PrinterSelectionStyleOf("frmPrt84"), frmPernd.txtPntr, printer) {}

}  // namespace corvane

CORVANE_PROGRAM("periodclose", corvane::PeriodCloseProgram)
