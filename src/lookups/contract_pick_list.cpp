#include "common/commodity/current_records.h"
#include "lookups/contract_pick_list.h"

#include <vector>

#include "common/records/codecs.h"
#include "common/commodity/commodity_files.h"
#include "common/commodity/contract_files.h"
#include "common/commodity/contract_labels.h"
#include "common/commodity/contract_load.h"
#include "common/trap/error_trap.h"
#include "common/records/step_file.h"
#include "common/text/text_helpers.h"
#include "common/commodity/vendor_files.h"
#include "lookups/list_order.h"
#include "lookups/refusal.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/external_sort.h"

namespace corvane {
namespace {

constexpr int kEntryWidth = 10;  // a 9-character contract ID and ":"
constexpr int kKeyWidth = 9;
constexpr size_t kVendorNameShown = 28;
constexpr const char* kNoun = "Contract";

}  // namespace

ContractPickList::ContractPickList(Application& app, CurrentRecords& records, const std::string& name,
                                   const ContractPickTarget& target)
    : LookupForm(app, name, "CONTRACTS", "CONTRACTS ON FILE", {"ID", "NAME", "VENDOR ID"}), cur(records), target_(target) {}

void ContractPickList::BuildList() {
    const std::string data = folder();
    std::vector<std::string> entries;
    int count = 0;
    int n = 0;
    StepFile contracts;
    GuardedSteps step(ErrorTrap);

    step([&] { ReadListOrderFlag(data); });  // contracts are listed in ID order whatever it says
    step([&] { entries.assign(kMaxContracts + 1, std::string()); });
    step([&] { contracts.Open(DataFile(data, "CONTRACT.DAT"), ContractRecord::kLength, Access::Read, Share::Default); });
    step([&] { n = CInt(static_cast<double>(cur.ContractKeyList.size()) / kEntryWidth); });
    for (int i = 1; i <= n; ++i) {
        const std::string key = PadRight(cur.ContractKeyList.substr(static_cast<size_t>(kEntryWidth) * (i - 1), kKeyWidth), int{kKeyWidth});
        if (key == std::string(kKeyWidth, ' ') || key == std::string(kKeyWidth, '\0')) continue;
        step([&] { ++count; });
        step([&] {
            if (count > kMaxContracts) Raise(err::SubscriptOutOfRange);
            // The key, 7 blanks and the record number (MKI) in characters 17-18.
            entries[static_cast<size_t>(count)] = key + std::string(7, ' ') + MKI(CInt(i));
        });
    }
    step([&] { ExternalSort().Sort(entries); });
    for (size_t i = 1; i < entries.size(); ++i) {
        const std::string& entry = entries[i];
        if (entry.empty()) continue;
        step([&] {
            const std::string text = contracts->Get(CVI(entry.substr(16, 2)));
            AddRow({text.substr(0, 9), text.substr(9, 4), text.substr(13, 8)});
        });
    }
    step([&] { contracts.Close(); });
}

void ContractPickList::Pick() {
    const std::string id = Picked(0);
    TextBox& contract = *target_.contract;
    const auto refuse = [&] {
        RefuseInvalidId(kNoun, contract);
        Unload();
    };
    GuardedSteps step(ErrorTrap);
    if (id.empty()) {
        step(refuse);
        return;
    }
    // What the pick loads, as saved: the work of a program stopped in the middle of writing it is
    // undone first, and again where one stopped while it was read; while it waits, nothing is
    // loaded.
    bool readable = false;
    CurrentRecords read;
    ContractLoad load;
    step([&] {
        readable = ReadLooked(folder(), kContractReads, [&] {
            read = cur;
            load = LoadContract(folder(), read, id, *target_.last_contract_slot);
        }, &contract);
        if (readable) cur = read;
    });
    if (!readable) {
        step([&] { Unload(); });
        return;
    }
    switch (load.kind) {
        case ContractLoad::Kind::Damaged:
            step([&] {
                RefuseField(contract, load.text, load.title);
                Unload();
            });
            return;
        case ContractLoad::Kind::NotOnFile:
            // No longer in CONTLIST.DAT: the ticket goes on without a contract.
            step([&] {
                RefuseInvalidId(kNoun, contract);
                target_.commodity->SetFocus();
                Unload();
            });
            return;
        case ContractLoad::Kind::NoCommodity:
            // A contract whose commodity is not on file is refused before anything is filled in:
            // there is no commodity record or dockage table to read for it.
            step(refuse);
            return;
        case ContractLoad::Kind::Loaded:
            break;
    }
    step([&] { contract.SetText(id); });
    if (load.vendor_looked_up) {
        step([&] {
            if (cur.VendorRecNo <= 0) return;  // not on file: the vendor fields stay as they are
            target_.vendor->SetText(cur.CurVendor.VendorId);
            target_.vendor_name->SetCaption(cur.CurVendor.VendorName.substr(0, kVendorNameShown));
        });
        step([&] { *target_.last_contract_slot = CInt(cur.ContractSlot); });
    }
    step([&] { target_.commodity->SetText(cur.CurContract.CommodityId); });
    step([&] { target_.commodity_name->SetCaption(cur.CurCommodity.CommodityName); });
    const ContractLabels labels = ContractLabelsOf(cur.CurContract);
    step([&] {
        if (labels.has_amounts) target_.balance->SetCaption(labels.balance);
    });
    step([&] { target_.moistures->SetCaption(labels.moistures); });
    step([&] { target_.test_weight->SetCaption(labels.test_weight); });
    step([&] { Unload(); });
    step([&] { target_.commodity->SetFocus(); });
}

void ContractPickList::Exit() { LeaveWithoutPick(*target_.contract, true); }

}  // namespace corvane
