#include "tickreport/report_run.h"

#include <memory>

#include "common/commodity/ticket_files.h"
#include "common/settings/default_printer.h"
#include "common/text/day_numbers.h"
#include "common/text/text_helpers.h"
#include "common/trap/error_trap.h"
#include "platform/files/journal_recovery.h"
#include "platform/files/record_file.h"
#include "platform/print/page_printer.h"
#include "platform/print/printer_list.h"
#include "platform/print/report_job.h"
#include "platform/runtime/date_text.h"
#include "platform/runtime/guarded.h"
#include "platform/runtime/msgbox.h"
#include "platform/runtime/print_lines.h"
#include "platform/runtime/runtime_error.h"
#include "tickreport/report_file.h"
#include "tickreport/report_records.h"
#include "tickreport/ticket_listing.h"
#include "tickreport/ticket_selection.h"

namespace corvane {
namespace {

constexpr int kScaleModeInches = 5;

std::string HeadingText(const TicketReportRequest& r, const TicketReportSession& session, ReportRecords& records) {
    std::string text = session.company_name;
    const std::string vendor = PadRight(r.vendor, 8);
    if (vendor != std::string(8, ' ') && records.ReadVendor(vendor)) {
        text += "||VENDOR " + vendor + records.Vendor().VendorName;
    }
    const std::string commodity = TrimBoth(r.commodity);
    if (!commodity.empty() && records.ReadCommodity(commodity)) {
        if (text.find("||") == std::string::npos) text += "||";
        text += " Commodity - " + records.Commodity().CommodityId + " " + records.Commodity().CommodityName;
    }
    return text;
}

void PrintOnPagePrinter(const ReportPrintSettings& print, const std::string& path) {
    PagePrinter& printer = Printer();
    printer.SetPaperSize(LaserPaper(print.paper_code));
    printer.SetOrientation(print.landscape ? PageOrientation::Landscape : PageOrientation::Portrait);
    printer.PrintLine("");
    printer.SetFontName("Courier New");
    printer.SetFontSize(print.font_size);
    printer.SetFontBold(print.bold);
    printer.SetFontItalic(false);
    printer.SetScaleMode(kScaleModeInches);
    PrintReportOnPage(printer, path);
}

}  // namespace

std::string TicketReportText(const TicketReportRequest& r, const TicketReportSession& session, ReportRecords& records,
                             int lines_per_page) {
    PrintLines out;
    GuardedSteps step(ErrorTrap);
    records.Forget();
    ListingSettings settings;
    TicketFilters filters;
    step([&] {
        settings.layout = r.layout;
        settings.total_by_vendor = r.total_by_vendor;
        settings.page_per_vendor = r.total_by_vendor && r.page_per_vendor;
        settings.lines_per_page = lines_per_page;
        settings.title = std::string(HeadingsOf(r.layout).title) + " FOR " +
                         FormatDateText(session.processing_date, "mm-dd-yyyy");
        settings.commodity_filter = r.commodity;
    });
    step([&] { filters.first_day = JulianDay(r.earliest); });
    step([&] { filters.last_day = JulianDay(r.latest); });
    step([&] {
        filters.contract = r.contract;
        filters.commodity = r.commodity;
        filters.owner = r.owner;
        filters.shipper = r.shipper;
        filters.vendor = r.vendor;
        filters.unpaid_only = r.unpaid_only;
        filters.by_vendor = r.total_by_vendor;
    });
    step([&] { settings.heading_text = HeadingText(r, session, records); });

    // TICKET.DAT stays held from the walk to the end of the listing: the tickets listed are the
    // tickets chosen, and reading each again is a read of a file already open.
    std::unique_ptr<RecordFile> held;
    step([&] {
        held = std::make_unique<RecordFile>(DataFile(records.folder(), "TICKET.DAT"), TicketRecord::kLength,
                                            Access::ReadWrite, Share::LockReadWrite);
    });
    const std::vector<std::string> keys = SelectTickets(filters, records);
    TicketListing listing(out, records, settings);
    for (size_t i = 1; i < keys.size(); ++i) {
        if (keys[i].empty()) continue;
        TicketRecord ticket;
        int32_t unit_weight = 0;
        step([&] { ticket = records.ReadTicket(KeyRecord(keys[i])); });
        // A ticket whose commodity is not on file has no weight per unit: it shows no units.
        step([&] {
            if (records.ReadCommodity(ticket.CommodityId)) unit_weight = records.Commodity().UnitWeight;
        });
        step([&] { listing.List(ticket, unit_weight); });
    }
    step([&] { listing.Finish(); });
    if (held) held->Close();
    out.Line("\f");
    return out.text();
}

ReportRunResult RunTicketReport(const TicketReportRequest& r, TicketReportSession& session, ReportRecords& records,
                                const ReportRunHooks& hooks) {
    const std::string& folder = records.folder();
    // Work a program stopped in the middle of writing since this one started is undone before
    // the tickets are read; work that cannot be undone yet keeps the run from reading it. The
    // tickets are held against every other program's writes first, to the end of the listing,
    // as a unit of work looks after its holds: a save stopped before the hold is met by the look,
    // and none begins after it. A hold refused (another program's save holds the tickets) is the
    // error trap's, as the listing's own hold is. The run takes the tickets, then their index, and
    // waits for each: every other program that keeps one of them open while it opens the other
    // (the payment's list of open tickets) lets go of it and reads again (TakeTogether,
    // platform/files/taken_together.h), and a save holds them all or none (HoldAll).
    // A data folder no longer at its path is told before anything is held there.
    if (!DataFolderThere(folder)) return ReportRunResult::WorkWaiting;
    std::unique_ptr<RecordFile> tickets;
    RunGuarded(ErrorTrap, {[&] {
        tickets = std::make_unique<RecordFile>(DataFile(folder, "TICKET.DAT"), TicketRecord::kLength, Access::ReadWrite,
                                               Share::LockReadWrite);
        tickets->KeepThroughCloseAll();
    }});
    if (!ReadyToRead(folder)) return ReportRunResult::WorkWaiting;
    const std::string commodity = TrimBoth(r.commodity);
    if (!commodity.empty() && FindListSlot(records.current().CommodityKeyList, commodity) == 0) return ReportRunResult::UnknownCommodity;

    int lines_per_page = LinesPerPage(r.print);
    std::unique_ptr<HeldReportFile> report;
    bool in_use = false;
    RunGuarded(ErrorTrap, {
        [&] {
            if (r.print.printer_type == PrinterType::DotMatrix) {
                session.pitch_letter = PitchLetter(r.print.font_size, session.pitch_letter);
                session.pitch_code = ControlString(session.printer_codes, session.pitch_letter);
            }
        },
        [&] { session.printer.device = r.printer; },
        [&] { WriteDefaultPrinterName(folder, r.printer); },
        [&] {
            try {
                report = std::make_unique<HeldReportFile>(folder);
            } catch (const RuntimeError& e) {
                if (e.number() != err::PermissionDenied) throw;
                in_use = true;
            }
        },
    });
    if (in_use) return ReportRunResult::ReportFileInUse;

    const std::string text = TicketReportText(r, session, records, lines_per_page);
    tickets.reset();  // not held while the preview is looked at
    std::string path = DataFile(folder, kReportFileName);
    RunGuarded(ErrorTrap, {
        [&] {
            if (report) report->Write(text);
        },
        [&] { CloseAllFiles(); },
        [&] {
            if (hooks.save_options) hooks.save_options();
        },
        [&] { CloseAllFiles(); },
    });

    ReportRunResult result = ReportRunResult::Printed;
    std::string device = r.printer;
    RunGuarded(ErrorTrap, {
        [&] {
            if (session.windows_printer) return;
            if (r.print.destination == ReportDestination::Printer) {
                SelectStoredPrinter(r.printer, session.printer.index);
                return;
            }
            // The preview needs no printer: one that cannot be found leaves the current printer
            // for the preview's print button.
            try {
                SelectStoredPrinter(r.printer, session.printer.index);
            } catch (const RuntimeError&) {
            }
        },
        [&] {
            if (r.print.destination == ReportDestination::Screen) {
                PreviewRequest preview;
                preview.report_path = path;
                preview.bold = r.print.bold;
                preview.font_size = r.print.font_size;
                if (r.print.printer_type == PrinterType::Laser) {
                    preview.paper_code = LaserPaper(r.print.paper_code);
                    preview.orientation = r.print.landscape ? PageOrientation::Landscape : PageOrientation::Portrait;
                }
                result = ReportRunResult::Previewed;
                if (hooks.show_preview) hooks.show_preview(preview);
            } else if (r.print.printer_type == PrinterType::DotMatrix) {
                Printer().SetPaperSize(r.print.paper_code);
                if (session.windows_printer) device = CurrentPrinter();
                if (PrintReportRaw(device, session.pitch_code, path) == RawJobResult::UnknownPrinter) {
                    result = ReportRunResult::PrinterNotRecognized;
                }
            } else {
                PrintOnPagePrinter(r.print, path);
            }
        },
        [&] { CloseAllFiles(); },
    });
    return result;
}

}  // namespace corvane
