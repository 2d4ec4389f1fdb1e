#include "tickentry/frm_tckt.h"

#include <utility>
#include <vector>

#include "lookups/field_walk.h"
#include "platform/forms/application.h"
#include "tickentry/tickentry.h"

namespace corvane {

FrmTckt::FrmTckt(Application& app, TickEntry& program) : Form(app, "frmTckt", "NEW TICKETS"), program_(program), cur(program.records) {
    SetControlBox(false);
    LayOut();
    WireWalk();
    cmdExit.OnClick([this] { Exit(); });
    OnLoad([this] { StartUp(); });
}

const std::string& FrmTckt::folder() const { return app().DataFolder(); }

void FrmTckt::LayOut() {
    lblAcid.SetLines(2);
    lblAlter.SetLines(2);

    // Left: the key fields in two columns with the names of what they name below them, then
    // the weights and money down the first column, the contract's and the ticket's figures
    // beside them.
    fraTicket.SetLayout({
        {lblNum, txtNum, Skip(), lblDate, CSDate, SSCommand3},
        {lblCnt, txtCnt, SSCommand1, lblComm, txtComm, SSCommand4},
        {lblVend, txtVend, SSCommand2, lblShip, txtShip, SSCommand5},
        {Skip(), Span(lblAcid, 2), Span(lblComid, 3)},
        {Skip(3), Span(lblSname, 3)},
        {lblGross, txtGross, Skip(), Span(lblBal, 3)},
        {lblTare, txtTare, Skip(), Span(lblReman, 3)},
        {lblNet, txtNet},
        {lblMoist, txtMoist, Skip(), Span(lblMst, 3)},
        {lblSwp, txtSwp},
        {lblSwi, txtSwi},
        {lblTest, txtTest, Skip(), Span(lblTwgt, 3)},
        {lblFm, txtFm},
        {lblFcu, txtFcu},
        {lblCcst, txtCcst},
        {lblFrght, txtFrght, Skip(), Span(lblTfrgt, 3)},
        {lblCheck, txtCheck, Skip(), Span(lblTotal, 3)},
        {lblNsup, txtNsup},
        {lblInvce, txtInvce},
        {lblCinv, txtCinv, SSCommand6},
    });

    // Right: the two option frames, the price-change line and the buttons.
    Frame1.SetLayout({{optYes, optNo}});
    Frame2.SetLayout({{OptIYes, OptIno}});
    Frame3.SetLayout({{cmdSave}, {cmdExit}, {cmdAlter}});
    fraSide.SetLayout({{Frame1}, {Frame2}, {lblAlter}, {Frame3}});

    SetLayout({{fraTicket, fraSide}});
}

void FrmTckt::WireWalk() {
    auto run = [this](void (FrmTckt::*check)()) { return std::function<void()>([this, check] { (this->*check)(); }); };
    struct Step {
        TextBox* field;
        Control* next;  // Enter
        Control* back;  // Esc; nullptr: stays
        void (FrmTckt::*entered)();  // the GotFocus work; nullptr: none
    };
    const std::vector<Step> walk = {
        {&txtNum, &CSDate, nullptr, nullptr},
        {&CSDate, &txtCnt, &txtNum, &FrmTckt::CheckTicketNumber},
        {&txtCnt, &txtComm, &CSDate, nullptr},
        {&txtComm, &txtVend, &txtNum, &FrmTckt::CheckContract},
        {&txtVend, &txtShip, &txtComm, &FrmTckt::CheckCommodity},
        {&txtShip, &txtGross, &txtVend, &FrmTckt::CheckVendor},
        {&txtGross, &txtTare, &txtShip, &FrmTckt::CheckShipper},
        {&txtTare, &txtNet, &txtGross, &FrmTckt::TakeGross},
        {&txtNet, &txtMoist, &txtTare, &FrmTckt::ShowNet},
        {&txtMoist, &txtSwp, &txtNet, &FrmTckt::TakeNet},
        {&txtSwp, &txtSwi, &txtMoist, &FrmTckt::ShowShrink},
        {&txtSwi, &txtTest, &txtSwp, &FrmTckt::TakePayWeight},
        {&txtTest, &txtFm, &txtSwi, &FrmTckt::TakeInventoryWeight},
        {&txtFm, &txtFcu, &txtTest, &FrmTckt::FindTestWeight},
        {&txtFcu, &txtCcst, &txtFm, &FrmTckt::ShowCostPerUnit},
        {&txtCcst, &txtFrght, &txtFcu, &FrmTckt::ShowCommodityCost},
        {&txtFrght, &txtCheck, &txtCcst, &FrmTckt::TakeCommodityCost},
        {&txtCheck, &txtNsup, &txtFrght, &FrmTckt::ShowCheckoff},
        {&txtNsup, &txtInvce, &txtCheck, &FrmTckt::ShowNetToSupplier},
        {&txtInvce, &txtCinv, &txtNsup, &FrmTckt::ShowTotals},
        {&txtCinv, &cmdSave, &txtInvce, nullptr},
    };
    std::vector<WalkStep> steps;
    for (const Step& s : walk) steps.push_back({s.field, s.next, s.back, s.entered ? run(s.entered) : nullptr, {}, {}});
    // The date must read as a date before Enter leaves it; leaving the invoice with Enter is
    // what offers the save.
    steps[1].may_leave = [this] { return CheckDateTyped(); };
    steps[19].left = [this] { cmdSave.SetVisible(true); };
    WireFieldWalk(steps);
    // The date is checked when the contract field is entered, however the focus got there.
    txtCnt.OnGotFocus([this] { CheckDate(); });
}

}  // namespace corvane
