/*
 * Fills the ticket pop-up's grid with rows the caller hands it, and turns a chosen row back into a
 * ticket number in the payment screen's ticket field.
 */
#include "vendorpay_core/pop_tck1.h"

#include "common/text/text_helpers.h"
#include "platform/files/record_file.h"
#include "platform/runtime/msgbox.h"

namespace corvane {

PopTck1::PopTck1(Application& app, TextBox& ticket_field, std::string& picked, bool grid_resize)
    : LookupForm(app, "popTck1", "VENDORS", "OPEN TICKETS", {"TICKET      DATE          AMOUNT"}),
      ticket_field_(ticket_field),
      picked_(picked) {
    // Without grid_resize, an empty handler takes the resize event.
    if (!grid_resize) OnResize([] {});
}

void PopTck1::SetRows(const std::vector<std::string>& rows) {
    SSDBGrid1.RemoveAll();
    for (const std::string& row : rows) {
        SSDBGrid1.AddItem("");
        SSDBGrid1.SetCellText(SSDBGrid1.Rows() - 1, 0, row);
    }
}

void PopTck1::Pick() {
    // With no row selected, the pick does nothing and the pop-up stays open.
    if (SSDBGrid1.Row() < 0) return;
    // A row's first 8 characters are its ticket number, as OpenTicketRow lays them out.
    picked_ = Picked(0).substr(0, 8);
    // A blank number closes the files and clears the ticket field, but leaves the pop-up loaded.
    if (TrimBoth(picked_).empty()) {
        MsgBox("Err....Invalid Ticket Id....Try again !!", mb::Refusal, "INVALID TICKET");
        CloseAllFiles();
        ticket_field_.SetFocus();
        ticket_field_.SetText("");
        return;
    }
    ticket_field_.SetFocus();
    ticket_field_.SetText(TrimBoth(picked_));
    Unload();
}

void PopTck1::Exit() { LeaveWithoutPick(ticket_field_, true); }

}  // namespace corvane
