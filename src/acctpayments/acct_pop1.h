#pragma once
// The account pop-up "PARTIAL OWNERS": every account of the account index, in order of its ID,
// as rows of ID and name. Choosing a row writes the ID into the payment screen's account field
// and gives it the focus; Exit leaves without a choice. The list is built anew at every load,
// under the error-action table, so a file another program holds is reported and the program
// goes on.
#include <cstdint>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace corvane {

class AcctPop1 : public Form {
public:
    // `account_field`: PaymentMenuA.Text1.
    AcctPop1(Application& app, TextBox& account_field);

    Panel SSPanel1{*this, "SSPanel1"};
    Grid SSDBGrid1{*this, "SSDBGrid1"};
    Button cmdExit{*this, "cmdExit", "&Exit"};

    // SORT.TMP's record numbers in list order (elements 1 to n).
    std::vector<int16_t> index;

private:
    void BuildList();
    void Pick();

    TextBox& account_field_;
};

}  // namespace corvane
