// The payment entry screen's layout, its start-up, the account check, the buttons and Exit.
#include "acctpayments/payment_menu_a.h"

#include "acctpayments/acctpayments.h"
#include "acctpayments_core/grand_total.h"
#include "common/settings/default_printer.h"
#include "common/settings/report_options.h"
#include "common/text/text_helpers.h"
#include "common/trap/error_action.h"
#include "lookups/field_walk.h"
#include "lookups/refusal.h"
#include "lookups/report_option_buttons.h"
#include "masters/account_index.h"
#include "masters/account_masters.h"
#include "platform/files/record_file.h"
#include "platform/files/started_folder.h"
#include "platform/forms/application.h"
#include "platform/runtime/end_program.h"
#include "platform/runtime/guarded.h"
#include "platform/runtime/msgbox.h"

namespace corvane {
namespace {

constexpr int kPrintPayments = 1;
constexpr int kPrinterType = 2;
constexpr const char* kAnyLot = "????????";

}  // namespace

PaymentMenuAForm::PaymentMenuAForm(Application& app, AcctPayments& program)
    : Form(app, "PaymentMenuA", "Account Payments"), program_(program) {
    SetControlBox(false);
    Text1.SetMaxLength(4);
    Text3.SetMaxLength(8);
    CSDate.SetMaxLength(10);
    txtPntr.SetLocked(true);
    SSCommand4.SetPicture("calendar");
    SSCommand14.SetPicture("printer");
    CSOptList1.SetLayout({{optYpp, optNpp}});
    CSOptList2.SetLayout({{optDotm, optLaser}});
    SSPanel1.SetLayout({
        {Label1, Text1, SSCommand1},
        {Label2, Text2},
        {Label3, txtAmnt},
        {Label4, CSDate, SSCommand4},
        {Label5, Text3},
        {Label6, txtLots},
        {Span(CSOptList1, 3)},
        {Span(CSOptList2, 3)},
        {Label7, txtPntr, SSCommand14},
        {Skip(), SSCommand2, SSCommand3},
    });
    SetLayout({{SSPanel1}});

    WireFieldWalk({
        {&Text1, &Text2, nullptr, {}, {}, [this] { CheckAccount(); }},
        {&Text2, &txtAmnt, nullptr, {}, {}, {}},
        {&txtAmnt, &CSDate, nullptr, {}, {}, {}},
        {&CSDate, &Text3, nullptr, {}, {}, {}},
        {&Text3, &txtLots, nullptr, {}, {}, {}},
        {&txtLots, &optYpp, nullptr, {}, {}, {}},
    });
    for (Control* c : std::initializer_list<Control*>{&optYpp, &optNpp, &CSOptList1}) {
        c->OnKeyPress([this](int& key) {
            if (key != key::Enter) return;
            key = 0;
            SSCommand2.SetFocus();
            DoEvents();
        });
    }

    OnLoad([this] { StartUp(); });
    SSCommand1.OnClick([this] { program_.acctpop1.Show(); });
    SSCommand4.OnClick([this] { program_.Calendar.Show(); });
    SSCommand4.OnGotFocus([this] {
        program_.callerCode = "8";
        TakePickedDate(program_.pickedDate, CSDate);
    });
    SSCommand14.OnClick([this] { RunGuarded([](const RuntimeError&) { return TrapAction::Continue; },
                                            {[this] { program_.frmPt113.Show(); }}); });
    SSCommand2.OnClick([this] { ListOpenItems(); });
    SSCommand3.OnClick([this] { Exit(); });
}

const std::string& PaymentMenuAForm::folder() const { return app().DataFolder(); }

void PaymentMenuAForm::StartUp() {
    PaymentSettings& settings = program_.run.settings;
    GuardedSteps step(ErrorActionTrap);
    if (!step([&] { app().SetHelpFile(folder() + "KESTBOOK.HLP"); })) return;
    if (!LoadPaymentSettings(folder(), settings, step)) return;
    if (!step([&] { txtPntr.SetText(settings.printer.device); })) return;
    if (!step([&] { Text3.SetText(kAnyLot); })) return;
    if (!step([&] { GetReportDefault(kPaymentReportNumber); })) return;
    step([&] {
        std::string shown;
        if (DateBox::Normalize(settings.dates.processing, shown)) CSDate.SetText(shown);
    });
}

void PaymentMenuAForm::GetReportDefault(int16_t reportrec) {
    ReportOptionFile options(folder());
    const double print = options.Value(reportrec, kPrintPayments);
    const double type = options.Value(reportrec, kPrinterType);
    options.Close();
    SelectStoredOption(print, {&optYpp, &optNpp});
    SelectStoredOption(type, {&optDotm, &optLaser});
    DoEvents();
}

void PaymentMenuAForm::SaveReportDefault(int16_t reportrec) {
    ReportOptionFile options(folder());
    options.Write(reportrec, kPrintPayments, SelectedOptionCode({&optYpp, &optNpp}));
    options.Write(reportrec, kPrinterType, SelectedOptionCode({&optDotm, &optLaser}));
    options.Close();
    DoEvents();
}

void PaymentMenuAForm::ClearPayment() {
    Text1.SetText("");
    Text2.SetText("");
    Text3.SetText(kAnyLot);
    txtAmnt.SetText("");
}

// Enter in the account field, once the focus has moved on: an ID that is blank or not in the
// account index is refused and the field gets the focus back, as typed.
void PaymentMenuAForm::CheckAccount() {
    const bool blank = TrimBoth(Text1.Text()).empty();
    // Judged on the index as saved: a stopped save's work over it is undone first (and again
    // where one stopped while it was read), and while it waits the clerk is told so in place of a
    // verdict.
    bool found = false;
    if (!blank && !ReadLooked(folder(), {kAccountListFile.name},
                              [&] { found = FindAccountSlot(folder(), Text1.Text()) != 0; })) {
        Text1.SetFocus();
        DoEvents();
        return;
    }
    if (found) return;
    RefuseWith("INVALID ACCOUNT ID", "PAYMENTS");
    Text1.SetFocus();
    DoEvents();
}

void PaymentMenuAForm::Exit() {
    GrandTotalOutcome outcome;
    try {
        SaveReportDefault(kPaymentReportNumber);
        CloseAllFiles();
        DefaultPrinterValues& printer = program_.run.settings.printer;
        printer.device = TrimBoth(txtPntr.Text());
        WriteDefaultPrinterName(folder(), printer.device);
        outcome = PrintGrandTotal(program_.run, txtPntr.Text());
    } catch (const RuntimeError&) {
        // The data folder the program holds has left its path (removed under a Save): nothing can
        // be made in it, and the clerk is told so, not of a file not found. The program ends.
        const auto gone = StartedFolderGone(folder());
        if (!gone) throw;
        CloseAllFiles();
        outcome.notice = PaymentNotice{gone->Told() + "....The register's grand total was not printed !!",
                                       mb::Exclamation, gone->title()};
    }
    if (outcome.notice) MsgBox(outcome.notice->prompt, outcome.notice->style, outcome.notice->title);
    if (!outcome.end_program) return;
    EndProgram();
}

}  // namespace corvane
