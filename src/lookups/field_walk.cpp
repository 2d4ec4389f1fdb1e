/*
 * Binds each walk step's Enter, Esc and focus handlers onto its field, and checks at start-up
 * whether the data folder's contract index still needs converting. When it does, or when the check
 * itself fails, the program refuses and unloads the form.
 */
#include "lookups/field_walk.h"

#include "common/commodity/contract_files.h"
#include "common/trap/error_trap.h"
#include "platform/forms/application.h"
#include "platform/runtime/guarded.h"

namespace corvane {

void WireFieldWalk(const std::vector<WalkStep>& walk) {
    for (const WalkStep& step : walk) {
        step.field->OnKeyPress([step](int& key) {
            if (key == key::Enter) {
                key = 0;
                // A refusing may_leave keeps the focus in the field, and left runs only after the
                // focus has moved on.
                if (step.may_leave && !step.may_leave()) return;
                step.next->SetFocus();
                if (step.left) step.left();
            } else if (key == key::Esc) {
                key = 0;
                if (step.back) step.back->SetFocus();
            }
        });
        if (step.entered) step.field->OnGotFocus(step.entered);
    }
}

bool ContractIndexReady(Form& form) {
    // A failed check counts as an unconverted folder: the program refuses rather than goes on.
    bool refused = true;
    RunGuarded(ErrorTrap, {[&] { refused = ContractIndexNeedsConversion(form.app().DataFolder()); }});
    if (!refused) return true;
    RefuseUnconvertedContractIndex();
    form.Unload();
    return false;
}

}  // namespace corvane
