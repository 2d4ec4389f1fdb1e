/*
 * Takes an Ok into the run: its values are kept and the pay table is reset to its row count.
 */
#include "acctpayments_core/payment_run.h"

namespace corvane {

void TakeSelection(PaymentRun& run, const PaymentSelection& selection) {
    run.values = selection.values;
    run.pay_table.Reset(selection.rows.size());
}

}  // namespace corvane
