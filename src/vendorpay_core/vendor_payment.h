#pragma once
// The vendor payment program, either edition: its screen, the ticket and vendor pop-ups, the
// date picker and the default printer selection.
#include "common/commodity/current_records.h"
#include "common/settings/default_printer.h"
#include "lookups/date_picker.h"
#include "lookups/id_pick_list.h"
#include "lookups/picked_date.h"
#include "lookups/printer_selection.h"
#include "platform/forms/program.h"
#include "vendorpay_core/frm_pycvr.h"
#include "vendorpay_core/payment_edition.h"
#include "vendorpay_core/pop_tck1.h"

namespace corvane {

class VendorPayment : public Program {
public:
    VendorPayment(Application& app, const PaymentEdition& edition);
    Form& StartupForm() override { return frmPycvr; }

    Application& app;
    const PaymentEdition& edition;
    CurrentRecords records;  // the commodity key list the payment's accounts are found by
    FrmPycvr frmPycvr;
    PopTck1 popTck1;
    IdPickList popVEND6;
    PickedDate pickedDate;  // the date the picker hands back
    DatePicker frmDateT;
    DefaultPrinterValues printer;  // the product's default printer, as held for the run
    PrinterSelection printerSelection;  // frmPt277 (ledger) or frmPt278 (Quicken)
};

}  // namespace corvane
