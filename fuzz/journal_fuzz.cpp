// A rollback journal written from the input into a data folder, and a start's recovery of it:
// whatever the journal says, nothing outside the data folder and its ledger folder is written,
// created or removed, a plain file in the folder is changed only within what the journal keeps,
// and the recovery ends with an outcome or a run-time error.
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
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

// Files outside the data folder, beside it, and a link to one of them inside it.
struct Outside {
    std::string folder;
    Outside() {
        folder = corvane::fuzz::Scratch().path() + "../corvane-fuzz-outside/";
        fs::create_directories(folder);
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Outside outside;
    const auto& scratch = corvane::fuzz::Scratch();
    scratch.Clear();
    corvane::fuzz::FuzzInput in(data, size);
    // The data folder: two data files, a link out of it, and its ledger folder.
    scratch.Write("ALPHA.DAT", std::string(static_cast<size_t>(in.Number(1)) * 8, 'A'));
    scratch.Write("BETA.DAT", in.Text());
    fs::create_symlink(outside.folder + "OUTSIDE.DAT", scratch.path() + "LINK.DAT");
    fs::create_directory(scratch.path() + "LEDGER");
    std::string setting = "LEDGER\\";
    setting.resize(corvane::kLedgerFolderRecordLength, ' ');
    scratch.Write("LEDGRPOS.DAT", setting);
    scratch.Write("LEDGER/GENJRNL.DAT", std::string(40, 'G'));
    const std::string journal = in.Rest();
    scratch.Write("CORVANE-1.JNL", journal);
    // The same bytes read back in memory.
    corvane::ReadJournal read;
    corvane::ReadJournalRecords(
        [&](int64_t offset, size_t n, std::string& out) {
            out = offset < static_cast<int64_t>(journal.size()) ? journal.substr(static_cast<size_t>(offset), n) : "";
            return true;
        },
        read);
    const std::string alpha = Bytes(scratch.path() + "ALPHA.DAT");
    try {
        const corvane::Recovery r = corvane::RecoverJournals(scratch.path());
        (void)corvane::RecoveryMessages(r);
    } catch (const corvane::RuntimeError&) {
        // A failure is reported to the clerk; the journal stays.
    }
    if (!outside.Untouched()) std::abort();
    // A data file grows only within what the journal can hold.
    struct stat st;
    if (::stat((scratch.path() + "ALPHA.DAT").c_str(), &st) == 0 &&
        static_cast<uint64_t>(st.st_size) > alpha.size() + journal.size())
        std::abort();
    return 0;
}
