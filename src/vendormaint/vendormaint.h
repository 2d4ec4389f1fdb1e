#pragma once
// The vendor maintenance program: the vendor screen, its deletion confirmation and its vendor
// pick list.
#include "common/commodity/current_records.h"
#include "lookups/id_pick_list.h"
#include "platform/forms/program.h"
#include "vendormaint/frm_cvene.h"
#include "vendormaint/frm_dlvnd.h"

namespace corvane {

class VendorMaint : public Program {
public:
    explicit VendorMaint(Application& app);
    Form& StartupForm() override { return frmCvene; }

    Application& app;
    CurrentRecords records;  // the current records of the commodity files, shared by the forms
    FrmCvene frmCvene;
    FrmDlvnd frmDlvnd;
    // The vendor pick list of the "!" button: a chosen vendor's ID goes into txtId and the focus
    // to txtName, which looks it up.
    IdPickList popVEND4;
};

}  // namespace corvane
