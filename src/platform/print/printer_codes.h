#pragma once
// The dot-matrix control strings of PCODES.DAT and the choice of one from the font size: the
// letter "X" (12 and unknown sizes), "T" (10) or "C" (6 and 8), whose position in " XTCL"
// less one is the record number.
#include <array>
#include <string>

namespace corvane {

// PCODES.DAT records 1 to 6: element k-1 holds record k.
using PrinterCodes = std::array<std::string, 6>;

// Reads PCODES.DAT from the data folder (read only: a missing file is error 53). Each record is
// taken up to its first NUL; a record without one is taken whole (32 characters).
PrinterCodes ReadPrinterCodes(const std::string& data_folder);

// The pitch letter for a font size: "C" for 6 or 8, "T" for 10, "X" for 12; any other size
// keeps `previous`. A letter that is not one of X, T, C and L (an empty one too) becomes "X".
// Callers that take "X" for every other size pass an empty previous letter.
std::string PitchLetter(int font_size, const std::string& previous = "");

// The record number of a letter: its position in " XTCL" less one (X 1, T 2, C 3, L 4);
// 0 for any other text.
int PitchRecord(const std::string& letter);

// The control string of a letter (PitchLetter's result): the text of its record.
const std::string& ControlString(const PrinterCodes& codes, const std::string& letter);

}  // namespace corvane
