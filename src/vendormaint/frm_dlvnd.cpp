#include "vendormaint/frm_dlvnd.h"

#include "common/commodity/current_records.h"
#include "common/trap/error_trap.h"
#include "common/records/slot_index.h"
#include "common/records/step_file.h"
#include "common/records/unit_of_work.h"
#include "vendormaint/vendor_index.h"
#include "common/text/text_helpers.h"
#include "common/commodity/vendor_files.h"
#include "lookups/refusal.h"
#include "platform/files/record_file.h"
#include "platform/forms/application.h"
#include "platform/runtime/guarded.h"
#include "vendormaint/frm_cvene.h"

namespace corvane {

FrmDlvnd::FrmDlvnd(Application& app, FrmCvene& screen)
    : YesNoForm(app, "frmDlvnd", "VENDOR DELETION"), screen_(screen), cur(screen.cur) {
    LayOut({});
}

void FrmDlvnd::Ask() {
    const std::string& id = screen_.txtId.Text();
    if (!id.empty()) lblDel.SetCaption("Deletion of Vendor " + PadRight(id, 8) + " indicated, proceed (Y/N)");
}

void FrmDlvnd::Answer() {
    if (optYes.Value() && !screen_.txtId.Text().empty()) {
        if (!DeleteLoadedVendor()) return;  // the form stays open until its next Ok
    }
    CloseAllFiles();
    Unload();
    screen_.ClearScreen();
}

bool FrmDlvnd::DeleteLoadedVendor() {
    const std::string& folder = app().DataFolder();
    // Only the vendor that the look-up loaded, and whose slot the screen holds, is deleted: an ID
    // typed without a look-up, or a slot the save has since moved to, would free another
    // vendor's slot (or write record 0).
    if (TrimBoth(screen_.txtId.Text()) != screen_.LoadedVendorId || screen_.LoadedVendorId.empty() ||
        cur.VendorRecNo < 1) {
        RefuseField(screen_.txtId, "Err....Look the Vendor up before deleting it....Try again !!", "VENDOR DELETION");
        return false;
    }
    int indexed_at = 0;
    StepFile index;
    GuardedSteps step(ErrorTrap);
    step([&] { screen_.txtId.SetText(""); });
    step([&] { cur.CurVendor.VendorId = PadRight(TrimBoth(screen_.txtId.Text()), 8); });
    screen_.ReadNameAndAmounts(step);
    // One unit of work: the index and the vendor file held before the first write; a failure
    // says what was written.
    UnitOfWork unit;
    const std::string id = screen_.LoadedVendorId;
    unit.Describe("the deletion of vendor " + TrimBoth(id));
    ScopedEndReport report([&] { ReportUnfinishedVendor(unit, id, "deleted"); });
    bool held = false;
    step([&] {
        try {
            HoldVendorFiles(unit, folder, screen_.HoldWait);
            held = true;
        } catch (const FolderRefusal&) {
            // The clerk has been told which folder, and nothing was written: the vendor stays on
            // the screen, for another Ok once the folder is back.
            screen_.txtId.SetText(id);
        }
    });
    if (!held) return false;
    // Looked up again under the hold, once the work of a program stopped in the middle of its
    // save is undone: the vendor the look-up loaded may have been that save's.
    step([&] { indexed_at = FindVendorRecord(folder, screen_.LoadedVendorId); });
    if (indexed_at == 0 || indexed_at != cur.VendorRecNo) {
        unit.Release();  // before the message, which waits for the clerk
        if (indexed_at == 0) {
            // Deleted elsewhere since the look-up.
            RefuseField(screen_.txtId, "Err....No room for another Vendor !!!!....Try again !!", "COMMODITY VENDORS");
        } else {
            // Deleted and entered again elsewhere: the loaded slot may now be another vendor's.
            RefuseField(screen_.txtId, "Err....Look the Vendor up before deleting it....Try again !!",
                        "VENDOR DELETION");
        }
        return false;
    }
    unit.Writing("VENDLIST.DAT");
    step([&] {
        index.Open(DataFile(folder, "VENDLIST.DAT"), kIdSlotLength, Access::ReadWrite, Share::LockWrite);
    });
    step([&] { index->Put(cur.VendorRecNo, FreeSlot(kIdSlotLength - 1)); });
    step([&] { index.Close(); });
    unit.Written();
    unit.Writing("VENDOR.DAT");
    step([&] { PutVendor(folder, cur); });
    unit.Written();
    // Both writes reach the files here, both or neither.
    bool committed = false;
    step([&] {
        unit.Commit();
        committed = true;
    });
    // A folder gone from its path under the commit has been told, nothing written: the vendor
    // stays on the screen, for another Ok once the folder is back.
    if (!committed) screen_.txtId.SetText(id);
    return committed;
}

}  // namespace corvane
