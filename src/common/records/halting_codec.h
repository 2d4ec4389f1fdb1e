#pragma once
// The Long field codec of the payments program and the Quicken-edition period close, which
// stops the program on a field of the wrong length instead of converting it.
#include <cstdint>
#include <string>

namespace corvane {

// The Long held little-endian in the 4 characters of the text. Any other length shows
// "Illegal Function Call" (OK, no title of its own) and ends the program.
int32_t CVLHalting(const std::string& text);

}  // namespace corvane
