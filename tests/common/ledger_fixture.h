#pragma once
// A small data folder with a general-ledger folder, written byte by byte for the ledger tests:
// LEDGRPOS.DAT names the relative folder "LEDGER\"; the chart, the cash account list, a journal
// header with distinctive bytes and bank balances are laid out by the tests themselves.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <tuple>

#include "common/ledger/ledger_batch.h"
#include "support/folder_bytes.h"
#include "support/temp_folder.h"

namespace corvane::testing {

// Bytes from hex pairs separated by blanks: Hex("64 78 25 00").
inline std::string Hex(const std::string& pairs) {
    std::istringstream in(pairs);
    std::string out, pair;
    while (in >> pair) out += static_cast<char>(std::stoi(pair, nullptr, 16));
    return out;
}

// Writes bytes into a record at a 1-based position.
inline void Place(std::string& record, int position, const std::string& bytes) {
    record.replace(position - 1, bytes.size(), bytes);
}

inline std::string Padded(const std::string& text, size_t width) {
    std::string out = text.substr(0, width);
    out.resize(width, ' ');
    return out;
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}


inline bool Exists(const std::string& path) { return std::filesystem::exists(path); }

// Record n (from 1) of a file of fixed-length records; NULs past the end.
inline std::string Record(const std::string& bytes, int length, long n) {
    std::string out(length, '\0');
    size_t at = static_cast<size_t>(n - 1) * length;
    if (at < bytes.size()) out.replace(0, std::min<size_t>(length, bytes.size() - at), bytes.substr(at, length));
    return out;
}

struct LedgerFolders {
    TempFolder root;
    std::string data = root.path();
    std::string ledger = root.path() + "LEDGER/";

    LedgerFolders() {
        std::filesystem::create_directory(ledger);
        std::string record = "LEDGER\\";
        record.resize(128, ' ');
        WriteBytes(data + "LEDGRPOS.DAT", record);
    }
    std::string Ledger(const std::string& name) const { return ReadBytes(ledger + name); }
    void Ledger(const std::string& name, const std::string& bytes) const {
        WriteBytes(ledger + name, bytes);
    }
};

// A ledger batch of (account, side, cents) additions.
inline std::string Batch(std::initializer_list<std::tuple<const char*, const char*, int32_t>> adds) {
    std::string batch;
    for (auto [account, side, cents] : adds) AddLedgerAmount(batch, account, side, cents);
    return batch;
}

// ENTMASTR.DAT: chart entries 1-5 in record 36 (100000, 110000, 400000, 410000, 500000),
// 620000 as entry 37 (the first of record 37); the rest blank, and bytes 253-256 of each
// record, which are not part of the list, "TAIL".
inline std::string ChartFile() {
    std::string file(50 * 256, '\0');
    for (int r = 36; r <= 50; ++r) {
        std::string rec;
        for (int e = 0; e < 36; ++e) rec += ":      ";
        rec += "TAIL";
        file.replace((r - 1) * 256, 256, rec);
    }
    const char* first[] = {"100000", "110000", "400000", "410000", "500000"};
    for (int i = 0; i < 5; ++i) file.replace(35 * 256 + i * 7 + 1, 6, first[i]);
    file.replace(36 * 256 + 1, 6, "620000");
    return file;
}

// MAINACCT.DAT record 1: index 2 (110000) at position 1, the value 1025 at 3, index 37
// (620000) at 7. Index 4 (410000) is not a cash account: its bytes "04 00" first occur at
// position 4, straddling two places.
inline std::string CashAccountList() {
    std::string cash = Hex("02 00 01 04 00 00 25 00");
    cash.resize(80, '\0');
    return cash;
}

// A ledger whose journal holds 40 lines (records 2-41) under a header that says 41 (IEEE by
// default; the older format passes its MBF bytes), with the chart and cash accounts above,
// and bank balances A-Z: kept value n, balance 100n + 0.5 for bank number n (B: 2.0 and
// 200.5). Bytes 5 onwards of the header are distinctive (0xA0 + position % 32), so that the
// bytes a line carries over from it can be told apart.
struct JournalFixture : LedgerFolders {
    int line_length;
    std::string header;

    explicit JournalFixture(int length = 165, const std::string& count = Hex("00 00 24 42"))
        : line_length(length) {
        Ledger("ENTMASTR.DAT", ChartFile());
        Ledger("MAINACCT.DAT", CashAccountList());
        header = count;
        for (int p = 5; p <= line_length; ++p) header += static_cast<char>(0xA0 + p % 32);
        std::string journal = header;
        for (int r = 2; r <= 41; ++r) journal += Padded("OLD LINE " + std::to_string(r), line_length);
        Ledger("GENJRNL.DAT", journal);
        std::string balances;
        for (int n = 1; n <= 26; ++n) balances += Double(n) + Double(100.0 * n + 0.5);
        Ledger("CHECKBAL.DAT", balances);
        Ledger("CHECKPTR.DAT", std::string(41, 'A'));
        Ledger("CHECKREC.DAT", std::string(41, ' '));
    }
    // Only for the fixture's own balances; the tests write their expected bytes out.
    static std::string Double(double v) {
        std::string b(8, '\0');
        std::memcpy(b.data(), &v, 8);
        return b;
    }
    std::string JournalRecord(long n) const { return Record(Ledger("GENJRNL.DAT"), line_length, n); }
};

}  // namespace corvane::testing
