#pragma once
// MASTER.DAT line 1, the company name, is stored scrambled: each of its 30 characters combined
// by exclusive or with the character at the same position of a fixed 44-character key, the same
// in every program that reads or writes the line (only the first 30 characters of the key take
// part). The key lives here and nowhere else.
#include <array>
#include <string>

namespace corvane {

// Replaces the built-in key when set and not empty (cut or blank-padded to 44 characters), so
// that a yard whose MASTER.DAT was written with another key can be read.
inline constexpr const char* kCompanyKeyVariable = "CORVANE_COMPANY_KEY";

// The key in use: the setting above, or the built-in value.
std::string CompanyNameKey();

// Scrambles or unscrambles (the operation is its own inverse) the first 30 characters of text
// with the key; characters beyond 30 are left as they are.
std::string ScrambleCompanyName(const std::string& text);

}  // namespace corvane

namespace corvane {

// MASTER.DAT record 1 (180 bytes) as the vouchers print it: six lines of 30 characters, line 1
// the company name unscrambled, lines 2 and 3 as stored, lines 4 and 5 with their NULs turned
// into blanks, line 6 as stored (no program prints it). Index 0 is unused. The file is opened
// for reading and writing with no sharing clause, as the programs always have (a missing file
// is created empty and reads as NULs), and closed again.
using CompanyLines = std::array<std::string, 7>;
CompanyLines ReadCompanyLines(const std::string& data_folder);

}  // namespace corvane
