#pragma once
// The vendor deletion "VENDOR DELETION": names the vendor in the vendor screen's ID field and
// asks Yes or No; its Ok frees the vendor's index slot and rewrites its record with a blank ID
// (the record stays, and the next new vendor can take the slot). Whatever the choice, the form
// closes and the vendor screen is cleared, except after a refusal, which keeps the form open.
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace corvane {

struct CurrentRecords;

class FrmCvene;

class FrmDlvnd : public Form {
public:
    FrmDlvnd(Application& app, FrmCvene& screen);

    Panel SSPanel1{*this, "SSPanel1"};
    Label lblDel{*this, "lblDel"};
    OptionList CSOptList1{*this, "CSOptList1"};
    OptionButton optYes{*this, "optYes", "Yes"};
    OptionButton optNo{*this, "optNo", "No"};
    Button cmdSdel{*this, "cmdSdel", "&Ok"};

private:
    void Confirm();
    // Deletes the vendor that the screen loaded; false when it refused (message shown, the ID
    // field emptied and focused, nothing written).
    bool DeleteLoadedVendor();

    FrmCvene& screen_;
    CurrentRecords& cur;
};

}  // namespace corvane
