/*
 * Builds the vendor payment program for either edition: the payment screen, the ticket pop-up and
 * vendor pick list bound to its fields, the date picker and the printer selection. The constructor
 * then wires the screen's buttons to show each of them. The print button chooses between the
 * system print dialog and the stored-printer selection by the system's Windows printer flag.
 */
#include "vendorpay_core/vendor_payment.h"

#include "platform/print/printer_list.h"

namespace corvane {

// Members are built in their declaration order in the header. That order puts frmPycvr, pickedDate
// and printer before the pop-ups, the picker and the printer selection that take references to
// them, so reordering the header's members would hand those objects unbuilt parts.
VendorPayment::VendorPayment(Application& application, const PaymentEdition& payment_edition)
    : app(application),
      edition(payment_edition),
      frmPycvr(application, *this, payment_edition),
      popTck1(application, frmPycvr.txtTck, frmPycvr.State.PickedTicket, payment_edition.grid_resize),
      popVEND6(application, "popVEND6", kVendorMaster, {&frmPycvr.txtId, &frmPycvr.lblName, &frmPycvr.txtAmnt}),
      frmDateT(application, pickedDate,
               PaymentDatePicker([this](const std::string& date) { frmPycvr.State.VoucherDate = date; })),
      printerSelection(application, PrinterSelectionStyleOf(payment_edition.printer_form), frmPycvr.txtPntr,
                       printer) {
    if (!edition.grid_resize) popVEND6.OnResize([] {});
    frmPycvr.SSCommand1.OnClick([this] { popTck1.Show(); });
    frmPycvr.SSCommand2.OnClick([this] { popVEND6.Show(); });
    frmPycvr.SSCommand3.OnClick([this] { frmDateT.Show(); });
    frmPycvr.SSCommand3.OnGotFocus([this] { TakePickedDate(pickedDate, frmPycvr.txtDate, "mm-dd-yy"); });
    frmPycvr.SSprint.OnClick([this] {
        if (SystemSettingsOf(frmPycvr.SystemRecord).WindowsPrinterFlag == 'Y') {
            ShowPrintDialog();
            frmPycvr.txtPntr.SetText(CurrentPrinter());
        } else {
            printerSelection.Show();
        }
    });
    frmPycvr.cmdOk.OnClick([this] { frmPycvr.ApplyOk(); });
}

}  // namespace corvane
