// The vendor screen's layout, its Enter/Esc walk, its start-up and the empty screen.
#include "vendormaint/frm_cvene.h"

#include "common/commodity/commodity_files.h"
#include "common/commodity/contract_files.h"
#include "common/trap/error_trap.h"
#include "lookups/field_walk.h"
#include "lookups/refusal.h"
#include "platform/files/record_file.h"
#include "platform/forms/application.h"
#include "platform/runtime/msgbox.h"
#include "vendormaint/vendormaint.h"

namespace corvane {
namespace {

// The commodity programs need the converted contract index: at least this many records.

}  // namespace

// Sets each field's length limit, lays the fields out in rows, then wires the screen: loading runs
// StartUp, reaching the name field looks the vendor up, and reaching a check-off field checks the
// commodity typed in its row.
FrmCvene::FrmCvene(Application& app, VendorMaint& program)
    : Form(app, "frmCvene", "EDIT COMMODITY VENDORS"), program_(program), cur(program.records) {
    txtId.SetMaxLength(8);
    for (TextBox* t : {&txtName, &txtAdres, &txtCsz}) t->SetMaxLength(32);
    // Amount and check-off fields start filled with blanks to their full length; ClearScreen later
    // empties the amounts and sets the rates to "0.00".
    for (TextBox* t : amounts) {
        t->SetMaxLength(12);
        t->SetText(std::string(12, ' '));
    }
    for (TextBox* t : commodities) t->SetMaxLength(4);
    for (TextBox* t : checkoffs) {
        t->SetMaxLength(10);
        t->SetText(std::string(10, ' '));
    }
    SetLayout({
        {lblId, txtId, SSCommand1},
        {lblName, Span(txtName, 3)},
        {lblAdres, Span(txtAdres, 3)},
        {lblCsz, Span(txtCsz, 3)},
        {lblYtdb, txtYtdb, lblYtdp, txtYtdp},
        {lblPtdb, txtPtdb, lblPtdp, txtPtdp},
        {lblOut, txtOut},
        {lblCom1, txtCom1, lblChk1, txtChk1},
        {lblCom2, txtCom2, lblChk2, txtChk2},
        {lblCom3, txtCom3, lblChk3, txtChk3},
        {lblCom4, txtCom4, lblChk4, txtChk4},
        {lblCom5, txtCom5, lblChk5, txtChk5},
        {cmdSave, cmdDel, cmdExit},
    });

    OnLoad([this] { StartUp(); });
    SetWalk();
    // With the walk, Enter in txtId moves here, so each Enter after an ID runs the look-up.
    txtName.OnGotFocus([this] { LookUpVendor(); });
    // row is captured by value so that each check-off field checks its own row, 0 to 4.
    for (int row = 0; row < 5; ++row) checkoffs[row]->OnGotFocus([this, row] { CheckCommodity(row); });
    cmdSave.OnClick([this] { Save(); });
    cmdExit.OnClick([this] { Unload(); });
    // The confirmation form deletes only the vendor the last look-up loaded into LoadedVendorId.
    cmdDel.OnClick([this] { program_.frmDlvnd.Show(); });
    SSCommand1.OnClick([this] { program_.popVEND4.Show(); });
}

// Every vendor and commodity file path is built from this folder.
const std::string& FrmCvene::folder() const { return app().DataFolder(); }

void FrmCvene::SetWalk() {
    // Each field with where Enter and Esc take the focus (nullptr: Esc stays). Fields are
    // checked when the field after them gets the focus, never by the keys themselves.
    WireFieldWalk({
        {&txtId, &txtName, nullptr, {}, {}, {}},
        {&txtName, &txtAdres, &txtId, {}, {}, {}},
        {&txtAdres, &txtCsz, &txtName, {}, {}, {}},
        {&txtCsz, &txtYtdb, &txtAdres, {}, {}, {}},
        {&txtYtdb, &txtYtdp, &txtCsz, {}, {}, {}},
        {&txtYtdp, &txtPtdb, &txtYtdb, {}, {}, {}},
        {&txtPtdb, &txtPtdp, &txtYtdp, {}, {}, {}},
        {&txtPtdp, &txtOut, &txtPtdb, {}, {}, {}},
        {&txtOut, &txtCom1, &txtPtdp, {}, {}, {}},
        {&txtCom1, &txtChk1, &txtOut, {}, {}, {}},
        {&txtChk1, &txtCom2, &txtCom1, {}, {}, {}},
        {&txtCom2, &txtChk2, &txtChk1, {}, {}, {}},
        {&txtChk2, &txtCom3, &txtCom2, {}, {}, {}},
        {&txtCom3, &txtChk3, &txtChk2, {}, {}, {}},
        {&txtChk3, &txtCom4, &txtCom3, {}, {}, {}},
        {&txtCom4, &txtChk4, &txtChk3, {}, {}, {}},
        {&txtChk4, &txtCom5, &txtCom4, {}, {}, {}},
        {&txtCom5, &txtChk5, &txtChk4, {}, {}, {}},
        {&txtChk5, &cmdSave, &txtCom5, {}, {}, {}},
    });
}

void FrmCvene::StartUp() {
    // Without a ready contract index, the help file and the commodity list are not set up.
    if (!ContractIndexReady(*this)) return;
    RunGuarded(ErrorTrap, {
        [&] { app().SetHelpFile("C:\\KESTDOCS\\KESTBOOK.chm"); },
        [&] { LoadCommodityList(folder(), cur); },
    });
}

// Forgets the last look-up: the next Save treats the ID as a new vendor, saved only where it is
// not on file, and the next name-field focus looks it up again.
void FrmCvene::ClearScreen() {
    shown_id_.clear();
    kept_after_refusal_ = false;
    shown_slot_ = 0;
    txtId.SetFocus();
    for (TextBox* t : {&txtId, &txtName, &txtAdres, &txtCsz}) t->SetText("");
    for (TextBox* t : amounts) t->SetText("");
    for (TextBox* t : commodities) t->SetText("");
    // Rates show "0.00" while the other fields are empty.
    for (TextBox* t : checkoffs) t->SetText("0.00");
}

}  // namespace corvane
