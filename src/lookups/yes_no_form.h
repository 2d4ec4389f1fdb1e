#pragma once
// The panel every Yes/No confirmation shares: a form the clerk cannot move or close from its
// title bar, holding a question, the form's own lines under it, a Yes/No choice and an Ok
// button. The form's load asks the question; Ok takes the answer. The price verification and
// the vendor deletion derive from it with their own lines, question and answer.
#include <initializer_list>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace corvane {

class YesNoForm : public Form {
public:
    Panel SSPanel1{*this, "SSPanel1"};
    Label lblDel{*this, "lblDel"};
    OptionList CSOptList1{*this, "CSOptList1"};
    OptionButton optYes{*this, "optYes", "Yes"};
    OptionButton optNo{*this, "optNo", "No"};
    Button cmdSdel{*this, "cmdSdel", "&Ok"};

protected:
    YesNoForm(Application& app, const std::string& name, const std::string& caption);

    // Lays the panel out: the question across three columns, then the form's own rows, then
    // the choice and Ok. The controls of those rows come between the question and the choice
    // in the form's order, as they stand on the panel. Called once, from the form's constructor.
    void LayOut(std::initializer_list<std::initializer_list<Cell>> lines);

    // The handlers of the form's load and of Ok.
    virtual void Ask() = 0;
    virtual void Answer() = 0;
};

}  // namespace corvane
