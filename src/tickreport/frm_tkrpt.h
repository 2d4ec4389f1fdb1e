#pragma once
// TICKET REPORT, the options screen of the ticket report and the program's start-up form: the
// date range, five filters, the layout and grouping, the output and print settings, and the
// printer. Its options are restored from and saved to report option block 41; "Ok" runs the
// report (report_run.h).
//
// The picker buttons, the printer button and "Ok" are wired when the program is put together
// (tickreport.cpp), which owns the pickers, the printer selection and the preview.
#include <cstdint>
#include <string>

#include "common/commodity/current_records.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "tickreport/report_run.h"

namespace corvane {

class FrmTkrpt : public Form {
public:
    // The report option block of this screen in WRPTDFLT.DAT.
    static constexpr int16_t kReportNumber = 41;

    FrmTkrpt(Application& app, TicketReportSession& session, CurrentRecords& current);

    void GetReportDefault(int16_t reportrec);
    void SaveReportDefault(int16_t reportrec);
    // The options of a run as the controls hold them.
    TicketReportRequest Request() const;

    TicketReportSession& session;
    CurrentRecords& cur;  // the commodity key list is loaded at start-up

    Label Label1{*this, "Label1", "Earliest Date"};
    TextBox txtDate{*this, "txtDate"};
    Button Command1{*this, "Command1"};
    Label Label2{*this, "Label2", "Latest Date"};
    TextBox txtDat1{*this, "txtDat1"};
    Button Command2{*this, "Command2"};
    Label Label3{*this, "Label3", "Specific contract"};
    TextBox txtCont{*this, "txtCont"};
    Label Label4{*this, "Label4", "Specific commodity ID"};
    TextBox txtComm{*this, "txtComm"};
    Label Label5{*this, "Label5", "Specific owner ID"};
    TextBox txtOwn{*this, "txtOwn"};
    Label Label6{*this, "Label6", "Specific shipper ID"};
    TextBox txtShip{*this, "txtShip"};
    Label Label7{*this, "Label7", "Specific vendor ID"};
    TextBox txtVend{*this, "txtVend"};

    Frame Frame1{*this, "Frame1", "Total by vendor"};
    OptionButton optOyes{*this, "optOyes", "Yes"};
    OptionButton optOno{*this, "optOno", "No"};
    Frame Frame2{*this, "Frame2", "Report"};
    OptionButton optIyes{*this, "optIyes", "Standard"};
    OptionButton optIno{*this, "optIno", "Financial"};
    OptionButton optChk{*this, "optChk", "Checkoff"};
    Frame Frame3{*this, "Frame3", "Page For Each Vendor"};
    OptionButton OptAyes{*this, "OptAyes", "Yes"};
    OptionButton optAno{*this, "optAno", "No"};
    Frame Frame4{*this, "Frame4", "Print Unpaid Tickets Only"};
    OptionButton optLyes{*this, "optLyes", "Yes"};
    OptionButton optLno{*this, "optLno", "No"};
    Frame Frame5{*this, "Frame5"};
    OptionButton optLand{*this, "optLand", "Landscape"};
    OptionButton optPort{*this, "optPort", "Portrait"};
    Frame Frame6{*this, "Frame6", "Printer Type"};
    OptionButton optLaser{*this, "optLaser", "Laser"};
    OptionButton optDotm{*this, "optDotm", "Dot Matrix"};
    Frame Frame7{*this, "Frame7", "Print Bold Type"};
    OptionButton optBoy{*this, "optBoy", "Yes"};
    OptionButton optBon{*this, "optBon", "No"};
    Frame Frame8{*this, "Frame8"};
    OptionButton OptScrn{*this, "OptScrn", "Screen"};
    OptionButton OptPntr{*this, "OptPntr", "Printer"};
    Label Label8{*this, "Label8", "Font Size"};
    Spinner CSSpin1{*this, "CSSpin1"};
    Frame Frame9{*this, "Frame9", "Printer paper size"};
    OptionButton optLtr{*this, "optLtr", "Letter"};
    OptionButton optLgl{*this, "optLgl", "Legal"};
    OptionButton optDmp{*this, "optDmp", "14 7/8 x 11 Dot Matrix"};
    Button cmdOk{*this, "cmdOk", "Ok"};
    Button cmdExit{*this, "cmdExit", "Exit"};
    Label Label9{*this, "Label9", "Change Corvane VI  default printer"};
    Label Label10{*this, "Label10", "Default printer"};
    TextBox txtPntr{*this, "txtPntr"};
    Button SSprint{*this, "SSprint"};

private:
    void StartUp();
    void ExitProgram();
    const std::string& folder() const;
};

}  // namespace corvane
