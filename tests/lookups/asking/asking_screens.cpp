/*
 * Puts three screens, ticket entry, vendor maintenance and vendor payments, into one program, each
 * lookup button opening the popup tied to it. Each popup is handed screen controls, with nullptr
 * where a place is left empty. The commodity and contract popups share one set of current records
 * with the ticket screen, which loads their key lists when the screen loads.
 */
#include "asking_screens.h"

#include <filesystem>

#include "common/commodity/commodity_files.h"
#include "common/commodity/contract_files.h"
#include "platform/files/record_file.h"

namespace corvane::asking {

TicketScreen::TicketScreen(Application& app, CurrentRecords& records)
    : Form(app, "frmTckt", "NEW TICKETS"), records_(records) {
    SetControlBox(false);
    // Skip() fills the third column, the buttons' column in the rows above.
    SetLayout({
        {lblCnt, txtCnt, SSCommand1, Span(lblBal, 2)},
        {lblComm, txtComm, SSCommand4, Span(lblComid, 2)},
        {lblVend, txtVend, SSCommand2, Span(lblAcid, 2)},
        {lblShip, txtShip, SSCommand5},
        {lblGrossCaption, txtGross, Skip(), lblMst, lblTwgt},
        {lblCinv, txtCinv, SSCommand6},
    });
    // The ticket screen loads the key lists its commodity and contract lists read. A test's
    // small yard may have neither master; its tests load the lists themselves.
    OnLoad([this] {
        const std::string& folder = this->app().DataFolder();
        if (std::filesystem::exists(DataFile(folder, "COMMODS.DAT"))) LoadCommodityList(folder, records_);
        if (std::filesystem::exists(DataFile(folder, "CONTRACT.DAT"))) LoadContractList(folder, records_);
    });
}

VendorScreen::VendorScreen(Application& app) : Form(app, "frmCvene", "VENDOR MAINTENANCE") {
    SetControlBox(false);
    SetLayout({{lblId, txtId, SSCommand1}, {lblNameCaption, txtName}});
}

PaymentScreen::PaymentScreen(Application& app) : Form(app, "frmPycvr", "VENDOR PAYMENTS") {
    SetControlBox(false);
    SetLayout({{lblId, txtId, SSCommand2, lblName}, {lblAmnt, txtAmnt}});
}

// popComm5 names txtCinv both first and last, and popCont1 gets nine controls, LastContractSlot
// among them; the ticket screen's five buttons each open a different popup, the other two screens
// one each.
AskingScreens::AskingScreens(Application& app)
    : frmTckt(app, records),
      frmCvene(app),
      frmPycvr(app),
      popVEND1(app, "popVEND1", kVendorMaster, {&frmTckt.txtVend, &frmTckt.lblAcid, &frmTckt.txtShip}),
      popShip4(app, "popShip4", kShipperMaster, {&frmTckt.txtShip, nullptr, &frmTckt.txtGross}),
      popComm4(app, records, "popComm4", {&frmTckt.txtComm, &frmTckt.lblComid, &frmTckt.txtVend}),
      popComm5(app, records, "popComm5", {&frmTckt.txtCinv, nullptr, &frmTckt.txtCinv}),
      popCont1(app, records, "popCont1",
               {&frmTckt.txtCnt, &frmTckt.txtComm, &frmTckt.lblComid, &frmTckt.txtVend, &frmTckt.lblAcid,
                &frmTckt.lblBal, &frmTckt.lblMst, &frmTckt.lblTwgt, &frmTckt.LastContractSlot}),
      popVEND4(app, "popVEND4", kVendorMaster, {&frmCvene.txtId, nullptr, &frmCvene.txtName}),
      popVEND6(app, "popVEND6", kVendorMaster, {&frmPycvr.txtId, &frmPycvr.lblName, &frmPycvr.txtAmnt}) {
    frmTckt.SSCommand1.OnClick([this] { popCont1.Show(); });
    frmTckt.SSCommand2.OnClick([this] { popVEND1.Show(); });
    frmTckt.SSCommand4.OnClick([this] { popComm4.Show(); });
    frmTckt.SSCommand5.OnClick([this] { popShip4.Show(); });
    frmTckt.SSCommand6.OnClick([this] { popComm5.Show(); });
    frmCvene.SSCommand1.OnClick([this] { popVEND4.Show(); });
    frmPycvr.SSCommand2.OnClick([this] { popVEND6.Show(); });
}

}  // namespace corvane::asking

CORVANE_PROGRAM("lookupscreens", corvane::asking::AskingScreens)
