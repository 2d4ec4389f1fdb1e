#pragma once
// The ledger account tables of the data folder, kept by another program of the product and
// only read here: records of 6 characters, each a general-ledger account number as text.
//   LEDGACCT.DAT  records 1-25: the system's fixed accounts
//   COMMACCT.DAT  records 3c+1, 3c+2, 3c+3: the three accounts of commodity number c
//   RATNACCT.DAT  record r: the account of ration number r
//   FEEACCT.DAT   record f: the account of fee number f
// and their Quicken-edition counterparts, records of 40 characters, each a Quicken account name
// as stored (not trimmed): QLEDGACT.DAT, QCOMMACT.DAT, QRTNACCT.DAT and QFEEACCT.DAT, laid out
// the same way.
#include <array>
#include <string>

namespace corvane {

inline constexpr int kFixedLedgerAccounts = 25;

// The 25 fixed accounts, indexed 1 to 25 (element 0 is unused and empty). Records that the
// file does not hold read as six NULs.
using LedgerAccountTable = std::array<std::string, kFixedLedgerAccounts + 1>;
LedgerAccountTable LoadLedgerAccounts(const std::string& data_folder);

// Record `record` of one 6-character table (LEDGACCT.DAT, COMMACCT.DAT, RATNACCT.DAT,
// FEEACCT.DAT): six NULs past the end; record 0 or below is error 63; a missing table is
// error 53. The file is opened for reading and closed again.
std::string ReadLedgerAccount(const std::string& data_folder, const std::string& table, long record);

inline constexpr int kQuickenAccountLength = 40;

// The 25 fixed Quicken account names of QLEDGACT.DAT, indexed 1 to 25 like LedgerAccountTable.
LedgerAccountTable LoadQuickenAccounts(const std::string& data_folder);

// Record `record` of one 40-character table (QLEDGACT.DAT, QCOMMACT.DAT, QRTNACCT.DAT,
// QFEEACCT.DAT), with the same rules as ReadLedgerAccount.
std::string ReadQuickenAccount(const std::string& data_folder, const std::string& table, long record);

// Account `which` (1 to 3) of commodity number c: COMMACCT.DAT record 3c + which.
std::string CommodityLedgerAccount(const std::string& data_folder, int commodity, int which);
std::string RationLedgerAccount(const std::string& data_folder, int ration);
std::string FeeLedgerAccount(const std::string& data_folder, int fee);

// An account that the callers may post to as it stands: six characters, all digits 0-9.
bool IsUsableLedgerAccount(const std::string& account);

}  // namespace corvane
