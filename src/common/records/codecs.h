#pragma once
// Field codecs: numbers inside text records are their little-endian memory images
// (Integer 2 bytes, Long 4, IEEE Single 4, IEEE Double 8).
#include <cstdint>
#include <string>

namespace corvane {

// A text of another length than the width shows "Illegal Function Call" (plain OK box) and
// then converts from the first bytes, NULs standing in for missing ones. CVS returns 0 at once.
int16_t CVI(const std::string& text);
int32_t CVL(const std::string& text);
float CVS(const std::string& text);
double CVD(const std::string& text);

std::string MKI(int16_t value);
std::string MKL(int32_t value);
std::string MKS(float value);
std::string MKD(double value);

}  // namespace corvane
