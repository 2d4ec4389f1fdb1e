#pragma once
// The vendor deletion "VENDOR DELETION": names the vendor in the vendor screen's ID field and
// asks Yes or No; its Ok frees the vendor's index slot and rewrites its record with a blank ID
// (the record stays, and the next new vendor can take the slot). Whatever the choice, the form
// closes and the vendor screen is cleared, except after a refusal, which keeps the form open.
#include "lookups/yes_no_form.h"

namespace corvane {

struct CurrentRecords;

class FrmCvene;

class FrmDlvnd : public YesNoForm {
public:
    FrmDlvnd(Application& app, FrmCvene& screen);

private:
    // The question names the vendor in the screen's ID field.
    void Ask() override;
    void Answer() override;
    // Deletes the vendor that the screen loaded; false when it refused (message shown, the ID
    // field emptied and focused, nothing written).
    bool DeleteLoadedVendor();

    FrmCvene& screen_;
    CurrentRecords& cur;
};

}  // namespace corvane
