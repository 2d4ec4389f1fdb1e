#include "acctpayments/payment_menu_a2.h"

#include <optional>

#include "acctpayments/acctpayments.h"
#include "acctpayments_core/allocation.h"
#include "acctpayments_core/payment_save.h"
#include "common/trap/error_action.h"
#include "platform/files/journal.h"
#include "platform/forms/application.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/guarded.h"
#include "platform/runtime/msgbox.h"
#include "platform/runtime/number_text.h"

namespace corvane {
namespace {

void ShowNotice(const PaymentNotice& notice) { MsgBox(notice.prompt, notice.style, notice.title); }

}  // namespace

PaymentMenuA2Form::PaymentMenuA2Form(Application& app, AcctPayments& program)
    : Form(app, "PaymentMenuA2", "Payments"), program_(program) {
    SetControlBox(false);
    SetCentered(true);
    SSDBGrid1.SetCaption("PAYMENTS");
    SSDBGrid1.SetColumns({
        {"LOT ID"},
        {"DESCRIPTION"},
        {"UNPAID BAL"},
        {"ACCEPTED"},
        {"PAY THIS AMOUNT", true, true},
        {"PAY IN FULL "},
        {"record", false},
        {"type", false},
        {"link", false},
        {"ROW", false},
    });
    SSDBGrid1.SetFieldSeparator(kPaymentGridSeparator);
    for (CurrencyBox* box : {&sicrEdit1, &sicrEdit2, &sicrEdit3}) box->SetLocked(true);
    SSPanel1.SetLayout({
        {Span(Label4, 6)},
        {Span(SSDBGrid1, 6)},
        {Label1, sicrEdit3, Label2, sicrEdit2, Label3, sicrEdit1},
        {Skip(), Skip(), SSCommand2, SSCommand1, Skip(), Skip()},
    });
    SetLayout({{SSPanel1}});

    OnActivate([this] {
        SSDBGrid1.SetCol(paycol::ToPay);
        DoEvents();
    });
    SSDBGrid1.OnKeyPress([this](int& key) { EnterKey(key); });
    SSCommand2.OnClick([this] { Save(); });
    SSCommand1.OnClick([this] { Leave(); });
}

void PaymentMenuA2Form::Fill(const PaymentSelection& selection) {
    Load();
    SSDBGrid1.RemoveAll();
    for (CurrencyBox* box : {&sicrEdit2, &sicrEdit3}) box->SetText("");
    for (const PaymentRow& row : selection.rows) SSDBGrid1.AddItem(PaymentRowText(row));
    Show();
    Label4.SetCaption(selection.heading);
    sicrEdit1.SetText(selection.remaining);
}

std::vector<PaymentRow> PaymentMenuA2Form::GridRows() const {
    std::vector<PaymentRow> rows;
    for (int r = 0; r < SSDBGrid1.Rows(); ++r) {
        std::string text;
        for (int c = 0; c < paycol::Count; ++c) {
            if (c > 0) text += kPaymentGridSeparator;
            text += SSDBGrid1.CellText(r, c);
        }
        rows.push_back(PaymentRowFromText(text));
    }
    return rows;
}

// Enter on a cell: on the amount column the typed amount is accepted or refused against the
// check; every other column moves on to the next cell. The accepted column of the row and the
// three boxes are set from the pay table either way, so a refused amount that replaces an
// accepted one no longer counts anywhere. From the last row the focus goes on to Save.
void PaymentMenuA2Form::EnterKey(int& key) {
    if (key != key::Enter) return;
    if (SSDBGrid1.Col() != paycol::ToPay) {
        key = key::Tab;
    } else if (SSDBGrid1.Row() >= 0 && program_.run.values) {
        const double number = Val(SSDBGrid1.ColumnText(paycol::Row));
        const size_t row = number > 0 ? static_cast<size_t>(number) : 0;
        const AllocationStep step =
            EnterAmount(program_.run.pay_table, row, SSDBGrid1.ColumnText(paycol::ToPay), program_.run.values->check_cents);
        if (step.refusal) ShowNotice(*step.refusal);
        SSDBGrid1.SetColumnText(paycol::Accepted, step.accepted);
        SSDBGrid1.SetColumnText(paycol::ToPay, step.to_pay);
        sicrEdit1.SetText(step.remaining);
        sicrEdit2.SetText(step.paid);
        sicrEdit3.SetText(step.paid);
        if (step.refusal) {
            SSDBGrid1.SetCol(paycol::ToPay);
            DoEvents();
            return;
        }
        key = key::Tab;
    }
    DoEvents();
    if (SSDBGrid1.Row() == SSDBGrid1.Rows() - 1) SSCommand2.SetFocus();
}

void PaymentMenuA2Form::Save() {
    std::optional<SaveOutcome> outcome;
    // A run-time error that ends the Save: after the error-action table's message, what became of
    // the payment. One whose commit was left to the next start closes the form: its rows are not
    // to be saved again before that start has finished or undone them.
    bool left_to_next_start = false;
    GuardedSteps step([&](const RuntimeError& error) {
        const TrapAction action = ErrorActionTrap(error);
        ShowNotice(NotSavedNotice(program_.run, error));
        left_to_next_start = dynamic_cast<const CommitLeftToNextStart*>(&error) != nullptr;
        return action;
    });
    step([&] { outcome = SavePayment(program_.run, GridRows(), program_.PaymentMenuA.txtPntr.Text()); });
    if (!outcome && !left_to_next_start) return;
    if (outcome) {
        for (const PaymentNotice& notice : outcome->notices) ShowNotice(notice);
        DoEvents();
        if (outcome->result == SaveOutcome::Result::NotAsListed) {
            // What was typed stays on the entry screen for another Ok.
            Unload();
            program_.PaymentMenuA.SSCommand2.SetFocus();
            return;
        }
        if (outcome->result == SaveOutcome::Result::DateBeforePeriod) {
            // What was typed stays on the entry screen, the date to be changed before another Ok.
            Unload();
            program_.PaymentMenuA.CSDate.SetFocus();
            return;
        }
        if (!outcome->close_form) return;
    }
    Unload();
    program_.PaymentMenuA.ClearPayment();
    program_.PaymentMenuA.Text1.SetFocus();
}

void PaymentMenuA2Form::Leave() {
    Unload();
    program_.PaymentMenuA.ClearPayment();
}

}  // namespace corvane
