#pragma once
// Numbers through a format mask, as report columns show them. A mask is made of digit
// places and at most one decimal point: "0" is a digit always shown, "#" a digit shown only
// when significant ("#####0.#0", "###0.###0", "0.0###", "###"). The whole part shows every
// significant digit, zero-filled up to the "0" places; the number of decimals is that of
// the places after the point, less trailing zeros standing on "#" places behind the last "0"
// place ("0.0###" shows one to four). The value is rounded as it is held, a half away from
// zero (0.125 shows "0.13", while 0.075, held as 0.07499..., shows "0.07"); a negative value
// gets a leading "-", even when it rounds to zero. No thousands separators, no sign blank.
#include <string>
#include <string_view>

namespace corvane {

// Throws std::invalid_argument for a mask with other characters: masks are program text.
std::string Format(double value, std::string_view mask);

}  // namespace corvane
