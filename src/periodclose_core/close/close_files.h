#pragma once
// The files a period close writes, held by its unit of work from before its first write to the
// moment DATEMAST.DAT holds the new period: another program's hold is met before anything is
// written, and every open of a held file during the run is served by the hold (no open, no
// look-up of the name, no share-lock call a record). The files the run only reads and that
// exist are kept open for the run the same way, reading, other programs' writes locked out, so
// that the billing pass and the roll-forward neither open them nor read them from the disk
// again a record.
#include <memory>
#include <string>
#include <vector>

#include "common/records/unit_of_work.h"
#include "periodclose_core/close/close_edition.h"
#include "periodclose_core/close/close_run.h"
#include "platform/files/ledger_folder.h"

namespace corvane {

// Every file the close of the road writes in the edition, in the order they are held: the
// billing pass's (current road), the roll-forward's, the masters roll's, DATEMAST.DAT, and the
// ledger's journal files when the ledger interface is on (SYSTEM.DAT).
std::vector<UnitFile> FilesTheCloseWrites(const std::string& folder, const CloseEdition& edition, CloseRoad road);

// The files the close only reads, each opened once for the run (those that exist).
class KeptReadFiles {
public:
    KeptReadFiles() = default;
    ~KeptReadFiles();
    KeptReadFiles(const KeptReadFiles&) = delete;
    KeptReadFiles& operator=(const KeptReadFiles&) = delete;
    void Keep(const std::string& folder);
    void Release();

private:
    void KeepOne(const std::string& named);

    std::vector<std::unique_ptr<RecordFile>> files_;
};

// What a close tells the clerk when the ledger interface is on and the ledger's journal cannot
// take the road's lines (it holds the other edition's): the period is still open and nothing was
// written. "" when the journal can take them, or the interface is off.
std::string CloseJournalRefusal(const std::string& folder, JournalLines lines);

// Raises LedgerFolderMissing where the ledger interface is on and the ledger folder LEDGRPOS.DAT
// names is not there (a network folder not mounted); nothing where it is there, or the interface
// is off. The close tells it in its own words (CloseNotStartedMessage).
void CheckCloseLedgerFolder(const std::string& folder);

// What a close that could not hold its files (or make room) tells the clerk: the period is
// still open and nothing was written.
std::string CloseNotStartedMessage(int error_number, const std::string& description, const std::string& file);
std::string CloseNotStartedMessage(const FolderMissing& missing);

}  // namespace corvane
