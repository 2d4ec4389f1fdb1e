#include "vendormaint/vendor_to_write.h"

#include <algorithm>
#include <cstddef>

#include "common/records/structure_record.h"

namespace corvane {
namespace {

// Where a field lies in the 157-byte record (from 0).
struct Span {
    size_t at;
    size_t length;
};

// The screen's fields in the order of VendorFieldFlags: the three texts, the five Long amounts,
// the five commodity-number bytes and the five Single rates (vendor_files.h).
constexpr std::array<Span, kVendorScreenFields> kScreenFields = {{
    {8, 32}, {40, 32}, {72, 32},
    {104, 4}, {108, 4}, {112, 4}, {116, 4}, {120, 4},
    {124, 1}, {125, 1}, {126, 1}, {127, 1}, {128, 1},
    {129, 4}, {133, 4}, {137, 4}, {141, 4}, {145, 4},
}};
constexpr Span kSpare{149, 8};

// The first save field that is a commodity row, and where the rows' commodities and rates begin
// among the screen fields.
constexpr int kFirstRow = 8;
constexpr int kFirstCommodity = 8;
constexpr int kFirstRate = 13;

constexpr std::array<const char*, kFirstRow> kLabels = {
    "Vendor Name", "Vendor Address", "Vendor City, State, Zip", "YTD business",
    "YTD paid",    "PTD business",   "PTD paid",                "Outstanding balance",
};

bool Same(const std::string& a, const std::string& b, const Span& f) { return a.compare(f.at, f.length, b, f.at, f.length) == 0; }

}  // namespace

std::vector<int> ScreenFieldsOf(int field) {
    if (field < kFirstRow) return {field};
    const int row = field - kFirstRow;
    return {kFirstCommodity + row, kFirstRate + row};
}

std::string SaveFieldName(int field) {
    if (field < kFirstRow) return kLabels[static_cast<size_t>(field)];
    return "the Commodity ID and Checkoff/unit of row " + std::to_string(field - kFirstRow + 1);
}

bool ClerkChanged(const VendorFieldFlags& changed, int field) {
    for (const int i : ScreenFieldsOf(field))
        if (changed[static_cast<size_t>(i)]) return true;
    return false;
}

VendorWrite VendorToWrite(const VendorRecord& typed, const VendorFieldFlags& changed,
                          const VendorFieldFlags& left_over, const VendorRecord& looked_up,
                          const VendorRecord& stored) {
    std::string written = EncodeRecord(typed);
    const std::string then = EncodeRecord(looked_up);
    const std::string now = EncodeRecord(stored);
    VendorWrite write;
    for (int field = 0; field < kVendorSaveFields; ++field) {
        const std::vector<int> on_screen = ScreenFieldsOf(field);
        const bool clerk = ClerkChanged(changed, field);
        bool file = false;
        for (const int i : on_screen) file = file || !Same(now, then, kScreenFields[static_cast<size_t>(i)]);
        if (clerk && file) {
            write.conflicts.push_back(field);
            continue;
        }
        // A field the clerk left is as stored, unless it belongs to a row the clerk changed and
        // shows what the look-up left over there: the row is then written as the screen shows it.
        for (const int i : on_screen) {
            const auto k = static_cast<size_t>(i);
            const Span f = kScreenFields[k];
            if (!changed[k] && !(clerk && left_over[k])) written.replace(f.at, f.length, now, f.at, f.length);
        }
    }
    written.replace(kSpare.at, kSpare.length, now, kSpare.at, kSpare.length);
    write.record = DecodeRecord<VendorRecord>(written);
    return write;
}

VendorFieldFlags ShownAsStored(const VendorFieldFlags& changed, const std::vector<int>& conflicts) {
    VendorFieldFlags as_stored{};
    for (int field = 0; field < kVendorSaveFields; ++field) {
        const bool named = std::find(conflicts.begin(), conflicts.end(), field) != conflicts.end();
        if (!named && ClerkChanged(changed, field)) continue;
        for (const int i : ScreenFieldsOf(field)) as_stored[static_cast<size_t>(i)] = true;
    }
    return as_stored;
}

}  // namespace corvane
