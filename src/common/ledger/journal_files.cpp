#include "common/ledger/journal_files.h"

#include <utility>

#include "common/records/codecs.h"
#include "platform/files/journal.h"
#include "platform/files/record_file.h"

namespace corvane {
namespace {

std::string TrimBlanks(const std::string& text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// Matches each folder of the path (each part followed by "/") against the names on disk
// without regard to case, from `start` on; the part after the last "/" is left as written.
std::string ResolveFolders(const std::string& path, size_t start) {
    std::string resolved = path.substr(0, start);
    size_t from = start;
    for (size_t slash = path.find('/', from); slash != std::string::npos;
         slash = path.find('/', from)) {
        std::string part = path.substr(from, slash - from);
        if (part.empty() || part == "." || part == "..") {
            resolved += part;
        } else {
            std::string found = ResolvePath(resolved + part);
            resolved = found;
        }
        resolved += '/';
        from = slash + 1;
    }
    return resolved + path.substr(from);
}

}  // namespace

std::string LedgerFolderFromText(std::string text, const std::string& data_folder) {
    // The path as the Windows file functions saw it: up to the first NUL.
    if (size_t nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
    text = TrimBlanks(text);
    for (char& c : text)
        if (c == '\\') c = '/';
    if (text.size() >= 2 && text[1] == ':' &&
        ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z')))
        text.erase(0, 2);
    if (!text.empty() && text[0] == '/') return ResolveFolders(text, 1);
    return ResolveFolders(data_folder + text, data_folder.size());
}

std::string LedgerFolder(const std::string& data_folder) {
    RecordFile file(DataFile(data_folder, "LEDGRPOS.DAT"), kLedgerFolderRecordLength, Access::Read,
                    Share::Default);
    return LedgerFolderFromText(file.Get(1), data_folder);
}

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
    chart.reserve((kChartLastRecord - kChartFirstRecord + 1) * kChartBytesPerRecord);
    for (int r = kChartFirstRecord; r <= kChartLastRecord; ++r)
        chart += file.Get(r).substr(0, kChartBytesPerRecord);
    return chart;
}

int ChartIndex(std::string_view chart, std::string_view account) {
    std::string key = ":" + std::string(account);
    size_t at = chart.find(key);
    if (at == std::string_view::npos) return 0;
    return static_cast<int>((at + 1 + 6) / kChartEntryLength);
}

ChartKeys::ChartKeys(std::string chart) : chart_(std::move(chart)) {
    // An account of the ledger's width can only match where ":" is followed by 6 characters;
    // the first such place is the one the search would find.
    for (size_t at = chart_.find(':'); at != std::string::npos && at + kChartEntryLength <= chart_.size();
         at = chart_.find(':', at + 1))
        first_.emplace(chart_.substr(at + 1, kChartEntryLength - 1), static_cast<int>((at + 1 + 6) / kChartEntryLength));
}

int ChartKeys::IndexOf(std::string_view account) const {
    if (account.size() != kChartEntryLength - 1) return ChartIndex(chart_, account);
    auto it = first_.find(std::string(account));
    return it == first_.end() ? 0 : it->second;
}

bool IsCashAccount(std::string_view cash_list, int index) {
    if (index <= 0) return false;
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
    return (static_cast<int64_t>(year) - 1980) * 24 + 2 * static_cast<int64_t>(month);
}

namespace {

// A program that posts to the ledger writes the ledger folder too: its start rolls back the
// journals that a program stopped in a posting left there.
const bool kLedgerFolderRolledBackAtStart = [] {
    AddStartFolders([](const std::string& data_folder) { return std::vector<std::string>{LedgerFolder(data_folder)}; });
    return true;
}();

}  // namespace

}  // namespace corvane
