#include "vendormaint/vendormaint.h"

#include "common/current_records.h"

namespace corvane {

VendorMaint::VendorMaint(Application& application)
    : app(application), frmCvene(application, *this), frmDlvnd(application, frmCvene) {
    // The shared record numbers, records and key lists start empty for each run of the program.
    ResetCurrentRecords();
}

void VendorMaint::ShowVendorPickList() {}

}  // namespace corvane

CORVANE_PROGRAM("vendormaint", corvane::VendorMaint)
