#pragma once
// A table of what an encoded record must hold at hand-worked 1-based positions, read back with
// the hand-written readers of raw_bytes.h (not the codecs under test).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "common/records/structure_record.h"
#include "support/raw_bytes.h"

namespace corvane {

struct FieldAt {
    size_t pos;
    std::variant<int16_t, int32_t, double, std::string> value;
};

struct LayoutCase {
    const char* record;
    std::string bytes;  // the encoded record
    size_t length;      // its length
    std::vector<FieldAt> fields;
};

// The bytes of a record after `set` has filled some of its fields.
template <class R, class Set>
std::string Encoded(Set set) {
    R record;
    set(record);
    return EncodeRecord(record);
}

inline void CheckLayouts(const std::vector<LayoutCase>& cases) {
    for (const LayoutCase& c : cases) {
        ASSERT_EQ(c.bytes.size(), c.length) << c.record;
        for (const FieldAt& f : c.fields) {
            std::visit(
                [&](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, int16_t>) {
                        EXPECT_EQ(RawInteger(c.bytes, f.pos), v) << c.record << " at " << f.pos;
                    } else if constexpr (std::is_same_v<T, int32_t>) {
                        EXPECT_EQ(RawLong(c.bytes, f.pos), v) << c.record << " at " << f.pos;
                    } else if constexpr (std::is_same_v<T, double>) {
                        EXPECT_EQ(RawDouble(c.bytes, f.pos), v) << c.record << " at " << f.pos;
                    } else {
                        EXPECT_EQ(RawText(c.bytes, f.pos, v.size()), v) << c.record << " at " << f.pos;
                    }
                },
                f.value);
        }
    }
}

// A recognisable filler: every byte a printable letter that names its position, so a byte that
// moved or was lost shows in a failure.
inline std::string Recognisable(size_t length) {
    std::string bytes(length, ' ');
    for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>('A' + (i * 7) % 26);
    return bytes;
}

}  // namespace corvane
