/*
 * Reads six fixed-length records from PCODES.DAT and picks a control string by pitch letter.
 * PitchLetter maps a font size to a letter, PitchRecord turns the letter into a record number
 * counted from 1, and ControlString indexes the codes array with that number.
 */
#include "platform/print/printer_codes.h"

#include "platform/files/record_file.h"

namespace corvane {

PrinterCodes ReadPrinterCodes(const std::string& data_folder) {
    RecordFile file(DataFile(data_folder, "PCODES.DAT"), 32, Access::Read, Share::Default);
    PrinterCodes codes;
    for (int k = 1; k <= 6; ++k) {
        std::string record = file.Get(k);
        size_t nul = record.find('\0');
        // Example: a record holding "AB", a NUL, then filler is kept as "AB".
        codes[k - 1] = nul == std::string::npos ? record : record.substr(0, nul);
    }
    file.Close();
    return codes;
}

std::string PitchLetter(int font_size, const std::string& previous) {
    std::string letter = previous;
    switch (font_size) {
        case 6:
        case 8: letter = "C"; break;
        case 10: letter = "T"; break;
        case 12: letter = "X"; break;
        default: break;
    }
    // Example: PitchLetter(9, "L") keeps "L", while PitchLetter(9, "Q") or PitchLetter(9) gives
    // "X".
    if (PitchRecord(letter) < 1) letter = "X";
    return letter;
}

int PitchRecord(const std::string& letter) {
    if (letter.size() != 1) return 0;
    // The leading blank puts X at position 1; a lone blank finds position 0 and so counts as
    // unknown.
    static const std::string kLetters = " XTCL";
    size_t pos = kLetters.find(letter[0]);
    return pos == std::string::npos ? 0 : static_cast<int>(pos);
}

const std::string& ControlString(const PrinterCodes& codes, const std::string& letter) {
    int record = PitchRecord(letter);
    // An unknown letter falls back to record 1, the string for X.
    if (record < 1) record = 1;
    return codes[record - 1];
}

}  // namespace corvane
