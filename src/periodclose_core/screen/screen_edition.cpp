/*
 * Holds the two editions' fixed values, which the forward-balance screen reads for its control
 * names, stored options, class name, start refusal and close.
 */
#include "periodclose_core/screen/screen_edition.h"

namespace corvane {

// Designated initializers must name the fields in the struct's declared order; close is a
// function, called by RunClose when a run starts.
const ForwardBalanceEdition kLedgerForwardBalance{
    .form_name = "periodclose",
    .audit_yes_name = "Option3",
    .audit_no_name = "Option4",
    .stored_options = true,
    .class_name = false,
    .start_refusal_ends_program = true,
    .month_end_start_ends_there = false,
    .close = LedgerCloseEdition,
};

const ForwardBalanceEdition kQuickenForwardBalance{
    .form_name = "periodclosebridge",
    .audit_yes_name = "SSOption1",
    .audit_no_name = "SSOption2",
    .stored_options = false,
    .class_name = true,
    .start_refusal_ends_program = false,
    .month_end_start_ends_there = true,
    .close = QuickenCloseEdition,
};

}  // namespace corvane
