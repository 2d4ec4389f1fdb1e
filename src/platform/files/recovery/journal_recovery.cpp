// The looks of the recovery (journal_recovery.h) over a program's folders: at its start, before a
// report run reads, and before a running screen reads; each hands the folders' journals to the
// dispatcher (RecoverJournals) and tells the clerk what it found (ShowRecovery). A running
// screen's look is cheap where no program stopped (folder_watch.h).
#include "platform/files/journal_recovery.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iterator>
#include <thread>
#include <tuple>
#include <utility>

#include "platform/files/folder_paths.h"
#include "platform/files/ledger_folder.h"
#include "platform/files/record_file.h"
#include "platform/files/recovery/folder_watch.h"
#include "platform/files/recovery/messages.h"
#include "platform/files/text_file.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace recovery {
namespace {

// Whether the journal that stays names one of the files (or every file of its folder).
bool NamesAny(const JournalOutcome& o, const std::vector<std::string>& files) {
    const Recovery one{{o}};
    return std::any_of(files.begin(), files.end(), [&](const std::string& f) { return one.Blocking(f) != nullptr; });
}

// Recovers the folders, and looks again for a while while a journal waits only for a moment
// (another program rolls it back, or holds one of its files for its own save: as long as an open
// waits for a file another program holds, kHeldFileWait), so that its end is not taken for a
// wait; with `files`, only while such a journal names one of them. What was undone stays undone.
Recovery RecoverFolders(const std::vector<std::string>& folders, const std::vector<std::string>* files = nullptr) {
    Recovery undone, waiting;
    const auto look = [&] {
        waiting = Recovery();
        for (const std::string& folder : folders)
            for (JournalOutcome& o : RecoverJournals(folder, folders.front()).journals)
                (o.kind == JournalOutcome::Kind::Undone ? undone : waiting).journals.push_back(std::move(o));
    };
    const auto passing = [&] {
        return std::any_of(waiting.journals.begin(), waiting.journals.end(), [&](const JournalOutcome& o) {
            return o.passing && (!files || NamesAny(o, *files));
        });
    };
    look();
    const auto give_up = std::chrono::steady_clock::now() + kHeldFileWait;
    while (passing() && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        look();
    }
    undone.Add(std::move(waiting));
    return undone;
}

// The folders a read of `files` looks over: the data folder first, then each other folder of the
// files once.
std::vector<std::string> FoldersOfRead(const std::vector<std::string>& files, const std::string& data_folder) {
    std::vector<std::string> folders{WithSlash(data_folder)};
    std::vector<std::pair<dev_t, ino_t>> seen;
    for (const std::string& file : files) {
        const std::string folder = FolderOf(file);
        if (std::find(folders.begin(), folders.end(), folder) != folders.end()) continue;
        struct stat st;
        if (seen.empty() && ::stat(folders.front().c_str(), &st) == 0) seen.emplace_back(st.st_dev, st.st_ino);
        if (::stat(folder.c_str(), &st) != 0) continue;
        if (std::find(seen.begin(), seen.end(), std::make_pair(st.st_dev, st.st_ino)) != seen.end()) continue;
        seen.emplace_back(st.st_dev, st.st_ino);
        folders.push_back(folder);
    }
    return folders;
}

// The look over the folders of a read of `files`.
ReadLook Look(const std::vector<std::string>& given, const std::string& data_folder,
              const std::vector<std::string>& folders, Reader reader = Reader::Screen) {
    // The files as the data folder names them, whatever the case of the names given: resolved
    // only where a journal's files are to be matched, which a look over unchanged folders never
    // needs.
    std::vector<std::string> files;
    const auto resolved = [&]() -> const std::vector<std::string>& {
        if (files.empty())
            for (const std::string& f : given) files.push_back(ResolvePath(f));
        return files;
    };
    const bool listed = std::any_of(folders.begin(), folders.end(), [&](const std::string& folder) {
        return FolderMayHaveChanged(folder, [&](const JournalOutcome& o) { return NamesAny(o, resolved()); });
    });
    if (!listed) return {};

    resolved();
    const Recovery found = RecoverFolders(folders, &files);
    for (const std::string& folder : folders) {
        std::vector<JournalOutcome> stays;
        for (const JournalOutcome& o : found.journals)
            if (o.kind != JournalOutcome::Kind::Undone && FolderOf(o.journal) == folder) stays.push_back(o);
        RememberFolder(folder, stays);
    }
    ReadLook verdict;
    for (const std::string& file : files) {
        if (const JournalOutcome* waits = found.Blocking(file)) {
            verdict.kind = ReadLook::Kind::Waits;
            std::tie(verdict.title, verdict.text) = VerdictWaitsMessage(*waits, reader);
            break;
        }
    }
    // What was undone is told as a start tells it; what waits over other files is left to the
    // units, starts and reads that meet it.
    Recovery undone;
    for (const JournalOutcome& o : found.journals)
        if (o.kind == JournalOutcome::Kind::Undone) undone.journals.push_back(o);
    if (undone.journals.empty()) return verdict;
    ShowRecovery(undone);
    if (verdict.waits()) return verdict;
    // The clerk read the message at leisure: another program may have stopped meanwhile.
    const ReadLook again = Look(given, data_folder, folders, reader);
    if (again.waits()) return again;
    verdict.kind = ReadLook::Kind::Undone;
    return verdict;
}

// What the folders' last looks saw, each.
std::vector<FolderStamp> Stamps(const std::vector<std::string>& folders) {
    std::vector<FolderStamp> stamps;
    for (const std::string& folder : folders) stamps.push_back(StampOf(folder));
    return stamps;
}

// Whether nothing changed the files between two looks: every journal alive at the first alive
// still at the second, and no running program's commit under way or made between them.
bool UnwrittenBetween(const std::vector<FolderStamp>& before, const std::vector<FolderStamp>& now) {
    if (before.size() != now.size()) return false;
    for (size_t i = 0; i < before.size(); ++i)
        if (!before[i].UnwrittenUntil(now[i])) return false;
    return true;
}

// Reads of one LookedRead at the most, while programs keep starting, saving and stopping under
// them: past it, the clerk is told that their work waits, and nothing read is shown.
constexpr int kMostReads = 10;

// The commits of running programs under way over the files at the folders' last looks, waited
// for as long as an open waits for a file another program holds (kHeldFileWait), trying again
// after half a millisecond and then at pauses that double up to 10 ms. Once they have ended the
// folders are looked at again (a program may have stopped in its commit: its work is undone
// then); where one has not, the clerk is told that another program is saving over the files, and
// nothing is to be read.
ReadLook WaitForCommits(const std::vector<std::string>& files, const std::string& data_folder,
                        const std::vector<std::string>& folders, Reader reader) {
    std::vector<CommitUnderWay> commits;
    for (const std::string& folder : folders) {
        std::vector<CommitUnderWay> more = CommitsUnderWay(folder, files);
        commits.insert(commits.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    if (commits.empty()) return {};
    const auto give_up = std::chrono::steady_clock::now() + kHeldFileWait;
    auto pause = std::chrono::microseconds(500);
    for (;;) {
        const auto still = std::find_if(commits.begin(), commits.end(), [](const CommitUnderWay& c) { return !c.Over(); });
        if (still == commits.end()) break;
        if (std::chrono::steady_clock::now() >= give_up) {
            ReadLook saving;
            saving.kind = ReadLook::Kind::Waits;
            std::tie(saving.title, saving.text) = SavingMessage(still->what, still->named, reader);
            return saving;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min<std::chrono::microseconds>(pause * 2, std::chrono::milliseconds(10));
    }
    return Look(files, data_folder, folders, reader);
}

}  // namespace
}  // namespace recovery

using namespace recovery;

std::vector<std::string> FoldersWrittenBy(const std::string& data_folder) {
    std::vector<std::string> folders{WithSlash(data_folder)};
    std::string ledger;
    try {
        ledger = LedgerFolder(folders.front());
    } catch (const RuntimeError&) {
        return folders;  // settings that name no such folder: nothing there to undo
    }
    struct stat a, b;
    if (::stat(ledger.c_str(), &b) != 0 || !S_ISDIR(b.st_mode)) return folders;
    if (::stat(folders.front().c_str(), &a) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino) return folders;
    folders.push_back(WithSlash(ledger));
    return folders;
}

Recovery RollBackAtStart(const std::string& data_folder) {
    const std::vector<std::string> folders = FoldersWrittenBy(data_folder);
    for (const std::string& folder : folders) RemoveAbandonedTempFiles(folder);
    Recovery found = RecoverFolders(folders);
    ShowRecovery(found);
    std::erase_if(found.journals, [](const JournalOutcome& o) { return o.kind == JournalOutcome::Kind::Undone; });
    return found;
}

bool ReadyToRead(const std::string& data_folder) {
    const Recovery found = RecoverFolders({WithSlash(data_folder)});
    ShowRecovery(found);
    // A committed unit's journal that waits to finish its part elsewhere leaves its files whole.
    return std::none_of(found.journals.begin(), found.journals.end(), [](const JournalOutcome& o) {
        return o.kind != JournalOutcome::Kind::Undone && !o.committed;
    });
}

ReadLook LookBeforeReading(const std::vector<std::string>& files, const std::string& data_folder, Reader reader) {
    return Look(files, data_folder, FoldersOfRead(files, data_folder), reader);
}

ReadLook LookedRead(const std::vector<std::string>& files, const std::string& data_folder,
                    const std::function<void()>& read, Reader reader) {
    const std::vector<std::string> folders = FoldersOfRead(files, data_folder);
    ReadLook look = Look(files, data_folder, folders, reader);
    if (look.waits()) return look;
    for (int reads = 1;; ++reads) {
        // Another running program's commit under way over the files: the read waits for its end.
        const ReadLook waited = WaitForCommits(files, data_folder, folders, reader);
        if (waited.waits()) return waited;
        if (waited.kind == ReadLook::Kind::Undone) look.kind = ReadLook::Kind::Undone;
        const std::vector<FolderStamp> before = Stamps(folders);
        read();
        // Every journal alive at the look before the read alive still, nothing undone, and no
        // running program's commit under way or made meanwhile: what was read is as saved.
        // Otherwise a program may have stopped in its save while it was read, or saved over the
        // files while they were read (its holds let reads in): they are read again, after the look
        // that undid the stopped work, or once that commit has ended.
        const ReadLook after = Look(files, data_folder, folders, reader);
        if (after.waits()) return after;
        if (after.kind == ReadLook::Kind::Undone) look.kind = ReadLook::Kind::Undone;
        else if (UnwrittenBetween(before, Stamps(folders))) return look;
        if (reads == kMostReads) return NeverReadWhole(files, reader);
    }
}

ReadLook NeverReadWhole(const std::vector<std::string>& files, Reader reader) {
    ReadLook look;
    look.kind = ReadLook::Kind::Waits;
    std::tie(look.title, look.text) = NeverReadWholeMessage(files, reader);
    return look;
}

void SetFolderChangeMargin(std::chrono::nanoseconds margin) { SetChangeMargin(margin); }

uint64_t FolderListings() { return Listings(); }

void SetFolderTimeAsServed(std::function<struct timespec(const struct timespec&)> served) {
    FolderTimeAsServed(std::move(served));
}

}  // namespace corvane
