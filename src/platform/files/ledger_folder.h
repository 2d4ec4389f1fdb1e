#pragma once
// Where the general ledger's files lie: the folder that record 1 of LEDGRPOS.DAT in the data
// folder names. The posting writes there, and a rollback journal may name files there, so the
// file layer itself finds it (journal.h, journal_recovery.h).
#include <string>

#include "platform/runtime/runtime_error.h"

namespace corvane {

// LEDGRPOS.DAT's record length.
inline constexpr int kLedgerFolderRecordLength = 128;

// The ledger folder named by LEDGRPOS.DAT record 1 of the data folder: the record's text up
// to its first NUL, without blanks at either end, "\" read as "/", a leading drive letter
// ("C:") dropped, and a relative path taken from the data folder; folder names are matched
// without regard to case where they exist. File names are appended to it directly, so a
// stored path ends with its separator. A missing LEDGRPOS.DAT is error 53.
std::string LedgerFolder(const std::string& data_folder);
// The same conversion of a stored path text.
std::string LedgerFolderFromText(std::string text, const std::string& data_folder);

// The ledger folder LEDGRPOS.DAT names is not there (nothing at its path, or no folder): a network
// folder that is not mounted, one moved or renamed. Run-time error 76 (Path not found), whose
// description names the folder; `account()` is what the clerk is told of it.
class LedgerFolderMissing : public RuntimeError {
public:
    explicit LedgerFolderMissing(const std::string& folder);
    const std::string& folder() const noexcept { return folder_; }
    const std::string& account() const noexcept { return account_; }

private:
    std::string folder_, account_;
};

// Raises LedgerFolderMissing where the ledger folder the data folder's LEDGRPOS.DAT names is not
// there. Settings that cannot be read are left to the opens that meet them.
void CheckLedgerFolderThere(const std::string& data_folder);

}  // namespace corvane
