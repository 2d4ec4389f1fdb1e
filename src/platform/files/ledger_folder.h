#pragma once
// Where the general ledger's files lie: the folder that record 1 of LEDGRPOS.DAT in the data
// folder names. The posting writes there, and a rollback journal may name files there, so the
// file layer itself finds it (journal.h, journal_recovery.h).
#include <string>

#include "platform/files/folder_missing.h"

namespace corvane {

// LEDGRPOS.DAT's record length.
inline constexpr int kLedgerFolderRecordLength = 128;

// The ledger folder named by LEDGRPOS.DAT record 1 of the data folder: the record's text up
// to its first NUL, without blanks at either end, "\" read as "/", a leading drive letter
// ("C:") dropped, its empty and "." parts dropped (a doubled separator), and a relative path
// taken from the data folder; folder names are matched
// without regard to case where they exist. File names are appended to it directly, so a
// stored path ends with its separator. A missing LEDGRPOS.DAT is error 53.
std::string LedgerFolder(const std::string& data_folder);
// The same conversion of a stored path text.
std::string LedgerFolderFromText(std::string text, const std::string& data_folder);

// The ledger folder LEDGRPOS.DAT names is not there (nothing at its path, no folder, or a folder
// that holds none of the ledger's files: the empty mount point a share not mounted leaves): a
// network folder that is not mounted, one moved or renamed. Run-time error 76 (Path not found),
// whose description names the folder; `account()` is what the clerk is told of it.
class LedgerFolderMissing : public FolderMissing {
public:
    // What is at the path: nothing (or no folder); a folder holding none of the ledger's files; a
    // folder other than the one the running unit of work holds (held_folders.h).
    enum class At { Nothing, NoLedgerFiles, Another };
    explicit LedgerFolderMissing(const std::string& folder, At at = At::Nothing);
};

// Whether `folder` holds any of the ledger's files, named without regard to case: those the
// postings and the check batches write and read there (GENJRNL.DAT, CHECKBAL.DAT, CHECKPTR.DAT,
// CHECKREC.DAT, MOYRMNMX.DAT, MAINACCT.DAT, ENTMASTR.DAT, CHECKFMT.DAT, PRINTER.DAT, BATCHx.DAT),
// its identity file (CORVANE.FID) or a journal of a unit. A ledger the postings can use holds its
// chart (MAINACCT.DAT, ENTMASTR.DAT) at least. A folder that cannot be read is taken as holding
// them: its opens say what is wrong with it.
bool HoldsLedgerFiles(const std::string& folder);

// Raises LedgerFolderMissing where nothing, no folder, or a folder that holds none of the
// ledger's files (HoldsLedgerFiles) is at `folder`, the ledger folder LEDGRPOS.DAT names, or,
// while a unit of work holds that folder, another folder than the one it holds.
void CheckLedgerFolderAt(const std::string& folder);
// The same for the ledger folder the data folder's LEDGRPOS.DAT names. Settings that cannot be
// read are left to the opens that meet them.
void CheckLedgerFolderThere(const std::string& data_folder);

}  // namespace corvane
