#pragma once
// Numbers read from and written as text, the way the original language runtime did it.
//
//  - Val: the number a text begins with. Blanks, tabs and line feeds are ignored, an optional
//    sign, digits with at most one decimal point and an optional exponent ("E" or "D") are
//    read, and reading stops at the first character that cannot continue the number. A text
//    without digits is 0. The decimal point is always ".", whatever the locale.
//  - Str: the print form of a number: a blank for zero and positive values or "-", then the
//    shortest decimal text of up to 15 significant digits for a Double (7 for a Single), with
//    no "0" before the decimal point of a value below 1 (" .5"), no trailing zeros, and the
//    exponent form ("1E+15", "1E-05") outside 1E-04 to 1E+15.
//  - CDbl: the strict reading of a text as a number: the whole text (blanks at either end
//    aside) must be a number, otherwise run-time error 13 (type mismatch).
#include <concepts>
#include <string>
#include <string_view>

namespace corvane {

// Leading-number reading; raises error 6 (overflow) for a number beyond the Double range.
double Val(std::string_view text);

// Print form of a Double (15 significant digits) and of a Single (7).
std::string Str(double value);
std::string Str(float value);
template <std::integral T>
std::string Str(T value) {
    std::string text = std::to_string(value);
    if (value >= 0) text.insert(text.begin(), ' ');
    return text;
}

// The print form followed by one blank: what printing a number to a file or line writes.
std::string PrintForm(double value);
std::string PrintForm(float value);
template <std::integral T>
std::string PrintForm(T value) {
    return Str(value) + " ";
}

// Strict conversion of a text: blanks and tabs at either end are allowed, then an optional
// sign, digits (thousands separators "," in the whole part are ignored), an optional decimal
// point with digits and an optional exponent. Anything else, or no digit at all, raises
// error 13; a number beyond the Double range raises error 6.
double CDbl(std::string_view text);

}  // namespace corvane
