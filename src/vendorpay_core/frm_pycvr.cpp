/*
 * Builds the vendor payment screen and connects it to its handlers. The constructor binds the
 * screen to the program, the edition and the program's current records. It then lays the controls
 * out, wires the Enter/Esc field walk, and hooks start-up to the form's load and Exit to its
 * button. The edition's popup_switch decides which of the two option blocks is laid out and which
 * is hidden, and grid_resize decides whether resizing resets the grid's font.
 */
#include "vendorpay_core/frm_pycvr.h"

#include <vector>

#include "lookups/field_walk.h"
#include "platform/forms/application.h"
#include "vendorpay_core/vendor_payment.h"

namespace corvane {
namespace {
// Rows the entries grid shows at most, newest first.
constexpr double kGridFontSize = 16;
}  // namespace

FrmPycvr::FrmPycvr(Application& app, VendorPayment& program, const PaymentEdition& edition)
    : Form(app, "frmPycvr", "PAY COMMODITY VENDORS"), program_(program), edition_(edition), cur(program.records) {
    SetControlBox(false);
    LayOut();
    WireWalk();
    OnLoad([this] { StartUp(); });
    cmdExit.OnClick([this] { Exit(); });
    // The grid font is set back to 16 on every resize, and only in editions that ask for it.
    if (edition_.grid_resize) OnResize([this] { SSDBGrid1.SetFontSize(kGridFontSize); });
}

const std::string& FrmPycvr::folder() const { return app().DataFolder(); }

void FrmPycvr::LayOut() {
    txtPntr.SetLocked(true);
    Combo1.SetVisible(false);
    SSDBGrid1.SetColumns({{"TICKET     AMOUNT"}});
    SSDBGrid1.SetCaption("TICKETS PAID");
    Frame1.SetLayout({{optVyes, optVno}});
    if (edition_.popup_switch) {
        Frame2.SetLayout({{optPopY}, {optPopN}, {lblNote}});
        for (Control* c : std::initializer_list<Control*>{&CSOptList2, &lblQuicken, &optIyes, &optIno}) c->SetVisible(false);
    } else {
        CSOptList2.SetLayout({{lblQuicken}, {optIyes, optIno}});
        for (Control* c : std::initializer_list<Control*>{&Frame2, &optPopY, &optPopN, &lblNote}) c->SetVisible(false);
    }
    // Both blocks are taken as a Frame so that one layout row can hold whichever block the edition
    // kept.
    Frame& options = edition_.popup_switch ? static_cast<Frame&>(Frame2) : static_cast<Frame&>(CSOptList2);
    SSPanel1.SetLayout({
        {lblVch, txtVch},
        {lblId, txtId, SSCommand2, lblName},
        {lblAmnt, txtAmnt},
        {lblCheck, txtCheck},
        {lblDate, txtDate, SSCommand3},
        {lblTck, txtTck, SSCommand1},
        {lblDtck, txtDtck},
        {Skip(), Span(SSDBGrid1, 2), Skip()},
        {Skip(), Span(lblRem, 3)},
        {Skip(), cmdOk, cmdExit},
        {lblPntr, txtPntr, SSprint},
        {Span(Frame1, 2), Span(options, 2)},
    });
    SetLayout({{SSPanel1}});
}

void FrmPycvr::WireWalk() {
    // Turns a member-function pointer into a callable bound to this screen, so each walk row can
    // name its check directly.
    auto run = [this](void (FrmPycvr::*check)()) { return [this, check] { (this->*check)(); }; };
    WireFieldWalk({
        {&txtVch, &txtId, nullptr, {}, {}, {}},
        {&txtId, &txtAmnt, &txtVch, run(&FrmPycvr::NewPayment), {}, {}},
        {&txtAmnt, &txtCheck, &txtId, run(&FrmPycvr::LookUpVendor), {}, {}},
        {&txtCheck, &txtDate, &txtAmnt, run(&FrmPycvr::TakePaymentAmount), {}, {}},
        {&txtDate, &txtTck, &txtCheck, {}, {}, {}},
        // An empty ticket field keeps the focus.
        {&txtTck, &txtDtck, &txtDate, run(&FrmPycvr::ListOpenTickets), [this] { return !txtTck.Text().empty(); }, {}},
        {&txtDtck, &cmdOk, &txtTck, run(&FrmPycvr::LookUpTicket), {}, {}},
    });
    // Leaving the amount books it, however the focus leaves.
    txtDtck.OnLostFocus([this] { BookTicketAmount(); });
}

}  // namespace corvane
