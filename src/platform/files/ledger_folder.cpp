#include "platform/files/ledger_folder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/files/folder_identity.h"
#include "platform/files/held_folders.h"
#include "platform/files/journal_files/journal_file.h"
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
// without regard to case, from `start` on; the part after the last "/" is left as written. Empty
// and "." parts are dropped ("C:\YARD\\LEDGER\" is the yard's LEDGER folder), as the Windows file
// functions read them.
std::string ResolveFolders(const std::string& path, size_t start) {
    std::string resolved = path.substr(0, start);
    size_t from = start;
    for (size_t slash = path.find('/', from); slash != std::string::npos;
         slash = path.find('/', from)) {
        std::string part = path.substr(from, slash - from);
        if (part.empty() || part == ".") {
            from = slash + 1;
            continue;
        }
        if (part == "..") {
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

namespace {

std::string LedgerFolderMissingAccount(const std::string& folder, LedgerFolderMissing::At at) {
    using At = LedgerFolderMissing::At;
    return "the ledger folder " + folder + " that LEDGRPOS.DAT names is not there" +
           (at == At::NoLedgerFiles ? " (the folder at that path holds none of the ledger's files)"
            : at == At::Another     ? " (the folder at that path became another one during the save)"
                                    : "") +
           ": a network folder that is not mounted, or a folder moved or renamed";
}

// The ledger's files by their names in capitals: the postings', the check batches' and the
// folder's identity.
bool IsLedgerFileName(std::string name) {
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    static const char* const kNames[] = {"GENJRNL.DAT",  "CHECKBAL.DAT", "CHECKPTR.DAT", "CHECKREC.DAT",
                                         "MOYRMNMX.DAT", "MAINACCT.DAT", "ENTMASTR.DAT", "CHECKFMT.DAT",
                                         "PRINTER.DAT",  kFolderIdentityName};
    for (const char* known : kNames)
        if (name == known) return true;
    // A bank's check batch, BATCH and its letter.
    if (name.size() == 10 && name.compare(0, 5, "BATCH") == 0 && name.compare(6, 4, ".DAT") == 0) return true;
    return IsJournalName(name);
}

}  // namespace

LedgerFolderMissing::LedgerFolderMissing(const std::string& folder, At at)
    : FolderMissing(folder, LedgerFolderMissingAccount(folder, at),
                    "Have that folder mounted, or put back at that path", "LEDGER FOLDER NOT FOUND") {}

bool HoldsLedgerFiles(const std::string& folder) {
    // The journal the postings write is found at once in a ledger folder in use (a unit that
    // writes there asks at each commit); the names are read only where it is not there so.
    const std::string named = !folder.empty() && folder.back() == '/' ? folder : folder + "/";
    if (PathExists(named + "GENJRNL.DAT")) return true;
    std::vector<std::string> names;
    if (!NamesInFolder(named, names)) return true;
    return std::any_of(names.begin(), names.end(), IsLedgerFileName);
}

void CheckLedgerFolderAt(const std::string& folder) {
    // Nothing at its path, or no folder there; a folder this user may not look into is there, and
    // its opens say so.
    // The path as it names a folder now (through the data folder the program holds, where the
    // ledger folder lies in it).
    struct stat st;
    if (StatFolderPath(folder, st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) throw LedgerFolderMissing(folder);
        return;
    }
    if (!S_ISDIR(st.st_mode)) throw LedgerFolderMissing(folder);
    // The folder a running unit holds, whose files it writes through its descriptor: the path must
    // still name it, or the posting would not be where the settings say.
    if (const HeldFolder* held = HeldFolderNamed(folder)) {
        struct stat now, kept;
        if (::fstat(held->fd(), &kept) == 0 && StatFolderPath(folder, now) == 0 &&
            (now.st_dev != kept.st_dev || now.st_ino != kept.st_ino))
            throw LedgerFolderMissing(folder, LedgerFolderMissing::At::Another);
    }
    // An empty mount point, where a share is not mounted: the files a posting would make there
    // would not be the ledger's.
    if (!HoldsLedgerFiles(folder)) throw LedgerFolderMissing(folder, LedgerFolderMissing::At::NoLedgerFiles);
}

void CheckLedgerFolderThere(const std::string& data_folder) {
    std::string folder;
    try {
        folder = LedgerFolder(data_folder);
    } catch (const RuntimeError&) {
        return;
    }
    CheckLedgerFolderAt(folder);
}

std::string LedgerFolder(const std::string& data_folder) {
    RecordFile file(DataFile(data_folder, "LEDGRPOS.DAT"), kLedgerFolderRecordLength, Access::Read,
                    Share::Default);
    return LedgerFolderFromText(file.Get(1), data_folder);
}

}  // namespace corvane
