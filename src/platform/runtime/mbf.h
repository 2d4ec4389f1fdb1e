#pragma once
// Microsoft Binary Format (MBF) numbers, which the general ledger's older journal lines, its
// month line ranges and its check batch carry.
//
// Single (4 bytes): bytes 0-2 the mantissa, least significant first, with the sign in bit 7 of
// byte 2; byte 3 the exponent. Double (8 bytes): bytes 0-6 the 55-bit mantissa with the sign
// in bit 7 of byte 6; byte 7 the exponent. Value (-1)^sign x 1.mantissa x 2^(exponent - 129);
// an exponent of 0 is zero. Both forms have a narrower exponent range than IEEE: an IEEE value
// beyond it is run-time error 6 (overflow); one below it becomes zero.
#include <array>
#include <cstdint>
#include <string>

namespace corvane {

using MbfSingle = std::array<uint8_t, 4>;
using MbfDouble = std::array<uint8_t, 8>;

// IEEE single to MBF single: exact (the exponent grows by 2), zero is four zero bytes.
MbfSingle SingleToMbf(float value);
// MBF single to IEEE single: exact, except that the two smallest MBF exponents land among
// the IEEE denormals and round there.
float MbfToSingle(const MbfSingle& bytes);

// IEEE double to MBF double: exact (mantissa shifted left by 3 bits, exponent less 894).
MbfDouble DoubleToMbf(double value);
// MBF double to IEEE double: the mantissa rounded to 52 bits, a half to the even one.
double MbfToDouble(const MbfDouble& bytes);

// Field texts of MBF numbers, for records built as text.
// The 4 characters of a Single in MBF form.
std::string MKSToMBF(const float& value);
// The Single whose MBF form the 4 characters hold; 0 for a text of another length.
float CVSFromMBF(const std::string& text);
// The 8 characters of a Double in MBF form.
std::string MKDToMBF(double value);

}  // namespace corvane
