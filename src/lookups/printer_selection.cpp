/*
 * Runs the default printer selection dialog. A fixed table maps each form name to its captions and
 * edition, and an unknown name throws. On load, the dialog sets the help file, fills the combo
 * with installed printer names and shows the stored default device. A click in the combo copies
 * the name into the dialog's box and the asking screen's box, and reveals Exit. Exit records the
 * device and list index in the shared values, writes them to PRINTERS.DAT and unloads.
 */
#include "lookups/printer_selection.h"

#include <stdexcept>

#include "common/trap/error_trap.h"
#include "platform/forms/application.h"
#include "platform/print/printer_list.h"
#include "platform/runtime/guarded.h"

namespace corvane {

PrinterSelectionStyle PrinterSelectionStyleOf(const std::string& form_name) {
    static const PrinterSelectionStyle kStyles[] = {
        {"frmPrt84", "CORVANE V DEFAULT PRINTER SELECTION", "Default printer for the Corvane VI", false},
        {"frmPrt59", "CORVANE VI  DEFAULT PRINTER SELECTION", "Default printer for the Corvane VI", false},
        {"frmPt277", "CORVANE XI  DEFAULT PRINTER SELECTION", "Default printer for the Corvane XI", false},
        {"frmPt278", "CORVANE XI DEFAULT PRINTER SELECTION", "Default printer for the Corvane XI", true},
        {"frmPt113", "CORVANE XI DEFAULT PRINTER SELECTION", "Default printer for the Corvane XI", true},
    };
    // The names in the table are distinct, so the first match is the only one.
    for (const PrinterSelectionStyle& style : kStyles) {
        if (style.name == form_name) return style;
    }
    throw std::invalid_argument("no printer selection form " + form_name);
}

PrinterSelection::PrinterSelection(Application& app, const PrinterSelectionStyle& style,
                                   TextBox& asking_printer_box, DefaultPrinterValues& values)
    : Form(app, style.name, style.caption), style_(style), asking_printer_box_(asking_printer_box), values_(values) {
    // Only the Quicken edition is centred, and its notice is not bold.
    SetCentered(style_.quicken);
    Label2.SetCaption(style_.printer_label);
    Label3.SetFont({"Arial", 12, !style_.quicken});
    Label3.SetAlignment(Align::Center);
    Label3.SetLines(2);  // the notice wraps on a narrow screen
    cmdExit.SetVisible(false);
    SSPanel1.SetLayout({
        {Span(Label3, 3)},
        {Skip(), Label1, Skip()},
        {Skip(), Combo1, Skip()},
        {Skip(), Label2, Skip()},
        {Skip(), txtPntr, Skip()},
        {Skip(), cmdExit, Skip()},
    });
    SetLayout({{SSPanel1}});

    OnLoad([this] { LoadDialog(); });
    Combo1.OnClick([this] { PrinterChosen(); });
    cmdExit.OnClick([this] { ExitDialog(); });
}

void PrinterSelection::LoadDialog() {
    const std::string folder = app().DataFolder();
    std::string device;
    RunGuarded(ErrorTrap, {
        [&] { app().SetHelpFile(style_.quicken ? folder + "KESTBOOK.HLP" : "C:\\KESTDOCS\\KESTBOOK.chm"); },
        [&] {
            for (const std::string& name : PrinterNames()) Combo1.AddItem(name);
        },
        [&] {
            // The device read is kept in the shared values, so a close without Exit still leaves
            // the stored name there.
            device = ReadDefaultPrinterName(folder);
            values_.device = device;
        },
        [&] {
            txtPntr.SetText(device);
            // The combo is editable, so a device that no installed printer matches still shows.
            Combo1.SetText(device);  // it need not be in the list
        },
    });
}

void PrinterSelection::PrinterChosen() {
    txtPntr.SetText(Combo1.Text());
    asking_printer_box_.SetText(Combo1.Text());
    // Exit stays hidden until a printer is clicked, so the dialog can only be left through Exit
    // after a choice.
    cmdExit.SetVisible(true);
}

void PrinterSelection::ExitDialog() {
    RunGuarded(ErrorTrap, {
        [&] {
            values_.device = txtPntr.Text();
            // The index is stored as text; it is -1 when the shown name is in no row of the list.
            values_.index = std::to_string(Combo1.ListIndex());
        },
        [&] { WriteDefaultPrinter(app().DataFolder(), values_); },
        [&] { Unload(); },
    });
}

}  // namespace corvane
