#pragma once
// A small data folder with a general-ledger folder, written byte by byte for the ledger tests:
// LEDGRPOS.DAT names the relative folder "LEDGER\"; the chart, the cash account list, a journal
// header with distinctive bytes and bank balances are laid out by the tests themselves.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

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

class TempFolder {
public:
    TempFolder() {
        char pattern[] = "/tmp/corvane-ledger-XXXXXX";
        path_ = std::string(::mkdtemp(pattern)) + "/";
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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

}  // namespace corvane::testing
