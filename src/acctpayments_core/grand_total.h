#pragma once
// Exit's end of the payments register: when the last Ok asked for the register and some
// check was printed, the grand total is added and the register printed, raw on the printer
// named in txtPntr (dot matrix: the grand total after any register of the run that did not
// print) or on the page printer at the default printer's list index (laser).
#include <optional>
#include <string>

#include "acctpayments_core/payment_notice.h"
#include "acctpayments_core/payment_run.h"

namespace corvane {

struct GrandTotalOutcome {
    bool end_program = true;              // false: the printer was not recognized
    std::optional<PaymentNotice> notice;  // shown before the program goes on or ends
};

// Prints the grand total as Exit does (after the options and PRINTERS.DAT record 1 are saved).
// Run-time errors reach the caller.
GrandTotalOutcome PrintGrandTotal(PaymentRun& run, const std::string& device);

}  // namespace corvane
