#pragma once
// Shared idioms of the entry screens: the Enter/Esc field walk, and the start-up refusal of a
// data folder whose contract index still needs its conversion.
#include <functional>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace corvane {

// One field of a walk: Enter moves the focus to `next` and Esc to `back` (nullptr: Esc does
// nothing); both keys are swallowed. `entered` runs when the field gets the focus (the check of
// the field before it). `may_leave`, when set, is asked before Enter moves on; `left` runs
// after Enter has moved the focus.
struct WalkStep {
    TextBox* field = nullptr;
    Control* next = nullptr;
    Control* back = nullptr;
    std::function<void()> entered;
    std::function<bool()> may_leave;
    std::function<void()> left;
};

void WireFieldWalk(const std::vector<WalkStep>& walk);

// The start-up check of the programs that work on contracts, under the shared error trap: when
// CONTLIST.DAT holds fewer records than the converted index (or cannot be checked), the
// conversion message, every file closed and the form unloaded; false then.
bool ContractIndexReady(Form& form);

}  // namespace corvane
