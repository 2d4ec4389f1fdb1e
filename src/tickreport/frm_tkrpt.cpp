/*
 * Builds the ticket report options form and fills it on load. StartUp runs guarded steps in order:
 * it loads the commodity key list into the current records, puts block kReportNumber's stored
 * options onto the controls, and reads the printer, the windows-printer flag, the company name,
 * the processing date and the printer codes. GetReportDefault and SaveReportDefault map the same
 * option records to the same controls, in opposite directions. Request turns the controls into a
 * TicketReportRequest for a run. Exit writes the session's printer back before the form unloads.
 */
#include "tickreport/frm_tkrpt.h"

#include <cmath>

#include "common/commodity/commodity_files.h"
#include "common/records/record_io.h"
#include "common/settings/company_name.h"
#include "common/settings/date_master.h"
#include "common/settings/default_printer.h"
#include "common/settings/report_options.h"
#include "common/trap/error_trap.h"
#include "lookups/report_option_buttons.h"
#include "platform/files/record_file.h"
#include "platform/forms/application.h"
#include "platform/print/printer_list.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/date_text.h"
#include "platform/runtime/guarded.h"

namespace corvane {
namespace {

// SYSTEM.DAT is read as 256-byte records and MASTER.DAT as 180-byte records; only record 1 of each
// is read here.
constexpr RecordPlace kSystem{"SYSTEM.DAT", 256, Access::ReadWrite, Share::Shared};
constexpr RecordPlace kMaster{"MASTER.DAT", 180, Access::ReadWrite, Share::Default};
// A one-based character position in SYSTEM.DAT record 1, so the code indexes it as position minus
// one.
constexpr int kWindowsPrinterPosition = 17;
constexpr int kCompanyNameLength = 30;
// A stored font size below 6 falls back to kFontSizeDefault. For example, a stored 4 shows 8,
// while a stored 10 shows 10.
constexpr int kSmallestFontSize = 6;
constexpr int kFontSizeDefault = 8;

// Options of block 41, by their record in the block.
enum Option {
    // The values run 1 to 18 in this order and are the record numbers inside the option block, so
    // reordering them would read and write each option from a different record.
    kEarliest = 1, kLatest, kContract, kCommodity, kOwner, kShipper, kVendor, kConstant, kLayout, kTotalByVendor,
    kPagePerVendor, kUnpaidOnly, kOrientation, kOutput, kPrinterType, kBold, kPaper, kFontSize,
};

}  // namespace

FrmTkrpt::FrmTkrpt(Application& app, TicketReportSession& report_session, CurrentRecords& current)
    : Form(app, "frmTkrpt", "TICKET REPORT"), session(report_session), cur(current) {
    SetControlBox(false);
    txtCont.SetMaxLength(9);
    txtComm.SetMaxLength(4);
    txtVend.SetMaxLength(8);
    // The printer box cannot be edited by the user; only StartUp's code sets its text.
    txtPntr.SetLocked(true);
    Command1.SetPicture("calendar");
    Command2.SetPicture("calendar");
    SSprint.SetPicture("printer");
    // The spinner accepts 1 to 72, but GetReportDefault replaces any stored value under 6 with 8.
    CSSpin1.SetRange(1, 72);
    CSSpin1.SetValue(kFontSizeDefault);
    Frame1.SetLayout({{optOyes, optOno}});
    Frame2.SetLayout({{optIyes, optIno, optChk}});
    Frame3.SetLayout({{OptAyes, optAno}});
    Frame4.SetLayout({{optLyes, optLno}});
    Frame5.SetLayout({{optLand, optPort}});
    Frame6.SetLayout({{optLaser, optDotm}});
    Frame7.SetLayout({{optBoy, optBon}});
    Frame8.SetLayout({{OptScrn, OptPntr}});
    Frame9.SetLayout({{optLtr, optLgl, optDmp}});
    SetLayout({
        {Label1, txtDate, Command1},
        {Label2, txtDat1, Command2},
        {Label3, txtCont},
        {Label4, txtComm},
        {Label5, txtOwn},
        {Label6, txtShip},
        {Label7, txtVend},
        {Span(Frame1, 2), Span(Frame2, 2)},
        {Span(Frame3, 2), Span(Frame4, 2)},
        {Span(Frame5, 2), Span(Frame6, 2)},
        {Span(Frame7, 2), Span(Frame8, 2)},
        {Label8, CSSpin1},
        {Span(Frame9, 4)},
        {cmdOk, cmdExit},
        {SSprint, Span(Label9, 2)},
        {Label10, Span(txtPntr, 2)},
    });
    OnLoad([this] { StartUp(); });
    cmdExit.OnClick([this] { ExitProgram(); });
}

const std::string& FrmTkrpt::folder() const { return app().DataFolder(); }

void FrmTkrpt::StartUp() {
    RunGuarded(ErrorTrap, {
        [&] { app().SetHelpFile("C:\\KESTDOCS\\KESTBOOK.chm"); },
        [&] { LoadCommodityList(folder(), cur); },
        [&] { GetReportDefault(kReportNumber); },
        [&] { session.printer = ReadDefaultPrinter(folder()); },
        [&] {
            const std::string system = ReadRecordBytes(folder(), kSystem, 1);
            // Only an uppercase 'Y' at that position selects the windows printer; any other
            // character leaves it false.
            session.windows_printer = system[kWindowsPrinterPosition - 1] == 'Y';
        },
        [&] { txtPntr.SetText(session.windows_printer ? CurrentPrinter() : session.printer.device); },
        [&] {
            const std::string master = ReadRecordBytes(folder(), kMaster, 1);
            session.company_name = ScrambleCompanyName(master.substr(0, kCompanyNameLength));
        },
        [&] { session.processing_date = ReadDateMaster(folder(), Access::ReadWrite, Share::Shared).processing; },
        [&] {
            // The dates saved by the last run give way to the processing date.
            const std::string today = FormatDateText(session.processing_date, "mm-dd-yy");
            // Both dates restored from the option block are replaced by the processing date.
            txtDate.SetText(today);
            txtDat1.SetText(today);
        },
        [&] { session.printer_codes = ReadPrinterCodes(folder()); },
        [&] { CloseAllFiles(); },
    });
}

void FrmTkrpt::GetReportDefault(int16_t reportrec) {
    ReportOptionFile options(folder());
    // text and code each read option k of block reportrec, one as text and one as a number.
    auto text = [&](int k) { return options.Text(reportrec, k); };
    auto code = [&](int k) { return options.Value(reportrec, k); };
    const std::string processing = FormatDateText(session.processing_date, "mm-dd-yy");
    // An empty stored date falls back to the processing date, formatted as mm-dd-yy.
    txtDate.SetText(text(kEarliest).empty() ? processing : text(kEarliest));
    txtDat1.SetText(text(kLatest).empty() ? processing : text(kLatest));
    txtCont.SetText(text(kContract));
    txtComm.SetText(text(kCommodity));
    txtOwn.SetText(text(kOwner));
    txtShip.SetText(text(kShipper));
    txtVend.SetText(text(kVendor));
    (void)code(kConstant);
    // Each button list is given in the same order that SaveReportDefault passes to
    // SelectedOptionCode, so a saved code restores the same button.
    SelectStoredOption(code(kLayout), {&optIyes, &optIno, &optChk});
    SelectStoredOption(code(kTotalByVendor), {&optOyes, &optOno});
    SelectStoredOption(code(kPagePerVendor), {&OptAyes, &optAno});
    SelectStoredOption(code(kUnpaidOnly), {&optLyes, &optLno});
    SelectStoredOption(code(kOrientation), {&optLand, &optPort});
    SelectStoredOption(code(kOutput), {&OptScrn, &OptPntr});
    SelectStoredOption(code(kPrinterType), {&optLaser, &optDotm});
    SelectStoredOption(code(kBold), {&optBoy, &optBon});
    SelectStoredOption(code(kPaper), {&optLtr, &optLgl, &optDmp});
    // The stored size is read as a double and truncated, so a stored 9.5 gives 9.
    const double size = code(kFontSize);
    CSSpin1.SetValue(size >= kSmallestFontSize ? static_cast<int>(size) : kFontSizeDefault);
    options.Close();
    app().DoEvents();
}

void FrmTkrpt::SaveReportDefault(int16_t reportrec) {
    ReportOptionFile options(folder());
    // The options are written to the same records that GetReportDefault reads, and the dates are
    // saved as the text typed.
    options.Write(reportrec, kEarliest, txtDate.Text());
    options.Write(reportrec, kLatest, txtDat1.Text());
    options.Write(reportrec, kContract, txtCont.Text());
    options.Write(reportrec, kCommodity, txtComm.Text());
    options.Write(reportrec, kOwner, txtOwn.Text());
    options.Write(reportrec, kShipper, txtShip.Text());
    options.Write(reportrec, kVendor, txtVend.Text());
    options.Write(reportrec, kConstant, "1");
    options.Write(reportrec, kLayout, SelectedOptionCode({&optIyes, &optIno, &optChk}));
    options.Write(reportrec, kTotalByVendor, SelectedOptionCode({&optOyes, &optOno}));
    options.Write(reportrec, kPagePerVendor, SelectedOptionCode({&OptAyes, &optAno}));
    options.Write(reportrec, kUnpaidOnly, SelectedOptionCode({&optLyes, &optLno}));
    options.Write(reportrec, kOrientation, SelectedOptionCode({&optLand, &optPort}));
    options.Write(reportrec, kOutput, SelectedOptionCode({&OptScrn, &OptPntr}));
    options.Write(reportrec, kPrinterType, SelectedOptionCode({&optLaser, &optDotm}));
    options.Write(reportrec, kBold, SelectedOptionCode({&optBoy, &optBon}));
    options.Write(reportrec, kPaper, SelectedOptionCode({&optLtr, &optLgl, &optDmp}));
    // The font size is saved as the decimal text of the spinner value.
    options.Write(reportrec, kFontSize, std::to_string(CSSpin1.Value()));
    options.Close();
    app().DoEvents();
}

TicketReportRequest FrmTkrpt::Request() const {
    TicketReportRequest r;
    r.earliest = txtDate.Text();
    r.latest = txtDat1.Text();
    r.contract = txtCont.Text();
    r.commodity = txtComm.Text();
    r.owner = txtOwn.Text();
    r.shipper = txtShip.Text();
    r.vendor = txtVend.Text();
    // Checkoff is checked before Financial; if neither is selected, the layout is Standard.
    r.layout = optChk.Value() ? ReportLayout::Checkoff : optIno.Value() ? ReportLayout::Financial : ReportLayout::Standard;
    r.total_by_vendor = optOyes.Value();
    // A page per vendor needs total-by-vendor as well: with Yes for the page but No for the total,
    // the result is false.
    r.page_per_vendor = r.total_by_vendor && OptAyes.Value();
    r.unpaid_only = optLyes.Value();
    r.print.printer_type = optDotm.Value() ? PrinterType::DotMatrix : PrinterType::Laser;
    r.print.destination = OptPntr.Value() ? ReportDestination::Printer : ReportDestination::Screen;
    // Landscape unless Portrait is selected, so having neither button selected gives landscape.
    r.print.landscape = !optPort.Value();
    r.print.bold = optBoy.Value();
    r.print.font_size = CSSpin1.Value();
    // Dot-matrix paper is checked first, then Legal; anything else gives Letter.
    r.print.paper_code = optDmp.Value() ? paper::FanfoldUS : optLgl.Value() ? paper::Legal : paper::Letter;
    // The printer is taken as the locked box shows it: the windows printer name or the session's
    // device.
    r.printer = txtPntr.Text();
    return r;
}

void FrmTkrpt::ExitProgram() {
    // The session's printer is written back before the form unloads.
    RunGuarded(ErrorTrap, {
        [&] { WriteDefaultPrinter(folder(), session.printer); },
        [&] { Unload(); },
    });
}

}  // namespace corvane
