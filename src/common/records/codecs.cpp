/*
 * Converts numbers to and from their in-memory bytes: Encode copies a value into a text of exactly
 * its width, and Decode copies the text back through a zeroed buffer.
 */
#include "common/records/codecs.h"

#include <cstring>

#include "platform/runtime/msgbox.h"

namespace corvane {
namespace {

template <typename T>
T Decode(const std::string& text) {
    // Zeroed so that missing bytes read as NULs: the 2-byte text of 5 given to CVL reads as 5.
    // Bytes past the width are ignored.
    char bytes[sizeof(T)] = {};
    if (text.size() != sizeof(T)) MsgBox("Illegal Function Call", mb::OKOnly, "");
    std::memcpy(bytes, text.data(), text.size() < sizeof(T) ? text.size() : sizeof(T));
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

template <typename T>
std::string Encode(T value) {
    std::string text(sizeof(T), '\0');
    std::memcpy(text.data(), &value, sizeof(T));
    return text;
}

}  // namespace

int16_t CVI(const std::string& text) { return Decode<int16_t>(text); }
int32_t CVL(const std::string& text) { return Decode<int32_t>(text); }
float CVS(const std::string& text) { return text.size() == 4 ? Decode<float>(text) : 0.0f; }
double CVD(const std::string& text) { return Decode<double>(text); }

std::string MKI(int16_t value) { return Encode(value); }
std::string MKL(int32_t value) { return Encode(value); }
std::string MKS(float value) { return Encode(value); }
std::string MKD(double value) { return Encode(value); }

}  // namespace corvane
