#pragma once
// Text helpers for fixed-width record fields and print columns. Texts are single bytes.
#include <string>

namespace corvane {

// The text left-justified in a field of n characters: its first n characters, blank-padded.
// An n below 1 is first set to 1 in the caller's variable.
std::string PadRight(const std::string& text, int& n);
std::string PadRight(const std::string& text, int&& n);

// The text right-justified in a field of n characters: its last n characters, with blanks in
// front. An n below 1 is first set to 1 in the caller's variable.
std::string PadLeft(const std::string& text, int& n);
std::string PadLeft(const std::string& text, int&& n);

// The text without leading and trailing blanks (code 32 only; NULs and tabs stay).
std::string TrimBoth(const std::string& text);

// Replaces every NUL of the caller's text by a blank, in place, and returns the result.
std::string NulsToSpaces(std::string& text);
std::string NulsToSpaces(std::string&& text);

// The runtime's InStr from the start: the 1-based position of the first occurrence of needle
// in text, 0 if none.
size_t InStr(const std::string& text, const std::string& needle);

// The runtime's UCase: the text with its ASCII letters in capitals.
std::string UCase(std::string text);

}  // namespace corvane
