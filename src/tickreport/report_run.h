#pragma once
// One run of the ticket report, from the options on the screen to the printed or previewed
// report: the printer record, the selection and sort, the listing into ACCTLIST.RPT, the saved
// options, and the output.
#include <functional>
#include <string>

#include "common/settings/default_printer.h"
#include "platform/print/printer_codes.h"
#include "tickreport/report_lines.h"
#include "tickreport/report_output.h"

namespace corvane {

class ReportRecords;

// The options of one run, as the screen holds them.
struct TicketReportRequest {
    std::string earliest;  // "mm-dd-yy"
    std::string latest;
    std::string contract;  // filters as typed; blank: every ticket
    std::string commodity;
    std::string owner;
    std::string shipper;
    std::string vendor;
    ReportLayout layout = ReportLayout::Standard;
    bool total_by_vendor = true;
    bool page_per_vendor = true;
    bool unpaid_only = true;
    ReportPrintSettings print;
    std::string printer;  // the printer shown on the screen
};

// What the program reads at start-up for its runs, and what one run leaves for the next.
struct TicketReportSession {
    std::string company_name;
    std::string processing_date;   // DATEMAST.DAT record 1, "MM-DD-YY"
    PrinterCodes printer_codes;    // PCODES.DAT records 1 to 6
    DefaultPrinterValues printer;  // PRINTERS.DAT records 1 and 2
    bool windows_printer = false;  // print on the system's current printer
    std::string pitch_letter;      // the dot-matrix pitch of the last run
    std::string pitch_code;
};

struct ReportRunHooks {
    std::function<void()> save_options;                        // the screen's options into block 41
    std::function<void(const PreviewRequest&)> show_preview;  // the preview form
};

enum class ReportRunResult {
    Printed,
    Previewed,
    UnknownCommodity,      // the commodity filter names no commodity: nothing written
    ReportFileInUse,       // another program holds ACCTLIST.RPT: nothing written
    PrinterNotRecognized,  // the raw job's printer does not open: the report file stays
    WorkWaiting,           // a stopped program's work waits to be undone, or the data folder is
                           // not there: the clerk was told
};

// The whole run. Errors go to the shared error trap, which lets the run go on or ends the
// program.
ReportRunResult RunTicketReport(const TicketReportRequest& request, TicketReportSession& session,
                                ReportRecords& records, const ReportRunHooks& hooks);

// The report's text: the selection, the sort and the listing with the closing form feed.
std::string TicketReportText(const TicketReportRequest& request, const TicketReportSession& session,
                             ReportRecords& records, int lines_per_page);

}  // namespace corvane
