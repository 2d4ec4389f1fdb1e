// The Ok of the payment entry screen: the typed payment read once, the open items selected by
// the work module, and the allocation form filled with them and shown.
#include "acctpayments/acctpayments.h"
#include "acctpayments/payment_menu_a.h"
#include "acctpayments_core/payment_selection.h"
#include "common/text/text_helpers.h"
#include "common/trap/error_action.h"
#include "lookups/refusal.h"
#include "masters/account_index.h"
#include "platform/files/record_file.h"
#include "platform/forms/application.h"
#include "platform/runtime/guarded.h"
#include "platform/runtime/msgbox.h"

namespace corvane {

void PaymentMenuAForm::ListOpenItems() {
    PaymentRun& run = program_.run;
    PaymentHeader header;
    PaymentSelection selection;
    GuardedSteps step(ErrorActionTrap);
    // The open items as saved: the work of a program stopped in the middle of writing the files
    // they are read from is undone first; while it waits, nothing is listed.
    bool listed = false;
    const bool read = ReadLooked(folder(), PaymentSelectionFiles(), [&] {
        listed = false;
        if (!step([&] {
                header.date_paid = CSDate.Text();
                header.lot_pattern = Text3.Text();
                header.check_amount = txtAmnt.Text();
                header.payer_account = TrimBoth(Text1.Text()).empty()
                                           ? int16_t{0}
                                           : static_cast<int16_t>(FindAccountSlot(folder(), Text1.Text()));
                header.check_number = Text2.Text();
                header.print_register = optYpp.Value();
                header.dot_matrix = optDotm.Value();
                header.single_lot = txtLots.Text();
            })) {
            return;
        }
        selection = SelectPayment(run.settings, header, run.oks + 1, step);
        listed = !step.left();
    });
    if (!read || !listed) return;
    ++run.oks;
    run.settings.dates = selection.dates;
    if (selection.refusal) {
        const SelectionRefusal& refusal = *selection.refusal;
        MsgBox(refusal.prompt, refusal.style, refusal.title);
        switch (refusal.kind) {
            case SelectionRefusal::Kind::InvalidAccount:
                Text1.SetFocus();
                break;
            case SelectionRefusal::Kind::DateBeforePeriod:
                CloseAllFiles();
                Text1.SetText("");
                Text2.SetText("");
                txtAmnt.SetText("");
                Text3.SetText("????????");
                Text1.SetFocus();
                break;
            case SelectionRefusal::Kind::NoLots:
                break;
        }
        DoEvents();
        return;
    }
    TakeSelection(run, selection);
    program_.PaymentMenuA2.Fill(selection);
}

}  // namespace corvane
