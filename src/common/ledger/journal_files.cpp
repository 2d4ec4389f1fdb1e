/*
 * Helpers over the general ledger's files. They name files in the ledger folder, read the cash
 * account list and the chart key list, and find an account's chart index either by a search or
 * through a map built once. They also test for cash accounts and encode bank balances and
 * month-range record numbers.
 */
#include "common/ledger/journal_files.h"

#include <utility>

#include "common/records/codecs.h"
#include "platform/files/record_file.h"

namespace corvane {

std::string LedgerFile(const std::string& ledger_folder, const std::string& name) {
    return DataFile(ledger_folder, name);
}

std::string ReadCashAccountList(const std::string& ledger_folder) {
    RecordFile file(LedgerFile(ledger_folder, "MAINACCT.DAT"), kCashAccountListLength, Access::Read,
                    Share::Default);
    return file.Get(1);
}

std::string ReadChartKeyList(const std::string& ledger_folder) {
    RecordFile file(LedgerFile(ledger_folder, "ENTMASTR.DAT"), kChartRecordLength, Access::Read,
                    Share::Default);
    std::string chart;
    // Records 36 to 50 give 15 times 252, or 3,780 characters.
    chart.reserve((kChartLastRecord - kChartFirstRecord + 1) * kChartBytesPerRecord);
    for (int r = kChartFirstRecord; r <= kChartLastRecord; ++r)
        chart += file.Get(r).substr(0, kChartBytesPerRecord);
    return chart;
}

int ChartIndex(std::string_view chart, std::string_view account) {
    std::string key = ":" + std::string(account);
    size_t at = chart.find(key);
    if (at == std::string_view::npos) return 0;
    // at is 0-based, so at + 1 is the 1-based p: a ":" at 7 gives (8 + 6) / 7 = 2.
    return static_cast<int>((at + 1 + 6) / kChartEntryLength);
}

// emplace keeps the first entry for a repeated account, matching the first place find would reach.
// The loop stops at a ":" with fewer than 6 characters after it.
ChartKeys::ChartKeys(std::string chart) : chart_(std::move(chart)) {
    // An account of the ledger's width can only match where ":" is followed by 6 characters;
    // the first such place is the one the search would find.
    for (size_t at = chart_.find(':'); at != std::string::npos && at + kChartEntryLength <= chart_.size();
         at = chart_.find(':', at + 1))
        first_.emplace(chart_.substr(at + 1, kChartEntryLength - 1), static_cast<int>((at + 1 + 6) / kChartEntryLength));
}

int ChartKeys::IndexOf(std::string_view account) const {
    // An account whose length is not 6 falls back to the full search.
    if (account.size() != kChartEntryLength - 1) return ChartIndex(chart_, account);
    auto it = first_.find(std::string(account));
    return it == first_.end() ? 0 : it->second;
}

bool IsCashAccount(std::string_view cash_list, int index) {
    if (index <= 0) return false;
    // An even 0-based at is an odd 1-based position.
    size_t at = cash_list.find(MKI(static_cast<int16_t>(index)));
    return at != std::string_view::npos && at % 2 == 0;  // position at + 1 is odd
}

BankBalance DecodeBankBalance(std::string_view record) {
    return {CVD(std::string(record.substr(0, 8))), CVD(std::string(record.substr(8, 8)))};
}

std::string EncodeBankBalance(const BankBalance& balance) {
    return MKD(balance.kept) + MKD(balance.balance);
}

int64_t MonthRangeRecord(int year, int month) {
    // Year 1990, month 3 gives 10 * 24 + 6 = 246.
    return (static_cast<int64_t>(year) - 1980) * 24 + 2 * static_cast<int64_t>(month);
}

}  // namespace corvane
