/*
 * Converts numbers between text and double. Val and CDbl copy the characters they accept into a
 * plain number text, which ConvertDigits turns into a double with from_chars. Val stops quietly at
 * the first character it cannot use and skips blanks between digits. CDbl allows thousands commas
 * and raises type mismatch for anything left over. Str and PrintForm print through to_chars with
 * 15 or 7 significant digits after a sign place.
 */
#include "platform/runtime/number_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsValBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Converts a plain number text ("-12.5e3", digits guaranteed) exactly; overflow is error 6,
// underflow gives 0.
double ConvertDigits(const std::string& number) {
    double value = 0.0;
    const char* first = number.data();
    const char* last = first + number.size();
    if (*first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) {
        // from_chars leaves the value unchanged on a range error: tell overflow from
        // underflow by the exponent's sign.
        const auto e = number.find_first_of("eE");
        // For example, "1e-400" is too small and reads 0, while "1e400" raises overflow.
        if (e != std::string::npos && number[e + 1] == '-') return 0.0;
        Raise(err::Overflow);
    }
    if (value == 0.0) value = 0.0;  // no negative zero
    return value;
}

std::string PrintText(double value, int digits) {
    // Zero, negative zero included, and NaN all print as " 0", keeping the blank sign place.
    if (value == 0.0 || std::isnan(value)) return " 0";
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                std::chars_format::general, digits);
    std::string text(buffer, result.ptr);
    for (char& c : text) {
        if (c == 'e') c = 'E';
    }
    // A value below 1 loses its leading zero: 0.5 prints " .5" and -0.25 prints "-.25".
    if (text.size() > 1 && text[0] == '0' && text[1] == '.') text.erase(0, 1);
    text.insert(text.begin(), value < 0 ? '-' : ' ');
    return text;
}

}  // namespace

double Val(std::string_view text) {
    size_t i = 0;
    const size_t n = text.size();
    auto skip_blanks = [&] {
        while (i < n && IsValBlank(text[i])) ++i;
    };
    std::string number;
    skip_blanks();
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') number += '-';
        ++i;
    }
    bool digits = false;
    bool point = false;
    for (;; ++i) {
        // Blanks, tabs and line feeds are skipped inside the number, so " 1 2.5" reads 12.5.
        skip_blanks();
        if (i >= n) break;
        const char c = text[i];
        if (IsDigit(c)) {
            number += c;
            digits = true;
        } else if (c == '.' && !point) {
            number += c;
            point = true;
        } else {
            // A second point ends the number, so "1.2.3" reads 1.2.
            break;
        }
    }
    // A sign alone, a point alone or no digits at all gives 0, not an error.
    if (!digits) return 0.0;
    if (i < n && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        size_t j = i + 1;
        auto skip = [&] {
            while (j < n && IsValBlank(text[j])) ++j;
        };
        skip();
        std::string exponent = "e";
        if (j < n && (text[j] == '+' || text[j] == '-')) {
            exponent += text[j];
            ++j;
        }
        bool exponent_digits = false;
        for (;; ++j) {
            skip();
            if (j >= n || !IsDigit(text[j])) break;
            exponent += text[j];
            exponent_digits = true;
        }
        // An exponent letter with no digits after it is ignored, so "12E" reads 12; D is accepted
        // as well as E.
        if (exponent_digits) number += exponent;
    }
    return ConvertDigits(number);
}

std::string Str(double value) { return PrintText(value, 15); }
std::string Str(float value) { return PrintText(static_cast<double>(value), 7); }
std::string PrintForm(double value) { return Str(value) + " "; }
std::string PrintForm(float value) { return Str(value) + " "; }

double CDbl(std::string_view text) {
    size_t first = 0;
    size_t last = text.size();
    while (first < last && (text[first] == ' ' || text[first] == '\t')) ++first;
    while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t')) --last;
    std::string number;
    size_t i = first;
    if (i < last && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') number += '-';
        ++i;
    }
    bool digits = false;
    // A comma counts only after a digit and is dropped, so "1,234.5" reads 1234.5 while ",5" is a
    // type mismatch.
    while (i < last && (IsDigit(text[i]) || (text[i] == ',' && digits))) {
        if (text[i] != ',') number += text[i];
        digits = true;
        ++i;
    }
    // The fraction alone may supply the digits, so ".5" reads 0.5.
    if (i < last && text[i] == '.') {
        number += '.';
        ++i;
        while (i < last && IsDigit(text[i])) {
            number += text[i];
            digits = true;
            ++i;
        }
    }
    // This also raises for an empty or all-blank text.
    if (!digits) Raise(err::TypeMismatch);
    if (i < last && (text[i] == 'E' || text[i] == 'e')) {
        number += 'e';
        ++i;
        if (i < last && (text[i] == '+' || text[i] == '-')) number += text[i++];
        bool exponent_digits = false;
        while (i < last && IsDigit(text[i])) {
            number += text[i++];
            exponent_digits = true;
        }
        if (!exponent_digits) Raise(err::TypeMismatch);
    }
    // Anything after the number, such as "12abc" or "1 2", is a type mismatch; blanks and tabs at
    // the ends were trimmed first.
    if (i != last) Raise(err::TypeMismatch);
    return ConvertDigits(number);
}

}  // namespace corvane
