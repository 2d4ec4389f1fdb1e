/*
 * Builds the ticket entry program: the ticket form, its pick lists and date picker, and the price
 * verification dialog. Each of these is given the application and, where it needs them, the shared
 * current records or the form fields it fills and the field that takes the focus next. The
 * constructor then ties the form's buttons and the invoice field's focus loss to the form's
 * handlers.
 */
#include "tickentry/tickentry.h"


namespace corvane {

// Members are built in declaration order. records and frmTckt therefore exist before the pick
// lists take pointers into the form. pickedDate exists before frmDate4, and frmTckt.Price exists
// before frmChnge binds to it.
TickEntry::TickEntry(Application& application)
    : app(application),
      frmTckt(application, *this),
      popCont1(application, records, "popCont1",
               {&frmTckt.txtCnt, &frmTckt.txtComm, &frmTckt.lblComid, &frmTckt.txtVend, &frmTckt.lblAcid,
                &frmTckt.lblBal, &frmTckt.lblMst, &frmTckt.lblTwgt, &frmTckt.LastContractSlot}),
      popVEND1(application, "popVEND1", kVendorMaster, {&frmTckt.txtVend, &frmTckt.lblAcid, &frmTckt.txtShip}),
      popShip4(application, "popShip4", kShipperMaster, {&frmTckt.txtShip, nullptr, &frmTckt.txtGross}),
      popComm4(application, records, "popComm4", {&frmTckt.txtComm, &frmTckt.lblComid, &frmTckt.txtVend}),
      popComm5(application, records, "popComm5", {&frmTckt.txtCinv, nullptr, &frmTckt.txtCinv}),
      frmDate4(application, pickedDate, FieldDatePicker("frmDate4", frmTckt.CSDate, frmTckt.txtCnt)),
      frmChnge(application, records, frmTckt.Price) {
    // Each small button shows its list or the date picker without waiting for it; the choice
    // is written into the screen and the focus moves on.
    frmTckt.SSCommand1.OnClick([this] { popCont1.Show(); });
    frmTckt.SSCommand2.OnClick([this] { popVEND1.Show(); });
    frmTckt.SSCommand3.OnClick([this] { frmDate4.Show(); });
    frmTckt.SSCommand4.OnClick([this] { popComm4.Show(); });
    frmTckt.SSCommand5.OnClick([this] { popShip4.Show(); });
    frmTckt.SSCommand6.OnClick([this] { popComm5.Show(); });
    frmTckt.cmdAlter.OnClick([this] { frmTckt.AlterPrice(); });
    // The average-cost check runs on every exit from the invoice field, which is why the save's
    // cost refusals send the clerk back there.
    frmTckt.txtInvce.OnLostFocus([this] { frmTckt.CheckAverageCost(); });
    frmTckt.cmdSave.OnClick([this] { frmTckt.SaveTicket(); });
}

}  // namespace corvane

CORVANE_PROGRAM("tickentry", corvane::TickEntry)
