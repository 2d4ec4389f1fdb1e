// The vendor screen's work on the vendor file: the look-up when the name field gets the focus
// (with the two command words), the commodity check and the save.
#include <cstdint>

#include "common/commodity/index_damage.h"
#include "common/records/codecs.h"
#include "common/records/unit_of_work.h"
#include "common/commodity/current_records.h"
#include "common/commodity/commodity_files.h"
#include "common/trap/error_trap.h"
#include "common/text/formatters.h"
#include "common/text/text_helpers.h"
#include "common/commodity/vendor_files.h"
#include "lookups/keyed_read.h"
#include "lookups/refusal.h"
#include "platform/files/record_file.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/guarded.h"
#include "platform/runtime/msgbox.h"
#include "platform/runtime/number_text.h"
#include "vendormaint/frm_cvene.h"
#include "vendormaint/vendor_index.h"
#include "vendormaint/vendor_repair.h"

namespace corvane {
namespace {

// Typed as the vendor ID, these run the index rebuild and the vendor-file repair.
constexpr const char* kRebuildWord = "QUAFMIX";
constexpr const char* kRepairWord = "ZIRGOPAW";
// A commodity number is stored in one byte.
constexpr int kMaxCommodityNumber = 255;

// An ID field that names no vendor: empty, only blanks, or "0".
bool NoVendorId(const std::string& text) { return text == "0" || TrimBoth(text).empty(); }

// Entry n of the commodity key list (4 characters), or as much of it as the list holds.
std::string CommodityKey(const std::string& key_list, int n) {
    const size_t at = static_cast<size_t>(5 * n - 5);
    return at < key_list.size() ? key_list.substr(at, 4) : std::string();
}

}  // namespace

void FrmCvene::LookUpVendor() {
    // A blank ID is refused like an empty one: looked up, it would find the first free slot
    // and show a deleted or never written record as if it were a vendor.
    if (NoVendorId(txtId.Text())) {
        txtId.SetText("");
        txtId.SetFocus();
        return;
    }
    const std::string id = TrimBoth(txtId.Text());
    // After a save refused for fields changed on file the screen shows this vendor as stored,
    // the clerk's other changes kept: looked up again, they would be lost.
    if (kept_after_refusal_ && id == shown_id_) return;
    kept_after_refusal_ = false;
    shown_id_.clear();
    shown_slot_ = 0;
    if (id == kRebuildWord || id == kRepairWord) {
        // Both work from the vendor file as saved: a stopped save's work over it is undone first;
        // where a save stopped while they read it, that work is undone after them and they run
        // again over the files as saved.
        if (!ReadLooked(folder(), {kIndexedVendors.index, kIndexedVendors.master}, [&] {
                if (id == kRebuildWord) {
                    RebuildVendorList(folder());
                } else {
                    RepairVendorFile(folder(), cur.CurVendor);
                }
            }, &txtId))
            return;
        txtId.SetText("");
        txtId.SetFocus();
        return;
    }
    IndexedLookUp found;
    bool readable = false;
    RunGuarded(ErrorTrap, {
        [&] { readable = ReadKeyed(folder(), cur, kKeyedVendors, id, found, txtId); },
        [&] {
            if (!readable) return;
            if (found.kind == IndexedLookUp::Kind::Damaged) {
                // An index entry past the end of VENDOR.DAT or at another vendor's record: shown
                // or saved, it would load NULs or overwrite that vendor.
                RefuseDamagedIndex();
            } else if (cur.VendorRecNo == 0) {
                // A new vendor: the ID stays, the fields keep what they show, Save adds it.
                shown_id_ = id;
                RefuseWith("Err....That Vendor is not on file !!!!....Try again !!", "VENDORS ON FILE");
            } else {
                ShowVendor();
            }
        },
    });
}

void FrmCvene::RefuseDamagedIndex() {
    RefuseField(txtId, std::string("Err....The vendor index VENDLIST.DAT does not match VENDOR.DAT....Type ") +
                           kRebuildWord + " to rebuild the index, then " + kRepairWord + " to repair the vendor file !!",
                "DAMAGED VENDOR INDEX");
}

void ReportUnfinishedVendor(const UnitOfWork& unit, const std::string& id, const char* work) {
    if (unit.LeftToNextStart()) return;  // the error said what the files hold until the next start
    if (!unit.Began()) {
        MsgBox("Err....Vendor " + id + " was not " + work + ": nothing was written !!", mb::Refusal, "COMMODITY VENDORS");
        return;
    }
    MsgBox("Err....Vendor " + id + " was " + work + " only in part: " + unit.Account() + ". Type " + kRebuildWord +
               " to rebuild the index, then look the vendor up again !!",
           mb::Refusal, "COMMODITY VENDORS");
}

void FrmCvene::ShowVendor() {
    RunGuarded(ErrorTrap, {
        [&] {
            txtId.SetText(TrimBoth(cur.CurVendor.VendorId));
            LoadedVendorId = txtId.Text();
        },
        [&] { ShowField(0); },
        [&] { ShowField(1); },
        [&] { ShowField(2); },
        [&] {
            for (size_t i = 3; i < 8; ++i) ShowField(i);
        },
        [&] {
            // A row without a commodity keeps what it showed; every rate is shown.
            for (size_t row = 0; row < 5; ++row) {
                ShowField(8 + row);
                ShowField(13 + row);
            }
        },
        [&] {
            // What a save of this vendor compares with: a field whose text is still this one was
            // left as shown (a commodity row this vendor has none in too, whatever it shows).
            looked_up_ = cur.CurVendor;
            for (size_t i = 0; i < fields_.size(); ++i) shown_texts_[i] = fields_[i]->Text();
            shown_id_ = TrimBoth(cur.CurVendor.VendorId);
            shown_slot_ = cur.VendorRecNo;
        },
    });
}

std::optional<std::string> FrmCvene::ShownText(const VendorRecord& v, size_t i) const {
    switch (i) {
        case 0: return TrimBoth(v.VendorName);
        case 1: return TrimBoth(v.VendorAddress);
        case 2: return TrimBoth(v.VendorCityStateZip);
        default: break;
    }
    if (i < 8) {
        const int32_t cents[5] = {v.YtdAmount, v.YtdPaid, v.PtdAmount, v.PtdPaid, v.Outstanding};
        return FormatFixed(cents[i - 3] / 100.0, 2);
    }
    if (i < 13) {
        const int n = static_cast<unsigned char>(v.CommodityNumbers.at(i - 8));
        if (n == 0) return std::nullopt;
        return CommodityKey(cur.CommodityKeyList, n);
    }
    return FormatFixed(CVS(v.CheckoffRates.substr(4 * (i - 13), 4)), 4);
}

void FrmCvene::ShowField(size_t i) {
    if (const std::optional<std::string> text = ShownText(cur.CurVendor, i)) fields_[i]->SetText(*text);
}

int FrmCvene::CommodityNumber(int row) const {
    const std::string& text = commodities[row]->Text();
    return TrimBoth(text).empty() ? 0 : FindListSlot(cur.CommodityKeyList, text);
}

void FrmCvene::RefuseCommodity(int row) {
    RefuseWith("Err....Invalid Commodity Id....Try again !!", "INVALID COMMODITY ID");
    commodities[row]->SetFocus();
    commodities[row]->SetText("");
}

void FrmCvene::CheckCommodity(int row) {
    // An empty field passes. A number beyond one byte is refused like an unknown ID: it could not
    // be stored.
    if (TrimBoth(commodities[row]->Text()).empty()) return;
    const int n = CommodityNumber(row);
    if (n == 0 || n > kMaxCommodityNumber) RefuseCommodity(row);
}

void FrmCvene::ReadNameAndAmounts(GuardedSteps& step) {
    step([&] { cur.CurVendor.VendorName = PadRight(TrimBoth(txtName.Text()), 32); });
    step([&] { cur.CurVendor.VendorAddress = PadRight(TrimBoth(txtAdres.Text()), 32); });
    step([&] { cur.CurVendor.VendorCityStateZip = PadRight(TrimBoth(txtCsz.Text()), 32); });
    int32_t* cents[5] = {&cur.CurVendor.YtdAmount, &cur.CurVendor.YtdPaid, &cur.CurVendor.PtdAmount, &cur.CurVendor.PtdPaid,
                         &cur.CurVendor.Outstanding};
    for (int i = 0; i < 5; ++i) {
        step([&] { *cents[i] = CLng(Val(amounts[i]->Text()) * 100); });
    }
}

void FrmCvene::Save() {
    if (!NoVendorId(txtId.Text())) {
        for (int row = 0; row < 5; ++row) {
            if (CommodityNumber(row) > kMaxCommodityNumber) {
                RefuseCommodity(row);
                return;
            }
        }
        const std::string id = TrimBoth(txtId.Text());
        int slot = 0;
        int added = 0;
        GuardedSteps step(ErrorTrap);
        step([&] { cur.CurVendor.VendorId = PadRight(id, 8); });
        ReadNameAndAmounts(step);
        for (int i = 0; i < 5; ++i) {
            step([&] { cur.CurVendor.CheckoffRates.replace(4 * i, 4, MKS(CSng(Val(checkoffs[i]->Text())))); });
            step([&] { cur.CurVendor.CommodityNumbers[i] = static_cast<char>(CommodityNumber(i)); });
        }
        // One unit of work: the index and the vendor file held, and room made, before the first
        // write; a failure says what was written.
        UnitOfWork unit;
        unit.Describe("vendor " + id);
        ScopedEndReport report([&] { ReportUnfinishedVendor(unit, id, "saved"); });
        bool held = false;
        step([&] {
            try {
                HoldVendorFiles(unit, folder(), HoldWait);
                held = true;
            } catch (const FolderRefusal&) {
                // The clerk has been told which folder, and nothing was written: the vendor stays
                // on the screen as typed, for another Save once the folder is back.
            }
        });
        if (!held) return;
        unit.Writing("VENDLIST.DAT");
        step([&] { FindOrAddVendorSlot(folder(), id, slot, added); });
        if (slot <= 0) {
            // Nothing was written: the files are let go before the message waits for the clerk.
            unit.Writing("");
            unit.Release();
            if (slot < 0) {
                RefuseDamagedIndex();
                return;
            }
            RefuseWith("Err....No room for another Vendor !!!!....Try again !!", "COMMODITY VENDORS");
        } else {
            if (!AsShown(id, slot, added)) {
                RefuseChanged(unit, id);
                return;
            }
            step([&] { cur.VendorRecNo = slot; });
            if (added == 0 && slot == shown_slot_ && id == shown_id_) {
                VendorRecord stored;
                const std::vector<int> conflicts = TakeStoredFields(step, stored);
                if (!conflicts.empty()) {
                    RefuseConflicts(unit, id, conflicts, stored);
                    return;
                }
            }
            unit.Written();
            unit.Writing("VENDOR.DAT");
            step([&] { PutVendor(folder(), cur); });
            unit.Written();
            // Both writes reach the files here, both or neither. A folder gone from its path
            // under the commit has been told, nothing written: the vendor stays on the screen as
            // typed, for another Save once the folder is back.
            if (!step([&] { unit.Commit(); })) return;
        }
    }
    ClearScreen();
}

void FrmCvene::RefuseChanged(UnitOfWork& unit, const std::string& id) {
    // Nothing was written: the files are let go before the message waits for the clerk.
    unit.Writing("");
    unit.Release();
    kept_after_refusal_ = false;  // Enter in the ID field looks the vendor up again
    RefuseWith("Err....Vendor " + id + " was not saved: the vendor file has changed since it was looked "
               "up....Nothing was written. Look the vendor up again !!",
               "COMMODITY VENDORS");
    txtId.SetFocus();
}

bool FrmCvene::AsShown(const std::string& id, int slot, int added) const {
    // The vendor shown is on file where it was shown.
    if (shown_slot_ > 0 && id == shown_id_) return added == 0 && slot == shown_slot_;
    // Anything else the screen holds was typed as a new vendor (looked up and not on file, or an
    // ID typed after the look-up): it is not on file now either.
    return added != 0;
}

std::vector<int> FrmCvene::TakeStoredFields(GuardedSteps& step, VendorRecord& stored) {
    const VendorRecord typed = cur.CurVendor;
    bool read = false;
    step([&] {
        GetVendor(folder(), cur);
        read = true;
    });
    if (!read) {
        cur.CurVendor = typed;
        return {};
    }
    stored = cur.CurVendor;
    VendorFieldFlags left_over{};
    for (size_t i = 0; i < fields_.size(); ++i) left_over[i] = !ShownText(looked_up_, i);
    const VendorWrite write = VendorToWrite(typed, ChangedFields(), left_over, looked_up_, stored);
    if (write.conflicts.empty()) cur.CurVendor = write.record;
    return write.conflicts;
}

VendorFieldFlags FrmCvene::ChangedFields() const {
    VendorFieldFlags changed{};
    for (size_t i = 0; i < fields_.size(); ++i) changed[i] = fields_[i]->Text() != shown_texts_[i];
    return changed;
}

void FrmCvene::RefuseConflicts(UnitOfWork& unit, const std::string& id, const std::vector<int>& conflicts,
                               const VendorRecord& stored) {
    // Nothing was written: the files are let go before the message waits for the clerk.
    unit.Writing("");
    unit.Release();
    // The vendor as it is on file now, but for what the clerk changed elsewhere, taken as the save
    // takes it: the fields named and those the clerk left show what is stored, a row with no
    // commodity there an empty commodity (never one another clerk cleared, or one left over from
    // the vendor shown before); a row the clerk changed and the refusal does not name stays as the
    // clerk saw it, both halves (vendor_to_write.h).
    const VendorFieldFlags as_stored = ShownAsStored(ChangedFields(), conflicts);
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (!as_stored[i]) continue;
        fields_[i]->SetText(ShownText(stored, i).value_or(""));
        shown_texts_[i] = fields_[i]->Text();
    }
    looked_up_ = stored;
    cur.CurVendor = stored;
    kept_after_refusal_ = true;
    std::string names;
    for (size_t k = 0; k < conflicts.size(); ++k) {
        if (k > 0) names += k + 1 == conflicts.size() ? " and " : ", ";
        names += SaveFieldName(conflicts[k]);
    }
    RefuseWith("Err....Vendor " + id + " was not saved: another program changed " + names +
                   " since it was looked up....Nothing was written. The screen shows what is on file there now "
                   "and keeps your other changes: type again what you want there, then Save !!",
               "COMMODITY VENDORS");
    fields_[static_cast<size_t>(ScreenFieldsOf(conflicts.front()).front())]->SetFocus();
}

}  // namespace corvane
