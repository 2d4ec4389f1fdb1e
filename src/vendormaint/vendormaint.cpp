#include "vendormaint/vendormaint.h"

#include "common/commodity/current_records.h"

namespace corvane {

VendorMaint::VendorMaint(Application& application)
    : app(application),
      frmCvene(application, *this),
      frmDlvnd(application, frmCvene),
      popVEND4(application, "popVEND4", kVendorMaster, {&frmCvene.txtId, nullptr, &frmCvene.txtName}) {
    // The shared record numbers, records and key lists start empty for each run of the program.
    ResetCurrentRecords();
}

}  // namespace corvane

CORVANE_PROGRAM("vendormaint", corvane::VendorMaint)
