#include "vendormaint/vendor_to_write.h"

#include <cstddef>
#include <string>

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

}  // namespace

std::optional<VendorRecord> VendorToWrite(const VendorRecord& typed, const VendorFieldFlags& changed,
                                          const VendorRecord& looked_up, const VendorRecord& stored) {
    std::string written = EncodeRecord(typed);
    const std::string then = EncodeRecord(looked_up);
    const std::string now = EncodeRecord(stored);
    for (int i = 0; i < kVendorScreenFields; ++i) {
        const Span f = kScreenFields[static_cast<size_t>(i)];
        if (!changed[static_cast<size_t>(i)]) {
            written.replace(f.at, f.length, now, f.at, f.length);
        } else if (now.compare(f.at, f.length, then, f.at, f.length) != 0) {
            return std::nullopt;
        }
    }
    written.replace(kSpare.at, kSpare.length, now, kSpare.at, kSpare.length);
    return DecodeRecord<VendorRecord>(written);
}

}  // namespace corvane
