#include "common/ledger/ledger_accounts.h"

#include "platform/files/record_file.h"

namespace corvane {
namespace {
constexpr int kAccountRecordLength = 6;
}

std::string ReadLedgerAccount(const std::string& data_folder, const std::string& table, long record) {
    RecordFile file(DataFile(data_folder, table), kAccountRecordLength, Access::Read, Share::Default);
    return file.Get(record);
}

LedgerAccountTable LoadLedgerAccounts(const std::string& data_folder) {
    RecordFile file(DataFile(data_folder, "LEDGACCT.DAT"), kAccountRecordLength, Access::Read,
                    Share::Default);
    LedgerAccountTable table;
    for (int n = 1; n <= kFixedLedgerAccounts; ++n) table[n] = file.Get(n);
    return table;
}

std::string CommodityLedgerAccount(const std::string& data_folder, int commodity, int which) {
    return ReadLedgerAccount(data_folder, "COMMACCT.DAT", 3L * commodity + which);
}

std::string RationLedgerAccount(const std::string& data_folder, int ration) {
    return ReadLedgerAccount(data_folder, "RATNACCT.DAT", ration);
}

std::string FeeLedgerAccount(const std::string& data_folder, int fee) {
    return ReadLedgerAccount(data_folder, "FEEACCT.DAT", fee);
}

bool IsUsableLedgerAccount(const std::string& account) {
    if (account.size() != kAccountRecordLength) return false;
    for (char c : account)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace corvane
