#pragma once
// DATEMAST.DAT: three records of 8 characters, each a date "MM-DD-YY": record 1 the processing
// date (the default date of every screen), record 2 the start and record 3 the end of the
// current billing period. Other programs of the product write record 1; the period close's
// roll-forward writes records 2 and 3.
#include <string>

#include "platform/files/record_file.h"

namespace corvane {

inline constexpr const char* kDateMasterFile = "DATEMAST.DAT";
inline constexpr int kDateMasterLength = 8;

// The three records as stored (a record never written holds 8 NULs).
struct DateMaster {
    std::string processing;
    std::string period_start;
    std::string period_end;
};

// Reads records 1 to 3 and closes the file. Without an access clause the open is for reading
// and writing, so a missing file is created empty (its records then read as NULs).
DateMaster ReadDateMaster(const std::string& data_folder, Access access = Access::ReadWrite,
                          Share share = Share::Default);

}  // namespace corvane
