#pragma once
// The PRICE VERIFICATION dialog: opened over the ticket screen when a ticket moves its
// commodity's average cost more than 10%. It shows the old average and the new cost and lets
// the clerk confirm the new cost or type the cost to be stored; Ok closes it. Whatever the
// Yes/No choice, the cost stored at save is the one in txtNew.
#include "lookups/yes_no_form.h"
#include "platform/forms/controls.h"
#include "tickentry/average_cost.h"

namespace corvane {

struct CurrentRecords;

class FrmChnge : public YesNoForm {
public:
    // check: the ticket screen's price check, whose verified cost the dialog sets.
    FrmChnge(Application& app, CurrentRecords& records, PriceCheck& check);

    Label lblChange{*this, "lblChange"};
    TextBox txtNew{*this, "txtNew"};

private:
    // The held commodity record carries the recomputed cost when the dialog opens.
    void Ask() override;
    void Answer() override;
    void TakeNewCost();

    CurrentRecords& cur;
    PriceCheck& check_;
};

}  // namespace corvane
