#pragma once
// The vendor screen "EDIT COMMODITY VENDORS": a vendor ID is looked up in the vendor index when
// the name field gets the focus and the vendor loaded from VENDOR.DAT (or, when it is not on
// file, taken as a new vendor); name, address, amounts and up to five commodities with their
// check-off rates are edited and saved back through the index. Two command words typed as the
// ID rebuild the index and repair the vendor file; Delete opens the deletion confirmation.
#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "common/commodity/vendor_files.h"
#include "common/records/unit_of_work.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/runtime/guarded.h"
#include "vendormaint/vendor_to_write.h"

namespace corvane {

struct CurrentRecords;

class VendorMaint;

class FrmCvene : public Form {
public:
    FrmCvene(Application& app, VendorMaint& program);

    Label lblId{*this, "lblId", "Vendor ID"};
    TextBox txtId{*this, "txtId"};
    Button SSCommand1{*this, "SSCommand1", "!"};
    Label lblName{*this, "lblName", "Vendor Name"};
    TextBox txtName{*this, "txtName"};
    Label lblAdres{*this, "lblAdres", "Vendor Address"};
    TextBox txtAdres{*this, "txtAdres"};
    Label lblCsz{*this, "lblCsz", "Vendor City, State, Zip"};
    TextBox txtCsz{*this, "txtCsz"};
    Label lblYtdb{*this, "lblYtdb", "YTD business"};
    TextBox txtYtdb{*this, "txtYtdb"};
    Label lblYtdp{*this, "lblYtdp", "YTD paid"};
    TextBox txtYtdp{*this, "txtYtdp"};
    Label lblPtdb{*this, "lblPtdb", "PTD business"};
    TextBox txtPtdb{*this, "txtPtdb"};
    Label lblPtdp{*this, "lblPtdp", "PTD paid"};
    TextBox txtPtdp{*this, "txtPtdp"};
    Label lblOut{*this, "lblOut", "Outstanding balance"};
    TextBox txtOut{*this, "txtOut"};
    Label lblCom1{*this, "lblCom1", "Commodity ID"};
    TextBox txtCom1{*this, "txtCom1"};
    Label lblChk1{*this, "lblChk1", "Checkoff/unit"};
    TextBox txtChk1{*this, "txtChk1"};
    Label lblCom2{*this, "lblCom2", "Commodity ID"};
    TextBox txtCom2{*this, "txtCom2"};
    Label lblChk2{*this, "lblChk2", "Checkoff/unit"};
    TextBox txtChk2{*this, "txtChk2"};
    Label lblCom3{*this, "lblCom3", "Commodity ID"};
    TextBox txtCom3{*this, "txtCom3"};
    Label lblChk3{*this, "lblChk3", "Checkoff/unit"};
    TextBox txtChk3{*this, "txtChk3"};
    Label lblCom4{*this, "lblCom4", "Commodity ID"};
    TextBox txtCom4{*this, "txtCom4"};
    Label lblChk4{*this, "lblChk4", "Checkoff/unit"};
    TextBox txtChk4{*this, "txtChk4"};
    Label lblCom5{*this, "lblCom5", "Commodity ID"};
    TextBox txtCom5{*this, "txtCom5"};
    Label lblChk5{*this, "lblChk5", "Checkoff/unit"};
    TextBox txtChk5{*this, "txtChk5"};
    Button cmdSave{*this, "cmdSave", "&Save"};
    Button cmdDel{*this, "cmdDel", "&Delete"};
    Button cmdExit{*this, "cmdExit", "E&xit"};

    // The ID that the last successful look-up put into txtId: the vendor the screen loaded, on
    // which a deletion acts. A save does not change it.
    std::string LoadedVendorId;
    // How long a save or deletion waits for the vendor files another workstation holds.
    std::chrono::milliseconds HoldWait = kUnitHoldWait;

    // The five amount fields in record order (YTD business, YTD paid, PTD business, PTD paid,
    // outstanding) and the five commodity rows.
    const std::array<TextBox*, 5> amounts{&txtYtdb, &txtYtdp, &txtPtdb, &txtPtdp, &txtOut};
    const std::array<TextBox*, 5> commodities{&txtCom1, &txtCom2, &txtCom3, &txtCom4, &txtCom5};
    const std::array<TextBox*, 5> checkoffs{&txtChk1, &txtChk2, &txtChk3, &txtChk4, &txtChk5};

    // Reads the name, address and amount fields into the shared vendor record, one statement a
    // step: an amount whose cents leave the Long range meets the overflow question, and after a
    // "Continue" keeps its old value.
    void ReadNameAndAmounts(GuardedSteps& step);
    // The empty screen after a save or a deletion: the focus in txtId, every field empty but the
    // check-off rates, which show "0.00".
    void ClearScreen();

private:
    void StartUp();
    void SetWalk();
    void LookUpVendor();
    void ShowVendor();
    void CheckCommodity(int row);
    // The commodity number of row (0 to 4) as the record stores it: 0 for an empty field and
    // for an ID that is not in the commodity key list.
    int CommodityNumber(int row) const;
    void RefuseCommodity(int row);
    // Refuses a vendor index that does not match VENDOR.DAT, with the words that repair it.
    void RefuseDamagedIndex();
    void Save();
    // At a save of the vendor the look-up showed, under the save's hold: the vendor is read again,
    // and the shared vendor record takes each field the clerk changed as typed and every other
    // field as the file holds it now (vendor_to_write.h): a ticket, a payment or another clerk's
    // save since the look-up stays as it was saved. The save fields the clerk changed that were
    // themselves changed on file since they were shown (the clerk's figure was decided from one
    // that no longer holds), with `stored` the vendor as the file holds it; none where the save
    // goes on.
    std::vector<int> TakeStoredFields(GuardedSteps& step, VendorRecord& stored);
    // The screen fields the clerk changed since the look-up: those whose text is no longer what the
    // look-up (or a refusal since) put there.
    VendorFieldFlags ChangedFields() const;
    // The save refused for `conflicts` (above): nothing written, the clerk told which fields; the
    // screen shows the vendor as stored with the clerk's other changes kept (a commodity row the
    // clerk changed whole, as the clerk saw it), and the next Save writes them, with the named
    // fields as the clerk leaves or types them then.
    void RefuseConflicts(UnitOfWork& unit, const std::string& id, const std::vector<int>& conflicts,
                         const VendorRecord& stored);
    // The text the look-up shows in screen field `i` (fields_) for vendor `v`; none for a
    // commodity row the vendor has no commodity in (the field keeps what it shows).
    std::optional<std::string> ShownText(const VendorRecord& v, size_t i) const;
    // Screen field `i` as the look-up shows the shared vendor record.
    void ShowField(size_t i);
    // At a save, under its hold, with the slot the save found for the ID (`added`: the index had
    // it not, and the save gave it that slot): whether the vendor file holds what the screen was
    // shown, whoever changed it since (another clerk, a stopped save undone). A vendor shown is
    // saved only where it is still on file at the slot shown; anything else the screen holds was
    // typed as a new vendor, saved only where that ID is not on file. Otherwise the save is
    // refused with nothing written.
    bool AsShown(const std::string& id, int slot, int added) const;
    // The save refused under its hold for what changed since the look-up: nothing written, the
    // screen keeps what was typed, and the focus goes to txtId, where Enter looks the vendor up
    // again.
    void RefuseChanged(UnitOfWork& unit, const std::string& id);
    const std::string& folder() const;

    // What the last look-up showed: the ID looked up ("" for none since the screen was last
    // cleared) and its slot (0: not on file, taken as a new vendor), the vendor as it read it and
    // the text it put into each field. A save refused for fields changed on file shows the vendor
    // as it read it then, and takes its place.
    std::string shown_id_;
    int shown_slot_ = 0;
    VendorRecord looked_up_;
    std::array<std::string, kVendorScreenFields> shown_texts_;
    // The screen holds a save refused for fields changed on file: the vendor as stored, the
    // clerk's other changes kept. The name field reached again while the ID is the one shown does
    // not look the vendor up again, which would bring the stored record back over those changes.
    bool kept_after_refusal_ = false;
    // The fields in record order (vendor_to_write.h).
    const std::array<TextBox*, kVendorScreenFields> fields_{
        &txtName, &txtAdres, &txtCsz, &txtYtdb, &txtYtdp, &txtPtdb, &txtPtdp, &txtOut, &txtCom1,
        &txtCom2, &txtCom3, &txtCom4, &txtCom5, &txtChk1, &txtChk2, &txtChk3, &txtChk4, &txtChk5};

    VendorMaint& program_;

public:
    CurrentRecords& cur;  // the program's current records
};

// What a vendor save or deletion (`work`: "saved", "deleted") that the error trap ends has
// written: nothing, or what and what not, with the word that rebuilds the index; nothing more
// where its commit ended in doubt (its error said the vendor may be on file).
void ReportUnfinishedVendor(const UnitOfWork& unit, const std::string& id, const char* work);

}  // namespace corvane
