#pragma once
// Reading numbers and text out of record bytes at 1-based positions, written out by hand (shifts
// for the integers) so that layout tests do not lean on the codecs they check.
#include <cstdint>
#include <cstring>
#include <string>

namespace corvane {

inline std::string RawText(const std::string& bytes, size_t pos, size_t width) { return bytes.substr(pos - 1, width); }

inline uint32_t RawUnsigned(const std::string& bytes, size_t pos, size_t width) {
    uint32_t v = 0;
    for (size_t i = 0; i < width; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes.at(pos - 1 + i))) << (8 * i);
    return v;
}

inline int16_t RawInteger(const std::string& bytes, size_t pos) { return static_cast<int16_t>(RawUnsigned(bytes, pos, 2)); }
inline int32_t RawLong(const std::string& bytes, size_t pos) { return static_cast<int32_t>(RawUnsigned(bytes, pos, 4)); }

inline float RawSingle(const std::string& bytes, size_t pos) {
    uint32_t bits = RawUnsigned(bytes, pos, 4);
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

inline double RawDouble(const std::string& bytes, size_t pos) {
    uint64_t bits = RawUnsigned(bytes, pos, 4) | static_cast<uint64_t>(RawUnsigned(bytes, pos + 4, 4)) << 32;
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

}  // namespace corvane
