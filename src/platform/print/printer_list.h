#pragma once
// The printer list and the current printer. The list is the installed printers in name order,
// addressed by index from 0. The current printer starts as the system's default printer (or
// the first listed when there is none); selecting a printer or the print dialog changes it.
#include <string>
#include <vector>

namespace corvane {

std::vector<std::string> PrinterNames();

// Printer names are the same without regard to case, as the print system takes them.
bool SamePrinterName(const std::string& a, const std::string& b);

// Puts names in the list's order: without regard to case, then case before case.
void SortPrinterNames(std::vector<std::string>& names);

// The index of a listed printer (names compared without regard to case), -1 when not listed.
int PrinterIndex(const std::string& name);

const std::string& CurrentPrinter();

// Makes the listed printer at `index` the current printer; an index outside the list is
// run-time error 9 (subscript out of range).
void SelectPrinterByIndex(int index);

// Makes a listed printer the current printer, by name; false (nothing changes) when the name
// is not listed.
bool SelectPrinterByName(const std::string& name);

// Resolves the product's stored default printer (device name and list index as stored):
// the listed printer of that name when there is one, so that a change in the list does not
// send the job elsewhere; otherwise the printer at the stored index (the number the text
// begins with, rounded to a whole one). Neither: run-time error 9. Returns the device name as listed.
std::string ResolveStoredPrinter(const std::string& name, const std::string& index_text);

// ResolveStoredPrinter, made the current printer.
void SelectStoredPrinter(const std::string& name, const std::string& index_text);

// Shows the print dialog on the current printer; the printer chosen there becomes the current
// printer. False when the dialog was cancelled (nothing changes).
bool ShowPrintDialog();

}  // namespace corvane
