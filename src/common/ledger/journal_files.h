#pragma once
// The general ledger's files that the journal posting reads and writes. The ledger program of
// the product reads every byte written here, so the layouts are fixed:
//   LEDGRPOS.DAT  (data folder, 128 bytes) record 1: the ledger folder
//   MAINACCT.DAT  (80 bytes) record 1: up to 40 Integers, the chart indexes of the cash accounts
//   ENTMASTR.DAT  (256 bytes) records 36-50: the chart key list, 36 entries of ":" + 6-character
//                 account in the first 252 bytes of each (540 entries; entry i is chart index i)
//   GENJRNL.DAT   the general journal; record 1 the header whose bytes 1-4 hold the Single
//                 LineCount, the record number of the last line (line formats: journal_format.h)
//   CHECKBAL.DAT  (16 bytes) records 1-26 for banks A-Z: a Double the ledger keeps, then the
//                 bank's book balance (Double, currency units)
//   CHECKPTR.DAT  (1 byte) record n: the bank letter of journal record n if it is a cash line
//   CHECKREC.DAT  (1 byte) record n: "U" (uncleared) if journal record n is a cash line
//   MOYRMNMX.DAT  (4 bytes, Singles) for month m of year y: record (y - 1980) * 24 + 2m holds the
//                 first journal record of that month, the next record the last; 0 = none yet
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/files/ledger_folder.h"

namespace corvane {

inline constexpr int kCashAccountListLength = 80;
inline constexpr int kChartRecordLength = 256;
inline constexpr int kChartFirstRecord = 36;
inline constexpr int kChartLastRecord = 50;
inline constexpr int kChartBytesPerRecord = 252;
inline constexpr int kChartEntryLength = 7;
inline constexpr int kBankBalanceRecordLength = 16;
inline constexpr int kBankCount = 26;
inline constexpr int kMonthRangeRecordLength = 4;

// A file of the ledger folder (its name matched without regard to case).
std::string LedgerFile(const std::string& ledger_folder, const std::string& name);

// MAINACCT.DAT record 1 (80 bytes) and the 3,780-character chart key list of ENTMASTR.DAT;
// both files are opened for reading and closed again.
std::string ReadCashAccountList(const std::string& ledger_folder);
std::string ReadChartKeyList(const std::string& ledger_folder);

// The chart index of an account: Int((p + 6) / 7) where p is the position (from 1) of ":"
// followed by the account in the chart key list; 0 when it is not there.
int ChartIndex(std::string_view chart, std::string_view account);

// A chart key list with the index of every account it holds looked up once: IndexOf(account)
// is ChartIndex(text(), account) without a search of the list, for a run that looks up many.
class ChartKeys {
public:
    explicit ChartKeys(std::string chart);
    int IndexOf(std::string_view account) const;
    const std::string& text() const { return chart_; }

private:
    std::string chart_;
    // The 6 characters after each ":" of the list, by the first place they follow one.
    std::unordered_map<std::string, int> first_;
};

// An index is a cash account when the first place its 2-byte Integer occurs in the cash
// account list is an odd position (1, 3, ... 79); one that first occurs straddling two places
// is not. Index 0 is never a cash account.
bool IsCashAccount(std::string_view cash_list, int index);

// CHECKBAL.DAT as the posting holds it: both Doubles of each bank's record.
struct BankBalance {
    double kept = 0;     // bytes 1-8, written back unchanged
    double balance = 0;  // bytes 9-16
};
using BankBalances = std::array<BankBalance, kBankCount>;
BankBalance DecodeBankBalance(std::string_view record);
std::string EncodeBankBalance(const BankBalance& balance);

// The MOYRMNMX.DAT record that holds the first journal record of month m of year y (the last
// is the next record).
int64_t MonthRangeRecord(int year, int month);

}  // namespace corvane
