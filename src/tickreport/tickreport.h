#pragma once
// The ticket report program: its options screen, the two date pickers and the printer
// selection it opens, the preview of the finished report, and what its runs share.
#include "lookups/date_picker.h"
#include "lookups/picked_date.h"
#include "lookups/printer_selection.h"
#include "platform/forms/program.h"
#include "tickreport/frm_report.h"
#include "tickreport/frm_tkrpt.h"
#include "tickreport/report_records.h"
#include "tickreport/report_run.h"

namespace corvane {

class TickReport : public Program {
public:
    explicit TickReport(Application& app);
    Form& StartupForm() override { return frmTkrpt; }

    // The report run of "Ok": refusals and messages here, the work in RunTicketReport.
    void RunReport();

    Application& app;
    CurrentRecords current;  // the current records of the commodity files
    TicketReportSession session;
    ReportRecords records;
    FrmTkrpt frmTkrpt;
    FrmReport REPORT;
    PickedDate pickedDate;
    DatePicker frmDat13;
    DatePicker frmDat14;
    PrinterSelection frmPrt59;
};

}  // namespace corvane
