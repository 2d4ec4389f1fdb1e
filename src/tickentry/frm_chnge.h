#pragma once
// The PRICE VERIFICATION dialog: opened over the ticket screen when a ticket moves its
// commodity's average cost more than 10%. It shows the old average and the new cost and lets
// the clerk confirm the new cost or type the cost to be stored; Ok closes it. Whatever the
// Yes/No choice, the cost stored at save is the one in txtNew.
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "tickentry/average_cost.h"

namespace corvane {

struct CurrentRecords;

class FrmChnge : public Form {
public:
    // check: the ticket screen's price check, whose verified cost the dialog sets.
    FrmChnge(Application& app, CurrentRecords& records, PriceCheck& check);

    Panel SSPanel1{*this, "SSPanel1"};
    Label lblDel{*this, "lblDel"};
    Label lblChange{*this, "lblChange"};
    TextBox txtNew{*this, "txtNew"};
    OptionList CSOptList1{*this, "CSOptList1"};
    OptionButton optYes{*this, "optYes", "Yes"};
    OptionButton optNo{*this, "optNo", "No"};
    Button cmdSdel{*this, "cmdSdel", "&Ok"};

private:
    void Start();
    void TakeNewCost();

    CurrentRecords& cur;
    PriceCheck& check_;
};

}  // namespace corvane
