/*
 * Reads and writes PRINTERS.DAT records 1 and 2. Every public function opens the file through
 * OpenPrintersFile, makes one read or write pass and closes it again. The readers share
 * RecordText, which cuts each record at its first NUL and trims it.
 */
#include "common/settings/default_printer.h"

#include "common/text/text_helpers.h"
#include "platform/files/record_file.h"

namespace corvane {
namespace {

RecordFile OpenPrintersFile(const std::string& data_folder) {
    return RecordFile(DataFile(data_folder, "PRINTERS.DAT"), kDefaultPrinterLength, Access::ReadWrite, Share::Default);
}

std::string RecordText(const RecordFile& file, int record) {
    std::string text = file.Get(record);
    // The record is cut at its first NUL before trimming, so a never-written record of 32 NULs
    // becomes "" and "HP" followed by NULs becomes "HP".
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    return TrimBoth(text);
}

}  // namespace

DefaultPrinterValues ReadDefaultPrinter(const std::string& data_folder) {
    RecordFile file = OpenPrintersFile(data_folder);
    DefaultPrinterValues values;
    values.device = RecordText(file, 1);
    values.index = RecordText(file, 2);
    file.Close();
    return values;
}

std::string ReadDefaultPrinterName(const std::string& data_folder) {
    RecordFile file = OpenPrintersFile(data_folder);
    std::string device = RecordText(file, 1);
    file.Close();
    return device;
}

void WriteDefaultPrinter(const std::string& data_folder, const DefaultPrinterValues& values) {
    RecordFile file = OpenPrintersFile(data_folder);
    file.Put(1, TrimBoth(values.device));
    file.Put(2, TrimBoth(values.index));
    file.Close();
}

void WriteDefaultPrinterName(const std::string& data_folder, const std::string& device) {
    RecordFile file = OpenPrintersFile(data_folder);
    // Only record 1 is put, so record 2 keeps whatever index text was stored before.
    file.Put(1, TrimBoth(device));
    file.Close();
}

}  // namespace corvane
