/*
 * Fixed-width field helpers for byte strings: padding, trimming, NUL replacement, 1-based search
 * and upper-casing. The padding routines take n by reference so that a width below 1 is corrected
 * in the caller's variable. Their rvalue overloads let a literal width run through the same code.
 */
#include "common/text/text_helpers.h"

#include <cctype>

namespace corvane {

std::string PadRight(const std::string& text, int& n) {
    if (n < 1) n = 1;
    // The text is cut to n characters, then padded with blanks: "AB" with n 4 gives "AB  ".
    std::string field = text.substr(0, static_cast<size_t>(n));
    field.resize(static_cast<size_t>(n), ' ');
    return field;
}

std::string PadRight(const std::string& text, int&& n) { return PadRight(text, n); }

std::string PadLeft(const std::string& text, int& n) {
    if (n < 1) n = 1;
    const size_t width = static_cast<size_t>(n);
    // A long text keeps its last n characters: "12345" with n 3 gives "345".
    if (text.size() >= width) return text.substr(text.size() - width);
    return std::string(width - text.size(), ' ') + text;
}

std::string PadLeft(const std::string& text, int&& n) { return PadLeft(text, n); }

std::string TrimBoth(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

std::string NulsToSpaces(std::string& text) {
    for (char& c : text) {
        if (c == '\0') c = ' ';
    }
    return text;
}

std::string NulsToSpaces(std::string&& text) { return NulsToSpaces(text); }

size_t InStr(const std::string& text, const std::string& needle) {
    const size_t at = text.find(needle);
    // The 0-based find becomes 1-based. An empty needle is found at the start and gives 1.
    return at == std::string::npos ? 0 : at + 1;
}

std::string UCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace corvane
