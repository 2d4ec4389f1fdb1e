#pragma once
// The Save of the allocation form: the rows' amounts checked in cents against the check, then
// every row that carries an amount posted as one unit of work: the billing records (received
// figures and aging amounts), the cattle notes, one PAYMENTS.DAT record per row chained from
// its billing record, the payments register and the Quicken export. Every file is held; the
// settings, the billing period and the payer are read as they stand under the holds (the date
// tested again against the period, and posted to the element of the period it falls in now);
// each row is checked against what the Ok listed (listed_rows.h), every record worked out and
// the room for what is appended reserved before the first write, so a refusal or a failure
// before that point writes nothing. The register is then printed raw (dot matrix) or kept for
// Exit (laser).
#include <string>
#include <vector>

#include "acctpayments_core/payment_notice.h"
#include "acctpayments_core/payment_run.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {

struct SaveOutcome {
    enum class Result {
        NotDisbursed,   // the rows do not add up to the check: nothing posted, the form stays
        AlreadyPosted,  // this Ok's rows were posted by an earlier Save: nothing posted again
        NoPayment,      // no Ok is in hand: nothing posted
        NotAsListed,    // a billing record or note the rows go to changed since the Ok listed it, or
                        // what is owed on a row that carries an amount: nothing posted; the entry
                        // screen keeps what was typed, for another Ok
        Waits,          // the work of a program stopped in the middle of writing a file the Save
                        // reads waits to be undone, or the data folder is not there: nothing
                        // posted, the form stays for another Save
        DateBeforePeriod,  // the date paid falls before the billing period as it stands now (a
                           // close since the Ok): nothing posted; the entry screen keeps what was
                           // typed, for another date and Ok
        Posted,         // posted (the notices may say the register did not print)
    };
    Result result = Result::NoPayment;
    std::vector<PaymentNotice> notices;  // to show in order
    // The allocation form is unloaded and the entry screen emptied (Text1, Text2, txtAmnt
    // empty, Text3 "????????", the focus on Text1).
    bool close_form = false;
};

// Posts the grid's rows (every column as the grid holds it) for the run's last Ok. `device` is
// the printer named in txtPntr. Run-time errors reach the caller's trap; one raised before the
// first write leaves every file as it was, but for a commit left to the next start
// (CommitLeftToNextStart: in doubt, or its files not put back), whose error says what they hold.
SaveOutcome SavePayment(PaymentRun& run, const std::vector<PaymentRow>& rows, const std::string& device);

// What the clerk is told after the error trap's message when a run-time error ended the Save: for
// a commit left to the next start, what its error says the files hold until then and what to do;
// for any other, that the payment was not saved, nothing having been written, and is to be
// entered again.
PaymentNotice NotSavedNotice(const PaymentRun& run, const RuntimeError& error);

}  // namespace corvane
