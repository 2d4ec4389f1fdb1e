/*
 * Wires the ticket report screen to its date pickers, its printer choice and the report preview,
 * and runs the report when OK is clicked. RunReport builds the records again from the data folder,
 * passes the screen's request and the shared session to RunTicketReport, and turns the result into
 * a message.
 */
#include "tickreport/tickreport.h"

#include "common/trap/error_trap.h"
#include "platform/forms/application.h"
#include "platform/print/printer_list.h"
#include "platform/print/report_job.h"
#include "platform/runtime/guarded.h"
#include "platform/runtime/msgbox.h"

namespace corvane {
namespace {

constexpr const char* kReportInUse =
    "The ticket report file (ACCTLIST.RPT) is in use by another program. Try again when it has finished.";

}  // namespace

TickReport::TickReport(Application& application)
    : app(application),
      records(application.DataFolder(), current),
      frmTkrpt(application, session, current),
      REPORT(application),
      frmDat13(application, pickedDate, ShortDatePicker("frmDat13", frmTkrpt.txtDate, frmTkrpt.txtDat1)),
      frmDat14(application, pickedDate, ShortDatePicker("frmDat14", frmTkrpt.txtDat1, frmTkrpt.txtCont)),
      frmPrt59(application, PrinterSelectionStyleOf("frmPrt59"), frmTkrpt.txtPntr, session.printer) {
    // Command1 and Command2 each open a date picker; when the button gets focus, TakePickedDate
    // copies the picked date into its box as mm-dd-yy.
    frmTkrpt.Command1.OnClick([this] { frmDat13.Show(); });
    frmTkrpt.Command2.OnClick([this] { frmDat14.Show(); });
    frmTkrpt.Command1.OnGotFocus([this] { TakePickedDate(pickedDate, frmTkrpt.txtDate, "mm-dd-yy"); });
    frmTkrpt.Command2.OnGotFocus([this] { TakePickedDate(pickedDate, frmTkrpt.txtDat1, "mm-dd-yy"); });
    frmTkrpt.SSprint.OnClick([this] {
        RunGuarded(ErrorTrap, {
            [&] {
                // When the system's current printer is in use, the system print dialog picks it
                // and the box shows its name; otherwise the program's own printer list is shown.
                if (!session.windows_printer) {
                    frmPrt59.Show();
                    return;
                }
                ShowPrintDialog();
                frmTkrpt.txtPntr.SetText(CurrentPrinter());
            },
        });
    });
    frmTkrpt.cmdOk.OnClick([this] { RunReport(); });
}

void TickReport::RunReport() {
    // Each run starts from a new ReportRecords for the data folder.
    records = ReportRecords(app.DataFolder(), current);
    app.SetMousePointer(MousePointer::Hourglass);
    ReportRunHooks hooks;
    hooks.save_options = [this] { frmTkrpt.SaveReportDefault(FrmTkrpt::kReportNumber); };
    hooks.show_preview = [this](const PreviewRequest& request) { REPORT.ShowReport(request); };
    const ReportRunResult result = RunTicketReport(frmTkrpt.Request(), session, records, hooks);
    app.SetMousePointer(MousePointer::Default);
    switch (result) {
        // After an unknown commodity, focus goes back to the commodity box so a new one can be
        // typed.
        case ReportRunResult::UnknownCommodity:
            MsgBox("Err....Invalid Commodity Id....Try again !!", mb::Refusal, "INVALID COMMODITY ID");
            frmTkrpt.txtComm.SetFocus();
            break;
        case ReportRunResult::ReportFileInUse:
            MsgBox(kReportInUse, mb::Exclamation, "REPORT FILE IN USE");
            break;
        case ReportRunResult::PrinterNotRecognized:
            MsgBox(kPrinterNotRecognized, mb::OKOnly);
            break;
        case ReportRunResult::Printed:
        case ReportRunResult::Previewed:
        // WorkWaiting needs nothing here, because the run has already told the clerk.
        case ReportRunResult::WorkWaiting:
            break;
    }
}

}  // namespace corvane

CORVANE_PROGRAM("tickreport", corvane::TickReport)
