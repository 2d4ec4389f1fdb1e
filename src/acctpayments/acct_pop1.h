#pragma once
// The account pop-up "PARTIAL OWNERS": every account of the account index, in order of its ID,
// as rows of ID and name. Choosing a row writes the ID into the payment screen's account field
// and gives it the focus; Exit leaves without a choice. The list is built anew at every load,
// under the error-action table, so a file another program holds is reported and the program
// goes on.
#include <cstdint>
#include <vector>

#include "lookups/lookup_form.h"
#include "platform/forms/controls.h"

namespace corvane {

// On the pick lists' frame, with its Exit button named "cmdExit".
class AcctPop1 : public LookupForm {
public:
    // `account_field`: PaymentMenuA.Text1.
    AcctPop1(Application& app, TextBox& account_field);

    // SORT.TMP's record numbers in list order (elements 1 to n).
    std::vector<int16_t> index;

private:
    void BuildList() override;
    void Pick() override;
    void Exit() override;
    std::vector<std::string> ListFiles() const override;

    TextBox& account_field_;
};

}  // namespace corvane
