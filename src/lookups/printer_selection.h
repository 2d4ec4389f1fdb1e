#pragma once
// The default printer selection dialog: it lists the installed printers (from the printing
// layer), shows the product's default printer of PRINTERS.DAT, and lets the user pick another.
// A pick goes at once into the asking screen's printer box and shows the hidden Exit button;
// Exit stores the choice in the program's default printer values and in PRINTERS.DAT and
// closes the dialog. The window's close box closes it without storing anything (the asking
// screen's printer box keeps what the last pick put there). The load and Exit run under the
// shared error trap. One class serves every instance; they differ only in captions, the help
// file they set and a few looks:
//
//   frmPrt84  periodclose        frmPrt59  tickreport       frmPt277  vendorpay
//   frmPt278  vendorpaybridge    frmPt113  acctpayments     (the last two: Quicken edition)
#include <string>

#include "common/settings/default_printer.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace corvane {

struct PrinterSelectionStyle {
    std::string name;           // the form's name
    std::string caption;
    std::string printer_label;  // the caption above the dialog's own printer box
    // Quicken edition: the help file is KESTBOOK.HLP in the data folder, the form is centred
    // and its notice is not bold.
    bool quicken = false;
};

// The style of an instance by its form name; std::invalid_argument for any other name.
PrinterSelectionStyle PrinterSelectionStyleOf(const std::string& form_name);

class PrinterSelection : public Form {
public:
    // `asking_printer_box` is the asking screen's txtPntr; `values` the program's default
    // printer values.
    PrinterSelection(Application& app, const PrinterSelectionStyle& style, TextBox& asking_printer_box,
                     DefaultPrinterValues& values);

    Panel SSPanel1{*this, "SSPanel1"};
    Label Label3{*this, "Label3", "IN ORDER TO LEAVE THIS SCREEN, YOU MUST SELECT AN AVAILABLE PRINTER."};
    Label Label1{*this, "Label1", "Available Printers  (Click on arrow to see choices)"};
    ComboBox Combo1{*this, "Combo1", ComboBox::Style::Editable};
    Label Label2{*this, "Label2"};
    TextBox txtPntr{*this, "txtPntr"};
    Button cmdExit{*this, "cmdExit", "E&xit"};

private:
    void LoadDialog();
    void PrinterChosen();
    void ExitDialog();

    PrinterSelectionStyle style_;
    TextBox& asking_printer_box_;
    DefaultPrinterValues& values_;
};

}  // namespace corvane
