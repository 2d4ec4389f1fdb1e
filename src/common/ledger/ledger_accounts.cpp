/*
 * Reads the data folder's account tables without writing them: each call opens one table for
 * reading, with records of 6 or 40 characters, and fetches either one record or the 25 fixed
 * records. The Commodity, Ration and Fee lookups are single reads at a record number worked out
 * from their argument.
 */
#include "common/ledger/ledger_accounts.h"

#include "platform/files/record_file.h"

namespace corvane {
namespace {
// The same width as kLedgerAccountLength in ledger_batch.h, so an account read here is one that
// AddLedgerAmount can find again in a batch.
constexpr int kAccountRecordLength = 6;
}

namespace {

std::string ReadAccountRecord(const std::string& data_folder, const std::string& table, int width,
                              long record) {
    RecordFile file(DataFile(data_folder, table), width, Access::Read, Share::Default);
    return file.Get(record);
}

LedgerAccountTable LoadFixedAccounts(const std::string& data_folder, const char* table, int width) {
    RecordFile file(DataFile(data_folder, table), width, Access::Read, Share::Default);
    LedgerAccountTable accounts;
    // Records 1 to 25 are read in one open, and element 0 keeps the array's empty string.
    for (int n = 1; n <= kFixedLedgerAccounts; ++n) accounts[n] = file.Get(n);
    return accounts;
}

}  // namespace

std::string ReadLedgerAccount(const std::string& data_folder, const std::string& table, long record) {
    return ReadAccountRecord(data_folder, table, kAccountRecordLength, record);
}

LedgerAccountTable LoadLedgerAccounts(const std::string& data_folder) {
    return LoadFixedAccounts(data_folder, "LEDGACCT.DAT", kAccountRecordLength);
}

std::string ReadQuickenAccount(const std::string& data_folder, const std::string& table, long record) {
    return ReadAccountRecord(data_folder, table, kQuickenAccountLength, record);
}

LedgerAccountTable LoadQuickenAccounts(const std::string& data_folder) {
    return LoadFixedAccounts(data_folder, "QLEDGACT.DAT", kQuickenAccountLength);
}

std::string CommodityLedgerAccount(const std::string& data_folder, int commodity, int which) {
    // Worked in long; commodity 4, which 2 reads record 14.
    return ReadLedgerAccount(data_folder, "COMMACCT.DAT", 3L * commodity + which);
}

std::string RationLedgerAccount(const std::string& data_folder, int ration) {
    return ReadLedgerAccount(data_folder, "RATNACCT.DAT", ration);
}

std::string FeeLedgerAccount(const std::string& data_folder, int fee) {
    return ReadLedgerAccount(data_folder, "FEEACCT.DAT", fee);
}

bool IsUsableLedgerAccount(const std::string& account) {
    // Refuses the six NULs of a record past a table's end and any 40-character Quicken name.
    if (account.size() != kAccountRecordLength) return false;
    for (char c : account)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace corvane
