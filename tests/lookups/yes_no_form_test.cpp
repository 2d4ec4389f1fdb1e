// The Yes/No confirmation panel: the form's own lines stand between the question and the choice,
// in the panel and in the form's order (the focus order with it); the load asks, Ok answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lookups/yes_no_form.h"
#include "platform/forms/application.h"
#include "platform/forms/driver.h"

namespace corvane {
namespace {

class CostCheck : public YesNoForm {
public:
    explicit CostCheck(Application& app) : YesNoForm(app, "frmCost", "COST CHECK") {
        LayOut({{Span(lblOld, 3)}, {txtCost, Skip(2)}});
    }
    Label lblOld{*this, "lblOld"};
    TextBox txtCost{*this, "txtCost"};
    std::vector<std::string> said;

private:
    void Ask() override { lblDel.SetCaption("CONFIRM?"); said.push_back("ask"); }
    void Answer() override { said.push_back(optYes.Value() ? "yes" : "no"); Unload(); }
};

std::vector<std::string> Names(const Form& form) {
    std::vector<std::string> names;
    for (const Control* c : form.controls()) names.push_back(c->name());
    return names;
}

TEST(YesNoForm, TheFormsOwnLinesStandBetweenTheQuestionAndTheChoice) {
    Application app;
    HeadlessDriver driver{app};
    CostCheck form(app);
    EXPECT_EQ(Names(form), (std::vector<std::string>{"SSPanel1", "lblDel", "lblOld", "txtCost", "CSOptList1",
                                                     "optYes", "optNo", "cmdSdel"}));
    const auto& rows = form.SSPanel1.layout();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0][0].control, &form.lblDel);
    EXPECT_EQ(rows[1][0].control, &form.lblOld);
    EXPECT_EQ(rows[2][0].control, &form.txtCost);
    EXPECT_EQ(rows[3][0].control, &form.CSOptList1);
    EXPECT_EQ(rows[4][0].control, &form.cmdSdel);
    EXPECT_FALSE(form.ControlBox());
    EXPECT_FALSE(form.Movable());

    form.Show();
    EXPECT_EQ(form.lblDel.Caption(), "CONFIRM?");
    EXPECT_TRUE(form.txtCost.HasFocus());  // the first field of the form's own lines
    driver.Key(key::Tab);
    EXPECT_TRUE(form.optYes.HasFocus());  // then the choice

    driver.Click(form.optYes);
    driver.Click(form.cmdSdel);
    EXPECT_EQ(form.said, (std::vector<std::string>{"ask", "yes"}));
    EXPECT_FALSE(form.IsLoaded());
}

}  // namespace
}  // namespace corvane
