/*
 * Builds the vendor maintenance program from its screen, deletion form and pick list.
 */
#include "vendormaint/vendormaint.h"


namespace corvane {

// frmCvene is declared before frmDlvnd and popVEND4, so it is built before both forms that take
// it.
VendorMaint::VendorMaint(Application& application)
    : app(application),
      frmCvene(application, *this),
      frmDlvnd(application, frmCvene),
      popVEND4(application, "popVEND4", kVendorMaster, {&frmCvene.txtId, nullptr, &frmCvene.txtName}) {
}

}  // namespace corvane

CORVANE_PROGRAM("vendormaint", corvane::VendorMaint)
