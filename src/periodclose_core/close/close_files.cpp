#include "periodclose_core/close/close_files.h"

#include <sys/stat.h>

#include "common/commodity/commodity_activity.h"
#include "common/commodity/commodity_files.h"
#include "common/commodity/vendor_files.h"
#include "common/iif/iif_writer.h"
#include "common/ledger/journal_files.h"
#include "common/ledger/journal_posting.h"
#include "common/records/record_io.h"
#include "lots/lot_files.h"
#include "masters/account_masters.h"
#include "masters/feed_masters.h"
#include "platform/files/held_folders.h"
#include "platform/files/ledger_folder.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace {

constexpr int kSystemLength = 256;
constexpr int kInterfaceFlagAt = 255;
constexpr int kDateMasterLength = 8;
constexpr int kAgreementLength = 128;

// Whether the ledger interface is on (SYSTEM.DAT record 1); a folder without a readable
// SYSTEM.DAT holds no ledger files (the run meets the missing file at its own start).
bool InterfaceOn(const std::string& folder) {
    try {
        const std::string system =
            ReadRecordBytes(folder, {"SYSTEM.DAT", kSystemLength, Access::Read, Share::Default}, 1);
        return system.size() >= kInterfaceFlagAt && system[kInterfaceFlagAt - 1] == 'Y';
    } catch (const RuntimeError&) {
        return false;
    }
}

}  // namespace

std::vector<UnitFile> FilesTheCloseWrites(const std::string& folder, const CloseEdition& edition, CloseRoad road) {
    std::vector<UnitFile> files;
    auto add = [&](const char* name, int length) { files.push_back({DataFile(folder, name), length}); };
    auto add_layout = [&](const FileLayout& layout) { add(layout.name, layout.length); };
    if (road == CloseRoad::Current) {
        if (edition.billing.start_run_file) add(iif::kJournalExportFile, 1);
        for (const FileLayout* layout : {&kAccountPointerFile, &kStatementFile, &kNextInvoiceFile, &kBillingMiscFile,
                                         &kLotSummaryFile})
            add_layout(*layout);
    }
    for (const FileLayout* layout : {&kLotListFile, &kLotDataFile, &kLotInfoFile, &kLotStatFile, &kRationChainFile,
                                     &kSpecialRationChainFile, &kFeeChainFile, &kCreditChainFile,
                                     &kCommodityChainFile, &kCattleNoteChainFile, &kBillingHistoryFile})
        add_layout(*layout);
    add("MONTHPNT.DAT", MonthPointerRecord::kLength);
    add("MONTHTRL.DAT", MonthTotalRecord::kLength);
    add("COMMODS.DAT", CommodityRecord::kLength);
    add("DRUGS.DAT", DrugRecord::kLength);
    add("VENDOR.DAT", VendorRecord::kLength);
    add("SHIPPER.DAT", ShipperRecord::kLength);
    add("AGREEMNT.DAT", kAgreementLength);
    add("DATEMAST.DAT", kDateMasterLength);
    if (InterfaceOn(folder)) {
        try {
            for (UnitFile& file : LedgerPostingFiles(folder)) files.push_back(std::move(file));
        } catch (const RuntimeError&) {
            // No ledger folder to name: each posting meets it as before.
        }
    }
    return files;
}

KeptReadFiles::~KeptReadFiles() { Release(); }

void KeptReadFiles::Keep(const std::string& folder) {
    // The settings, tables and masters the billing pass, the roll-forward and the journal
    // postings read over and over.
    static const char* const kRead[] = {
        "SYSTEM.DAT",   "LEDGRPOS.DAT", "INS.DAT",      "LMAPLINK.DAT", "LOTPMAP.DAT",  "PMAPLINK.DAT",
        "PENMAP.DAT",   "ACCOUNTS.DAT", "ACCTTYPE.DAT", "ACCTLIST.DAT", "AGREEPNT.DAT", "PENS.DAT",
        "PENTYPES.DAT", "FEES.DAT",     "CALENDAR.DAT", "CLASS.DAT",    "LOCKRTN.DAT",  "LOTDRTN.DAT",
        "MASTER.DAT",   "LEDGACCT.DAT", "QLEDGACT.DAT",
    };
    static const char* const kLedgerRead[] = {"MAINACCT.DAT", "ENTMASTR.DAT"};
    for (const char* name : kRead) KeepOne(folder + name);
    if (!InterfaceOn(folder)) return;
    try {
        const std::string ledger = LedgerFolder(folder);
        for (const char* name : kLedgerRead) KeepOne(ledger + name);
    } catch (const RuntimeError&) {
        // No ledger folder to name: each posting meets it as before.
    }
}

void KeptReadFiles::KeepOne(const std::string& named) {
    if (RecordFile::Served(named)) return;
    const std::string path = ResolvePath(named);
    struct stat st;
    if (StatPath(path, st) != 0 || !S_ISREG(st.st_mode)) return;
    try {
        // The record length of the keeping open is never used: every open it serves has its own.
        // Other programs may go on reading the file but not write it while the close reads it,
        // so that what the close reads of it is read once (a program that has it open for
        // writing now leaves it to be opened at each read, as before).
        auto file = std::make_unique<RecordFile>(path, 1, Access::Read, Share::LockWrite);
        file->KeepThroughCloseAll();
        file->ServeOpens(named);
        files_.push_back(std::move(file));
    } catch (const RuntimeError&) {
        // Another program keeps it from being read: each open of the run meets that itself.
    }
}

void KeptReadFiles::Release() {
    for (auto& file : files_)
        if (file->is_open()) file->Close();
    files_.clear();
}

std::string CloseJournalRefusal(const std::string& folder, JournalLines lines) {
    if (!InterfaceOn(folder)) return "";
    const std::string misfit =
        lines == JournalLines::Current ? LedgerJournalMisfit(folder) : LedgerJournalMisfitMBF(folder);
    if (misfit.empty()) return "";
    return "The period was not closed: " + misfit +
           " (a yard runs one edition). Nothing was written and the period is still open.";
}

void CheckCloseLedgerFolder(const std::string& folder) {
    if (InterfaceOn(folder)) CheckLedgerFolderThere(folder);
}

std::string CloseNotStartedMessage(const FolderMissing& missing) {
    return "The period was not closed: " + missing.account() + " (run-time error " + std::to_string(missing.number()) +
           ": " + StandardErrorDescription(missing.number()) + "). Nothing was written and the period is still open.";
}

std::string CloseNotStartedMessage(int error_number, const std::string& description, const std::string& file) {
    std::string reason;
    if (error_number == err::PermissionDenied)
        reason = file + " is in use by another program";
    else if (error_number == err::DiskFull)
        reason = "there is not room enough on the disk for it (" + description + ")";
    else
        reason = file + " cannot be written (" + description + ")";
    return "The period was not closed: " + reason + ". Nothing was written and the period is still open.";
}

}  // namespace corvane
