// The forward-balance screen's layout, its load, the calendar and printer buttons and Exit.
#include "periodclose_core/screen/frm_pernd.h"

#include "common/settings/default_printer.h"
#include "common/settings/report_options.h"
#include "common/trap/error_action.h"
#include "lookups/report_option_buttons.h"
#include "periodclose_core/close/next_period.h"
#include "periodclose_core/screen/class_name.h"
#include "periodclose_core/screen/period_close_program.h"
#include "platform/files/record_file.h"
#include "platform/forms/application.h"
#include "platform/print/printer_list.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/end_program.h"
#include "platform/runtime/guarded.h"

namespace corvane {

// Builds the layout, where the edition decides the class-name row and the printer row, hides
// Frame3, SSCommand1, Label2 and Text1 at the start, and wires the handlers. SSCommand5 validates
// the period, Text2's keys go to Answer, and the hidden SSCommand1 runs the close by the older
// road.
FrmPernd::FrmPernd(Application& app, PeriodCloseProgram& program, const ForwardBalanceEdition& screen_edition)
    : Form(app, screen_edition.form_name, "FORWARD BALANCE CURRENT BILLING PERIOD DATA"),
      edition(screen_edition),
      program_(program) {
    SetControlBox(false);
    Label4.SetBold(true);
    txtPntr.SetLocked(true);
    // Font sizes run from 6 to 24; GetReportDefault falls back to 8 when a stored size is below 6.
    CSSpin3.SetRange(6, 24);
    for (TextBox* box : {&CSDate, &CSDATE2}) box->SetMaxLength(10);
    Text2.SetMaxLength(3);
    Text3.SetMaxLength(30);
    // Picture buttons without a caption, as the other screens' calendar and printer buttons.
    SSCommand3.SetPicture("calendar");
    SSCommand4.SetPicture("calendar");
    SSPrint.SetPicture("printer");
    Frame1.SetLayout({{Label6, CSDate, SSCommand3}});
    Frame4.SetLayout({{Label7, CSDATE2, SSCommand4}});
    if (edition.class_name)
        Frame2.SetLayout({{Label3, Option3, Option4}, {Label11, Span(Text3, 2)}});
    else
        Frame2.SetLayout({{Label3, Option3, Option4}});
    Frame5.SetLayout({{Label8, Option1, Option2}});
    Frame6.SetLayout({{Label9, CSSpin3}});
    Frame3.SetLayout({{Span(Label4, 2)}, {Text2, Label5}});
    SSPanel1.SetLayout({
        {Label1},
        {Span(Frame1, 3)},
        {Span(Frame4, 3)},
        {Span(Frame2, 3)},
        {Span(Frame5, 3)},
        {Span(Frame6, 3)},
        {Span(Frame3, 3)},
        {Label2, Text1},
    });
    // With stored options, the locked txtPntr shows the stored printer's device. Otherwise Label10
    // spans two columns and carries the current printer's name as its caption.
    if (edition.stored_options) {
        SSPanel1.AddRow({Label10, SSPrint, txtPntr});
    } else {
        SSPanel1.AddRow({SSPrint, Span(Label10, 2)});
        txtPntr.SetVisible(false);
    }
    SSPanel1.AddRow({SSCommand5, SSCommand1, SSCommand2});
    if (!edition.class_name) {
        Label11.SetVisible(false);
        Text3.SetVisible(false);
    }
    SetLayout({{SSPanel1}});
    Frame3.SetVisible(false);
    SSCommand1.SetVisible(false);
    Label2.SetVisible(false);
    Text1.SetVisible(false);

    OnLoad([this] { StartUp(); });
    SSCommand3.OnClick([this] { program_.Calendar.Show(); });
    SSCommand4.OnClick([this] { program_.Calendar.Show(); });
    // On focus, each calendar button moves program_.pickedDate into its own date box in mm/dd/yyyy
    // form, after setting callerCode to "1".
    SSCommand3.OnGotFocus([this] {
        program_.callerCode = "1";
        TakePickedDate(program_.pickedDate, CSDate, "mm/dd/yyyy");
    });
    SSCommand4.OnGotFocus([this] {
        program_.callerCode = "1";
        TakePickedDate(program_.pickedDate, CSDATE2, "mm/dd/yyyy");
    });
    SSPrint.OnClick([this] { ChoosePrinter(); });
    SSCommand2.OnClick([this] { Exit(); });
    SSCommand5.OnClick([this] { ValidatePeriod(); });
    Text2.OnKeyPress([this](int& key) { Answer(key); });
    SSCommand1.OnClick([this] { RunClose(CloseRoad::Older); });
}

const std::string& FrmPernd::folder() const { return app().DataFolder(); }

void FrmPernd::StartUp() {
    Label1.SetCaption(FormatDate(Today(), "mm-dd-yyyy"));
    // Each lambda is a separate statement under ErrorActionTrap, run in order. The date master
    // must be read before the next period is proposed from its start and end.
    RunGuarded(ErrorActionTrap, {
        [&] { CloseAllFiles(); },
        [&] { Dates = ReadDateMaster(folder(), Access::Read); },
        [&] {
            const ProposedPeriod next =
                ProposeNextPeriod(Dates.period_start, Dates.period_end, edition.month_end_start_ends_there);
            CSDate.SetText(WideYearDate(next.start));
            CSDATE2.SetText(WideYearDate(next.end));
        },
        [&] {
            if (edition.stored_options) {
                GetReportDefault(kForwardBalanceReport);
            } else {
                // Every run starts from the same options.
                Option1.SetValue(true);
                CSSpin3.SetValue(8);
                Option4.SetValue(true);
            }
        },
        [&] {
            if (edition.stored_options) {
                program_.printer = ReadDefaultPrinter(folder());
                txtPntr.SetText(program_.printer.device);
            } else {
                Label10.SetCaption(CurrentPrinter());
            }
        },
        [&] {
            if (edition.class_name) Text3.SetText(ReadClassName(folder()));
        },
    });
}

// The printer button: the default printer selection, or the print dialog whose printer becomes
// the program's current printer (cancelling it changes nothing).
void FrmPernd::ChoosePrinter() {
    // Clicks are ignored while a close is running.
    if (running_) return;
    if (edition.stored_options) {
        program_.frmPrt84.Show();
        return;
    }
    if (ShowPrintDialog()) Label10.SetCaption(CurrentPrinter());
}

void FrmPernd::GetReportDefault(int16_t reportrec) {
    ReportOptionFile options(folder());
    // Option 1 of the report record picks between Option3 and Option4, option 2 between Option1
    // and Option2, and option 3 is the font size.
    SelectStoredOption(options.Value(reportrec, 1), {&Option3, &Option4});
    SelectStoredOption(options.Value(reportrec, 2), {&Option1, &Option2});
    const double size = options.Value(reportrec, 3);
    // The size is truncated: a stored 10.7 gives 10, while 5 or 0 gives 8.
    CSSpin3.SetValue(size >= 6 ? static_cast<int>(size) : 8);
    options.Close();
    DoEvents();
}

void FrmPernd::SaveReportDefault(int16_t reportrec) {
    ReportOptionFile options(folder());
    // The three values go into the same slots GetReportDefault reads, so a saved choice loads back
    // unchanged.
    options.Write(reportrec, 1, SelectedOptionCode({&Option3, &Option4}));
    options.Write(reportrec, 2, SelectedOptionCode({&Option1, &Option2}));
    options.Write(reportrec, 3, std::to_string(CSSpin3.Value()));
    options.Close();
    DoEvents();
}

// Exit ends the program whatever the write of the default printer does: a failure (the share
// gone, as after a close whose commit ended in doubt) is the error trap's, as at Ok, and the
// program ends after its message.
void FrmPernd::Exit() {
    if (running_) return;
    // Only the edition with stored options writes the default printer back.
    if (edition.stored_options) RunGuarded(ErrorActionTrap, {[&] { WriteDefaultPrinter(folder(), program_.printer); }});
    EndProgram();
}

}  // namespace corvane
