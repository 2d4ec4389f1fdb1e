#include "vendormaint/vendor_repair.h"

#include <cstdint>
#include <set>
#include <vector>

#include "common/records/codecs.h"
#include "common/trap/error_trap.h"
#include "common/records/step_file.h"
#include "common/records/structure_record.h"
#include "common/text/text_helpers.h"
#include "common/commodity/vendor_files.h"
#include "platform/files/record_file.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/external_sort.h"
#include "platform/runtime/guarded.h"
#include "platform/runtime/number_text.h"
#include "vendormaint/vendor_index.h"

namespace corvane {
namespace {

constexpr const char* kIndexFile = "VENDLIST.DAT";
constexpr const char* kVendorFile = "VENDOR.DAT";
constexpr int kIdWidth = kIdSlotLength - 1;
constexpr float kFirstNumber = 80000;

// A text field with NULs turned into blanks and both ends trimmed.
std::string CleanText(std::string text) { return TrimBoth(NulsToSpaces(text)); }

// The sort key of an indexed slot: its ID padded to 8, the slot number as a Single in field form,
// 4 blanks. Keys sort by ID, and equal IDs by the bytes of the slot number.
std::string SortKey(const std::string& id, int64_t slot) {
    return PadRight(id, int{kIdWidth}) + MKS(static_cast<float>(slot)) + "    ";
}

}  // namespace

void RepairVendorFile(const std::string& folder, VendorRecord& vendor) {
    StepFile vendors;
    StepFile index;
    int64_t records = 0;
    std::vector<std::string> keys;
    size_t indexed = 0;
    std::set<std::string> ids_in_use;
    float counter = kFirstNumber;

    GuardedSteps step(ErrorTrap);
    step([&] { vendors.Open(DataFile(folder, kVendorFile), VendorRecord::kLength, Access::ReadWrite, Share::Shared); });
    step([&] { records = vendors->RecordCount(); });
    step([&] { vendors.Close(); });
    step([&] { keys.assign(static_cast<size_t>(records) + 1, std::string()); });
    step([&] { index.Open(DataFile(folder, kIndexFile), kIdSlotLength, Access::Read, Share::Default); });
    for (int64_t s = 1; s <= records && !step.left(); ++s) {
        step([&] {
            const std::string id = CleanText(index->Get(s).substr(0, kIdWidth));
            if (!id.empty()) keys.at(indexed++) = SortKey(id, s);
        });
    }
    step([&] { CloseAllFiles(); });
    step([&] { ExternalSort().Sort(keys); });

    step([&] { vendors.Open(DataFile(folder, kVendorFile), VendorRecord::kLength, Access::ReadWrite, Share::LockReadWrite); });
    // New numbers must not repeat an ID that a record already holds, indexed or not: the rebuild
    // indexes every record by its own ID.
    for (int64_t r = 1; r <= records && !step.left(); ++r) {
        step([&] { ids_in_use.insert(CleanText(vendors->Get(r).substr(0, kIdWidth))); });
    }
    // Element 0 is always empty: there are more elements than indexed slots.
    for (size_t i = 1; i < keys.size() && !step.left(); ++i) {
        const std::string& key = keys[i];
        if (key.empty()) continue;
        int r = 0;
        step([&] { r = CInt(CVS(key.substr(kIdWidth, 4))); });
        if (r < 1) continue;
        step([&] { vendor = DecodeRecord<VendorRecord>(vendors->Get(r)); });
        step([&] {
            std::string id = CleanText(vendor.VendorId);
            if (id.empty()) {
                do {
                    id = TrimBoth(Str(counter));
                    counter += 1;
                } while (ids_in_use.count(id) > 0);
                ids_in_use.insert(id);
            }
            vendor.VendorId = PadRight(id, int{kIdWidth});
        });
        step([&] {
            vendor.VendorName = PadRight(CleanText(vendor.VendorName), 32);
            vendor.VendorAddress = PadRight(CleanText(vendor.VendorAddress), 32);
            vendor.VendorCityStateZip = PadRight(CleanText(vendor.VendorCityStateZip), 32);
        });
        step([&] {
            vendor.CommodityNumbers = Nuls(5);
            vendor.CheckoffRates.clear();
            for (int k = 0; k < 5; ++k) vendor.CheckoffRates += MKS(0.0f);
        });
        step([&] { vendors->Put(r, EncodeRecord(vendor)); });
    }
    step([&] { CloseAllFiles(); });
    if (!step.left()) RebuildVendorList(folder);
}

}  // namespace corvane
