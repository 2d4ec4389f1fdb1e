#pragma once
// The ticket pop-up of the payment screen: the vendor's open tickets as the ticket field last
// listed them. A chosen row puts its ticket number into txtTck; the ticket is looked up when
// the clerk moves on to the amount.
#include <string>
#include <vector>

#include "lookups/lookup_form.h"

namespace corvane {

class PopTck1 : public LookupForm {
public:
    // `picked` is the program's PickedTicket.
    PopTck1(Application& app, TextBox& ticket_field, std::string& picked, bool grid_resize);

    // The grid's rows: emptied, or one row per open ticket.
    void Empty() { SSDBGrid1.RemoveAll(); }
    void SetRows(const std::vector<std::string>& rows);

private:
    void BuildList() override {}
    void Pick() override;
    void Exit() override;
    // Its rows are read when the ticket field lists them (FrmPycvr::ListOpenTickets).
    std::vector<std::string> ListFiles() const override { return {}; }

    TextBox& ticket_field_;
    std::string& picked_;
};

}  // namespace corvane
