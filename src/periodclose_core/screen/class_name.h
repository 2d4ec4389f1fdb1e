#pragma once
// CLASS.DAT, the Quicken class name the period close writes into its IIF transactions: record 1
// of 30 characters, blank-padded. Only the forward-balance screen of the Quicken edition reads
// and writes it.
#include <string>

namespace corvane {

// Record 1 trimmed of blanks (NULs of a record never written read as nothing); a data folder
// without CLASS.DAT has no class name yet.
std::string ReadClassName(const std::string& data_folder);

// Record 1 := the name trimmed of blanks, cut to 30 characters and blank-padded; the file is
// created when missing.
void WriteClassName(const std::string& data_folder, const std::string& name);

}  // namespace corvane
