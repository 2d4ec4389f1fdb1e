#pragma once
// The vendor maintenance program: the vendor screen, its deletion confirmation and its vendor
// pick list.
#include "platform/forms/program.h"
#include "vendormaint/frm_cvene.h"
#include "vendormaint/frm_dlvnd.h"

namespace corvane {

class VendorMaint : public Program {
public:
    explicit VendorMaint(Application& app);
    Form& StartupForm() override { return frmCvene; }

    // The "!" button beside the vendor ID: the vendor pick list, shown without waiting.
    void ShowVendorPickList();

    Application& app;
    FrmCvene frmCvene;
    FrmDlvnd frmDlvnd;
};

}  // namespace corvane
