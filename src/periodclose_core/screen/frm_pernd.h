#pragma once
// The forward-balance screen "FORWARD BALANCE CURRENT BILLING PERIOD DATA" of both editions
// (screen_edition.h): the next billing period proposed from DATEMAST.DAT, two calendar buttons,
// the audit trail's print options, the printer (and in the Quicken edition the class name).
// Ok checks the new period and asks "YES/NO": YES runs the whole close (billing pass and
// roll-forward), NO offers a second Ok for the older roll-forward. The close itself lives in
// periodclose_core/close; the screen reads its fields once into the run's options, locks its
// inputs while the run lasts and shows what the run reports.
#include <cstdint>
#include <string>

#include "common/settings/date_master.h"
#include "periodclose_core/close/close_run.h"
#include "periodclose_core/close/period_checks.h"
#include "periodclose_core/screen/screen_edition.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace corvane {

class PeriodCloseProgram;

inline constexpr int16_t kForwardBalanceReport = 204;

class FrmPernd : public Form {
public:
    FrmPernd(Application& app, PeriodCloseProgram& program, const ForwardBalanceEdition& edition);

    void GetReportDefault(int16_t reportrec);
    void SaveReportDefault(int16_t reportrec);

    const ForwardBalanceEdition& edition;
    // The dates the screen holds for the run (DATEMAST.DAT records 1 to 3 as stored).
    DateMaster Dates;

    Panel SSPanel1{*this, "SSPanel1"};
    Label Label1{*this, "Label1"};
    Frame Frame1{*this, "Frame1"};
    Label Label6{*this, "Label6", "Starting Date To Next Billing Period"};
    TextBox CSDate{*this, "CSDate"};
    Button SSCommand3{*this, "SSCommand3"};
    Frame Frame4{*this, "Frame4"};
    Label Label7{*this, "Label7", "Ending Date of Next Billing Period"};
    TextBox CSDATE2{*this, "CSDATE2"};
    Button SSCommand4{*this, "SSCommand4"};
    Frame Frame2{*this, "Frame2"};
    Label Label3{*this, "Label3", "Print Audit Trail"};
    // "Yes" and "No" of "Print Audit Trail" (named by the edition).
    OptionButton Option3{*this, edition.audit_yes_name, "Yes"};
    OptionButton Option4{*this, edition.audit_no_name, "No"};
    Label Label11{*this, "Label11", "Class Name"};
    TextBox Text3{*this, "Text3"};
    Frame Frame5{*this, "Frame5"};
    Label Label8{*this, "Label8", "Printer Type"};
    OptionButton Option1{*this, "Option1", "Laser"};
    OptionButton Option2{*this, "Option2", "Dot Matrix"};
    Frame Frame6{*this, "Frame6"};
    Label Label9{*this, "Label9", "Font Size"};
    Spinner CSSpin3{*this, "CSSpin3"};
    Frame Frame3{*this, "Frame3"};
    Label Label4{*this, "Label4", "Are You sure You Want to Forward Balance (YES/NO)"};
    TextBox Text2{*this, "Text2"};
    Label Label5{*this, "Label5", "Touch Enter after answering question"};
    Button SSCommand5{*this, "SSCommand5", "&Ok"};
    Button SSCommand2{*this, "SSCommand2", "E&xit"};
    Button SSCommand1{*this, "SSCommand1", "&Ok"};
    // The ledger edition's caption; the Quicken edition shows the current printer's name here.
    Label Label10{*this, "Label10", "Change Corvane VI  default printer"};
    TextBox txtPntr{*this, "txtPntr"};
    Button SSPrint{*this, "SSPrint"};
    Label Label2{*this, "Label2", "Lot ID"};
    TextBox Text1{*this, "Text1"};

    bool running() const { return running_; }

private:
    void StartUp();
    void ChoosePrinter();
    void Exit();
    void ValidatePeriod();
    // Refuses a new period that fails a check; true when the screen may go on.
    bool PeriodAccepted(PeriodCheck check);
    void Answer(int& key);
    // The run's options, read from the screen once at the start of a run.
    CloseOptions ReadOptions() const;
    void RunClose(CloseRoad road);
    void LockInputs(bool locked);
    const std::string& folder() const;

    PeriodCloseProgram& program_;
    bool running_ = false;
    std::string class_name_;  // the Quicken class of the run, as typed
};

}  // namespace corvane
