/*
 * Builds the fixed report preview form, with no control box, and wires its buttons to page back,
 * page forward, print and exit. ShowReport stores a PreviewRequest and shows the form. Loading
 * applies the request's font, orientation and paper to the preview. Each activation applies them
 * again, loads the report file and shows page 1, as guarded steps under the error trap, and puts
 * the pointer back to the default as its last step. Timer1 keeps the clock panel current between
 * activations.
 */
#include "tickreport/frm_report.h"

#include "common/trap/error_trap.h"
#include "platform/forms/application.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/guarded.h"

namespace corvane {

FrmReport::FrmReport(Application& app) : Form(app, "REPORT", "REPORTS") {
    SetControlBox(false);
    SetMovable(false);
    SSCommand1.SetPicture("printer");
    Frame1.SetLayout({{SSCommand2, SSCommand3, SSCommand7, SSCommand1, SSTimer, Timer1}});
    SetLayout({
        {vsPrinter1},
        {Frame1},
    });
    OnLoad([this] { ApplySettings(); });
    OnActivate([this] { Activated(); });
    SSCommand2.OnClick([this] {
        PreviewControl& p = vsPrinter1.preview();
        // On page 1, Back sets page 1 again instead of stepping below the first page.
        if (p.CurrentPage() > 1) {
            p.PreviousPage();
        } else {
            p.SetCurrentPage(1);
        }
    });
    SSCommand3.OnClick([this] { vsPrinter1.preview().NextPage(); });
    SSCommand1.OnClick([this] {
        // Print is listed before Unload, so the form is not closed until the print step has run.
        RunGuarded(ErrorTrap, {
            [&] { vsPrinter1.preview().Print(); },
            [&] { Unload(); },
        });
    });
    SSCommand7.OnClick([this] {
        vsPrinter1.preview().Clear();
        Unload();
    });
    Timer1.OnTimer([this] { SSTimer.SetCaption(TimeText()); });
}

void FrmReport::ShowReport(const PreviewRequest& request) {
    // The request must be stored before Show, because the load and activation handlers read
    // request_.
    request_ = request;
    Show();  // its activation lays the file out
}

void FrmReport::ApplySettings() {
    PreviewControl& p = vsPrinter1.preview();
    p.SetOrientation(request_.orientation);
    p.SetPaperSize(request_.paper_code);
    PageFont font;
    font.name = "COURIER NEW";
    font.bold = request_.bold;
    font.italic = false;
    font.size = request_.font_size;
    p.SetFont(font);
    app().SetMousePointer(MousePointer::Hourglass);
}

void FrmReport::Activated() {
    SSTimer.SetCaption(TimeText());
    // With no report path, activation only refreshes the clock and skips the layout steps that
    // follow.
    if (request_.report_path.empty()) return;
    RunGuarded(ErrorTrap, {
        [&] { ApplySettings(); },
        [&] { app().DoEvents(); },
        [&] {
            // The file is laid out with the font, orientation and paper that ApplySettings set in
            // the step before.
            vsPrinter1.preview().LoadFile(request_.report_path);
            vsPrinter1.preview().SetCurrentPage(1);
        },
        [&] { app().SetMousePointer(MousePointer::Default); },
    });
}

}  // namespace corvane
