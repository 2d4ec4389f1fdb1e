#pragma once
// The product's own default printer: PRINTERS.DAT, two records of 32 characters of text,
// each trimmed, left-justified and blank-padded. Record 1 is the printer's device name (a
// longer name is cut to 32 characters), record 2 its index in the printer list when it was
// chosen (0 for the first), as decimal text. A program holds both as its default printer
// values from start-up, the printer selection dialog changes them, and the screens write
// them back. The file is opened for one read or write and closed at once (no sharing clause:
// every program of the product uses it, the last writer wins); a missing file is created.
#include <string>

namespace corvane {

inline constexpr int kDefaultPrinterLength = 32;

// The program's two in-memory texts that mirror PRINTERS.DAT records 1 and 2.
struct DefaultPrinterValues {
    std::string device;  // device name
    std::string index;   // printer-list index, as text
};

// Records 1 and 2, each trimmed of blanks. A record never written holds NULs, which show as
// an empty name: a record's text ends at its first NUL.
DefaultPrinterValues ReadDefaultPrinter(const std::string& data_folder);
// Record 1 alone.
std::string ReadDefaultPrinterName(const std::string& data_folder);

// Writes records 1 and 2 from the values, each trimmed of blanks and left-justified.
void WriteDefaultPrinter(const std::string& data_folder, const DefaultPrinterValues& values);
// Writes record 1 alone (record 2 stays as it is).
void WriteDefaultPrinterName(const std::string& data_folder, const std::string& device);

}  // namespace corvane
