/*
 * Converts between IEEE floats and MBF bytes by moving the sign bit and re-basing the exponent,
 * with the mantissa bits carried over. MbfToSingle rebuilds the value with ldexp, MbfToDouble
 * assembles IEEE bits after rounding, and the text helpers copy the bytes into or out of a
 * std::string.
 */
#include "platform/runtime/mbf.h"

#include <bit>
#include <cmath>

#include "platform/runtime/runtime_error.h"

namespace corvane {

MbfSingle SingleToMbf(float value) {
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    const uint32_t sign = bits >> 31;
    const uint32_t exponent = (bits >> 23) & 0xff;
    uint32_t mantissa = bits & 0x7fffff;
    if (exponent == 0xff) Raise(err::Overflow);  // infinity or not a number
    // IEEE uses bias 127 and MBF bias 129 for the same 1.m form, so the exponent is 2 higher: 1.0
    // has IEEE exponent 127 and MBF exponent 129.
    uint32_t mbf_exponent = exponent + 2;
    if (exponent == 0) {
        // Zero, or an IEEE denormal: m x 2^-149. Normalised, its leading bit k gives the MBF
        // exponent k - 20, which exists only for k = 21 and 22; smaller values become zero.
        if (mantissa < (1u << 21)) return {0, 0, 0, 0};
        const int k = std::bit_width(mantissa) - 1;
        mbf_exponent = static_cast<uint32_t>(k - 20);
        mantissa = (mantissa << (23 - k)) & 0x7fffff;
    }
    // Only IEEE exponent 254 can exceed the byte here, since 255 was refused above, so the largest
    // finite floats raise overflow.
    if (mbf_exponent > 0xff) Raise(err::Overflow);
    return {static_cast<uint8_t>(mantissa), static_cast<uint8_t>(mantissa >> 8),
            static_cast<uint8_t>(((mantissa >> 16) & 0x7f) | (sign << 7)), static_cast<uint8_t>(mbf_exponent)};
}

float MbfToSingle(const MbfSingle& b) {
    if (b[3] == 0) return 0.0f;
    const uint32_t mantissa = b[0] | (b[1] << 8) | ((b[2] & 0x7fu) << 16);
    const double magnitude = std::ldexp(1.0 + mantissa / 8388608.0, b[3] - 129);
    return static_cast<float>((b[2] & 0x80) ? -magnitude : magnitude);
}

MbfDouble DoubleToMbf(double value) {
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    const uint64_t sign = bits >> 63;
    const int exponent = static_cast<int>((bits >> 52) & 0x7ff);
    if (exponent == 0x7ff) Raise(err::Overflow);
    // The double bias is 1023 and the MBF bias 129 for the same 1.m form, so 1023 - 129 = 894; 1.0
    // (exponent 1023) maps to 129.
    const int mbf_exponent = exponent - 894;
    if (exponent == 0 || mbf_exponent < 1) return {};  // zero, or below the MBF range
    if (mbf_exponent > 0xff) Raise(err::Overflow);
    // The 52 stored bits shifted left by 3 fill bits 0-54, so the top mantissa bit lands on bit 6
    // of byte 6, leaving bit 7 for the sign.
    const uint64_t mantissa = (bits & ((uint64_t{1} << 52) - 1)) << 3;
    MbfDouble out{};
    for (int i = 0; i < 7; ++i) out[i] = static_cast<uint8_t>(mantissa >> (8 * i));
    out[6] = static_cast<uint8_t>((out[6] & 0x7f) | (sign << 7));
    out[7] = static_cast<uint8_t>(mbf_exponent);
    return out;
}

double MbfToDouble(const MbfDouble& b) {
    if (b[7] == 0) return 0.0;
    uint64_t mantissa = 0;
    for (int i = 6; i >= 0; --i) mantissa = (mantissa << 8) | b[i];
    mantissa &= (uint64_t{1} << 55) - 1;
    // 55 bits to 52: round to nearest, a half to even.
    const uint64_t dropped = mantissa & 7;
    mantissa >>= 3;
    if (dropped > 4 || (dropped == 4 && (mantissa & 1))) ++mantissa;
    uint64_t exponent = b[7] + 894u;
    // For example, an all-ones mantissa rounds up to 2^52, which is 1.0 of the next exponent, so
    // the mantissa restarts at zero.
    if (mantissa >> 52) {  // the rounding carried into the next power of two
        mantissa = 0;
        ++exponent;
    }
    const uint64_t sign = (b[6] & 0x80) ? 1 : 0;
    return std::bit_cast<double>((sign << 63) | (exponent << 52) | mantissa);
}

std::string MKSToMBF(const float& value) {
    const MbfSingle bytes = SingleToMbf(value);
    return std::string(bytes.begin(), bytes.end());
}

float CVSFromMBF(const std::string& text) {
    if (text.size() != 4) return 0.0f;
    MbfSingle bytes;
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(text[i]);
    return MbfToSingle(bytes);
}

std::string MKDToMBF(double value) {
    const MbfDouble bytes = DoubleToMbf(value);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace corvane
