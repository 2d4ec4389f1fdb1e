/*
 * Builds the Yes/No confirmation panel and binds load to Ask and Ok to Answer. LayOut stacks the
 * question, the caller's rows, the choice and Ok.
 */
#include "lookups/yes_no_form.h"

#include <vector>

namespace corvane {

YesNoForm::YesNoForm(Application& app, const std::string& name, const std::string& caption)
    : Form(app, name, caption) {
    SetControlBox(false);
    SetMovable(false);
    OnLoad([this] { Ask(); });
    cmdSdel.OnClick([this] { Answer(); });
}

void YesNoForm::LayOut(std::initializer_list<std::initializer_list<Cell>> lines) {
    std::vector<Control*> own;
    for (const auto& line : lines) {
        for (const Cell& cell : line) {
            if (cell.control) own.push_back(cell.control);
        }
    }
    // The rows' controls are moved ahead of the choice in the form's order so that it matches the
    // panel's top-to-bottom order.
    MoveControlsBefore(CSOptList1, own);
    CSOptList1.SetLayout({{optYes}, {optNo}});
    // The question spans the three columns that the rows below use.
    SSPanel1.AddRow({Span(lblDel, 3)});
    for (const auto& line : lines) SSPanel1.AddRow(line);
    SSPanel1.AddRow({CSOptList1, Skip(2)});
    SSPanel1.AddRow({cmdSdel, Skip(2)});
    SetLayout({{SSPanel1}});
}

}  // namespace corvane
