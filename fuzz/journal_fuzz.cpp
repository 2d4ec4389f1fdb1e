// Rollback journals written from the input into a data folder and its ledger folder, and a
// start's recovery of them: whatever the journals say, nothing outside the two folders is
// written, created or removed, a plain file in them is changed only within what the journals
// keep, and the recovery ends with an outcome or a run-time error.
//
// The input's first byte says how its journals are made: raw, or with the marks, lengths and
// checksums of their records made right (of this version's mark or an earlier one's), so that
// the checks of each record's contents are what the input meets, not only its checksum.
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_input.h"
#include "platform/files/journal_layout.h"
#include "platform/files/journal_recovery.h"
#include "platform/files/ledger_folder.h"
#include "platform/files/record_file.h"
#include "platform/runtime/runtime_error.h"

namespace {

namespace fs = std::filesystem;

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Files outside the data folder and its ledger folder, in a folder of this process's own, and a
// link to one of them inside the data folder.
struct Outside {
    std::string folder;
    Outside() {
        std::string pattern = (fs::temp_directory_path() / "corvane-fuzz-outside-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        folder = pattern + "/";
        std::ofstream(folder + "OUTSIDE.DAT", std::ios::binary) << std::string(64, 'K');
        std::ofstream(folder + "EMPTY.DAT", std::ios::binary);
    }
    ~Outside() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    bool Untouched() const {
        int files = 0;
        for (const auto& e : fs::directory_iterator(folder)) {
            (void)e;
            ++files;
        }
        return files == 2 && Bytes(folder + "OUTSIDE.DAT") == std::string(64, 'K') && fs::exists(folder + "EMPTY.DAT") &&
               fs::file_size(folder + "EMPTY.DAT") == 0;
    }
};

void PutU64(std::string& bytes, size_t at, uint64_t value) { std::memcpy(bytes.data() + at, &value, 8); }

// The records of a journal made to hold together as records: each with a mark, its length (as
// the input gives it, held to what is left), its checksum and its end mark. `mark` is "03", "04"
// or "05" (whose checksum leaves the mark out).
std::string AsRecords(std::string bytes, const char* mark) {
    constexpr size_t kLeast = 32;
    for (size_t at = 0; bytes.size() - at >= kLeast;) {
        uint64_t length = 0;
        std::memcpy(&length, bytes.data() + at + 8, 8);
        const size_t left = bytes.size() - at;
        if (length < kLeast || length > left) length = left;
        std::memcpy(bytes.data() + at, "CVJRNL", 6);
        std::memcpy(bytes.data() + at + 6, mark, 2);
        PutU64(bytes, at + 8, length);
        const size_t body = at + length - 16;
        const size_t summed = mark[1] == '5' ? 8 : 0;
        PutU64(bytes, body, corvane::JournalChecksum(bytes.data() + at + summed, length - 16 - summed));
        std::memcpy(bytes.data() + body + 8, "CVJEND", 6);
        std::memcpy(bytes.data() + body + 14, mark, 2);
        at += length;
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Outside outside;
    const auto& scratch = corvane::fuzz::Scratch();
    scratch.Clear();
    corvane::fuzz::FuzzInput in(data, size);
    const uint32_t mode = in.Number(1);
    // The data folder: two data files, a link out of it, and its ledger folder.
    scratch.Write("ALPHA.DAT", std::string(static_cast<size_t>(in.Number(1)) * 8, 'A'));
    scratch.Write("BETA.DAT", in.Text());
    fs::create_symlink(outside.folder + "OUTSIDE.DAT", scratch.path() + "LINK.DAT");
    fs::create_directory(scratch.path() + "LEDGER");
    std::string setting = "LEDGER\\";
    setting.resize(corvane::kLedgerFolderRecordLength, ' ');
    scratch.Write("LEDGRPOS.DAT", setting);
    scratch.Write("LEDGER/GENJRNL.DAT", std::string(40, 'G'));
    // One journal in the data folder, or (mode 4) one there, of the length the next two bytes
    // give, and one in the ledger folder.
    std::string journal, ledger_journal;
    if (mode & 4) {
        journal = in.Bytes(in.Number(2));
        ledger_journal = in.Rest();
    } else {
        journal = in.Rest();
    }
    if (mode & 1) {
        // Mode 8: this version's mark; else an earlier version's.
        const char* current = mode & 8 ? "05" : "04";
        journal = AsRecords(journal, mode & 2 ? "03" : current);
        ledger_journal = AsRecords(ledger_journal, current);
    }
    scratch.Write("CORVANE-1-1.JNL", journal);
    if (mode & 4) scratch.Write("LEDGER/CORVANE-2-2.JNL", ledger_journal);
    // The same bytes read back in memory.
    corvane::ReadJournal read;
    corvane::ReadJournalRecords(
        [&](int64_t offset, size_t n, std::string& out) {
            out = offset < static_cast<int64_t>(journal.size()) ? journal.substr(static_cast<size_t>(offset), n) : "";
            return true;
        },
        read);
    const std::string alpha = Bytes(scratch.path() + "ALPHA.DAT");
    const size_t journals = journal.size() + ledger_journal.size();
    // As a start does: the data folder, then its ledger folder.
    for (const char* folder : {"", "LEDGER/"}) {
        try {
            const corvane::Recovery r = corvane::RecoverJournals(scratch.path() + folder);
            (void)corvane::RecoveryMessages(r);
        } catch (const corvane::RuntimeError&) {
            // A failure is reported to the clerk; the journal stays.
        }
    }
    if (!outside.Untouched()) std::abort();
    // A data file grows only within what the journals can hold.
    struct stat st;
    if (::stat((scratch.path() + "ALPHA.DAT").c_str(), &st) == 0 &&
        static_cast<uint64_t>(st.st_size) > alpha.size() + journals)
        std::abort();
    if (::stat((scratch.path() + "LEDGER/GENJRNL.DAT").c_str(), &st) == 0 &&
        static_cast<uint64_t>(st.st_size) > 40 + journals)
        std::abort();
    return 0;
}
