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
#include <optional>
#include <thread>
#include <tuple>
#include <utility>

#include "platform/files/folder_paths.h"
#include "platform/files/held_folders.h"
#include "platform/files/journal_files/folder_time.h"
#include "platform/files/ledger_folder.h"
#include "platform/files/record_file.h"
#include "platform/files/started_folder.h"
#include "platform/runtime/msgbox.h"
#include "platform/files/taken_together.h"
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

// The folders a read of `files` looks over, the data folder first, then the folders `also` (each
// ending in "/"), then each other folder of the files once; and the plain names of the files read
// in each.
struct ReadFolders {
    std::vector<std::string> folders;
    std::vector<std::vector<std::string>> names;
};
ReadFolders FoldersOfRead(const std::vector<std::string>& files, const std::string& data_folder,
                          const std::vector<std::string>& also = {}) {
    ReadFolders read{{WithSlash(data_folder)}, {{}}};
    // The folders' identities, asked of the system only once a file lies in a folder named
    // otherwise than those listed (a read of the data folder alone asks nothing).
    std::vector<std::pair<dev_t, ino_t>> seen;
    const auto identity = [](const std::string& folder) -> std::optional<std::pair<dev_t, ino_t>> {
        struct stat st;
        if (StatPath(folder, st) != 0) return std::nullopt;
        return std::make_pair(st.st_dev, st.st_ino);
    };
    // The folder's place in the list, added where it is not there yet; none where it is not to be
    // found.
    const auto place = [&](const std::string& folder) -> std::optional<size_t> {
        const size_t named = std::find(read.folders.begin(), read.folders.end(), folder) - read.folders.begin();
        if (named < read.folders.size()) return named;
        const std::optional<std::pair<dev_t, ino_t>> id = identity(folder);
        if (!id) return std::nullopt;
        for (size_t i = seen.size(); i < read.folders.size(); ++i)
            seen.push_back(identity(read.folders[i]).value_or(std::make_pair(dev_t{}, ino_t{})));
        if (const size_t at = std::find(seen.begin(), seen.end(), *id) - seen.begin(); at < seen.size()) return at;
        seen.push_back(*id);
        read.folders.push_back(folder);
        read.names.emplace_back();
        return read.folders.size() - 1;
    };
    for (const std::string& folder : also) place(folder);
    for (const std::string& file : files)
        if (const std::optional<size_t> at = place(FolderOf(file))) read.names[*at].push_back(NameOf(file));
    return read;
}

// What a read is told where the data folder the program was started in is not at its path.
ReadLook FolderGone(const DataFolderMissing& missing, Reader reader) {
    ReadLook gone;
    gone.kind = ReadLook::Kind::Waits;
    gone.folder_missing = std::make_shared<const DataFolderMissing>(missing);
    std::tie(gone.title, gone.text) =
        DataFolderMissingMessage(missing, reader == Reader::Start ? "start the program again" : "try again");
    return gone;
}

// The look over the folders of a read of `files`.
ReadLook Look(const std::vector<std::string>& given, const std::string& data_folder,
              const std::vector<std::string>& folders, Reader reader = Reader::Screen) {
    // Nothing is looked at or read in another folder that now stands at the data folder's path.
    try {
        CheckStartedFolder(WithSlash(data_folder));
    } catch (const DataFolderMissing& missing) {
        return FolderGone(missing, reader);
    }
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

// What happened to the files read between two looks over their folders: written by a running
// program's commit where one folder says so, else unknown where one cannot tell, else unwritten.
Between::Kind WrittenBetween(const std::vector<FolderStamp>& before, const std::vector<FolderStamp>& now,
                             const ReadFolders& read) {
    if (before.size() != now.size()) return Between::Kind::Unknown;
    Between::Kind kind = Between::Kind::Unwritten;
    for (size_t i = 0; i < before.size(); ++i) {
        const Between::Kind k = WrittenBetween(before[i], now[i], read.names[i]).kind;
        if (k == Between::Kind::Written) return k;
        if (k == Between::Kind::Unknown) kind = k;
    }
    return kind;
}

// The commits of running programs under way over the files at the folders' last looks, waited
// for until `give_up` (what is left of the read's kHeldFileWait), trying again after half a
// millisecond and then at pauses that double up to 10 ms. Once they have ended the folders are
// looked at again (a program may have stopped in its commit: its work is undone then); where one
// has not, the clerk is told that another program is saving over the files, and nothing is to be
// read.
ReadLook WaitForCommits(const std::vector<std::string>& files, const std::string& data_folder,
                        const std::vector<std::string>& folders, Reader reader,
                        std::chrono::steady_clock::time_point give_up) {
    std::vector<CommitUnderWay> commits;
    for (const std::string& folder : folders) {
        std::vector<CommitUnderWay> more = CommitsUnderWay(folder, files);
        commits.insert(commits.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    if (commits.empty()) return {};
    auto pause = std::chrono::microseconds(500);
    for (;;) {
        const auto still = std::find_if(commits.begin(), commits.end(), [](const CommitUnderWay& c) { return !c.Over(); });
        if (still == commits.end()) break;
        if (std::chrono::steady_clock::now() >= give_up) {
            ReadLook saving;
            saving.kind = ReadLook::Kind::Waits;
            saving.saving = true;
            std::tie(saving.title, saving.text) = SavingMessage(still->what, still->named, reader);
            return saving;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min<std::chrono::microseconds>(pause * 2, std::chrono::milliseconds(10));
    }
    return Look(files, data_folder, folders, reader);
}

// The read made under its looks (LookedRead), of `files`; or, with `files_read`, of the files that
// says the read took, once it has been made (none known before the first read).
ReadLook ReadUnderLooks(std::vector<std::string> files, const std::string& data_folder,
                        const std::function<void()>& read,
                        const std::function<std::vector<std::string>()>* files_read, Reader reader) {
    ReadFolders folders = FoldersOfRead(files, data_folder);
    ReadLook look = Look(files, data_folder, folders.folders, reader);
    if (look.waits()) return look;
    const auto give_up = std::chrono::steady_clock::now() + kHeldFileWait;
    bool written = false;  // a commit over the files overlapped a read
    for (int reads = 1;; ++reads) {
        // Another running program's commit under way over the files: the read waits for its end.
        const ReadLook waited = WaitForCommits(files, data_folder, folders.folders, reader, give_up);
        if (waited.waits()) return waited;
        if (waited.kind == ReadLook::Kind::Undone) look.kind = ReadLook::Kind::Undone;
        const std::vector<FolderStamp> before = Stamps(folders.folders);
        try {
            read();
        } catch (const DataFolderMissing& missing) {
            // The folder went from its path while it was read: nothing read is shown.
            return FolderGone(missing, reader);
        }
        // The files the read took, where it says so: judged over the folders they lie in. One in a
        // folder the looks before it did not cover (the ledger folder: no program's first forms
        // read there) has it read again, that folder looked at first.
        bool other_folders = false;
        if (files_read) {
            files = (*files_read)();
            ReadFolders now = FoldersOfRead(files, data_folder, folders.folders);
            other_folders = now.folders.size() != folders.folders.size();
            folders = std::move(now);
        }
        // Every journal alive at the look before the read alive still, nothing undone, and no
        // running program's commit over the files under way or made meanwhile: what was read is as
        // saved. Otherwise a program may have stopped in its save while they were read, or saved
        // over them while they were read (its holds let reads in): they are read again, after the
        // look that undid the stopped work, or once that commit has ended. A save of other files
        // leaves the read as it was.
        const ReadLook after = Look(files, data_folder, folders.folders, reader);
        if (after.waits()) return after;
        Between::Kind between = Between::Kind::Unknown;
        if (after.kind == ReadLook::Kind::Undone) look.kind = ReadLook::Kind::Undone;
        else if (!other_folders) between = WrittenBetween(before, Stamps(folders.folders), folders);
        if (between == Between::Kind::Unwritten) return look;
        written = written || between == Between::Kind::Written;
        // Read again after a pause, within the read's wait; the second read is made whatever the
        // first took.
        const auto pause = PauseBetweenTries();
        if (reads > 1 && std::chrono::steady_clock::now() + pause >= give_up) return NeverReadWhole(files, reader, written);
        std::this_thread::sleep_for(pause);
    }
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
    if (StatPath(ledger, b) != 0 || !S_ISDIR(b.st_mode)) return folders;
    if (StatPath(folders.front(), a) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino) return folders;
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

bool DataFolderThere(const std::string& data_folder) {
    try {
        CheckStartedFolder(WithSlash(data_folder));
    } catch (const DataFolderMissing& missing) {
        const ReadLook gone = FolderGone(missing, Reader::Screen);
        MsgBox(gone.text, mb::Refusal, gone.title);
        return false;
    }
    return true;
}

bool ReadyToRead(const std::string& data_folder) {
    if (!DataFolderThere(data_folder)) return false;
    const Recovery found = RecoverFolders({WithSlash(data_folder)});
    ShowRecovery(found);
    // A committed unit's journal that waits to finish its part elsewhere leaves its files whole.
    return std::none_of(found.journals.begin(), found.journals.end(), [](const JournalOutcome& o) {
        return o.kind != JournalOutcome::Kind::Undone && !o.committed;
    });
}

ReadLook LookBeforeReading(const std::vector<std::string>& files, const std::string& data_folder, Reader reader) {
    return Look(files, data_folder, FoldersOfRead(files, data_folder).folders, reader);
}

ReadLook LookedRead(const std::vector<std::string>& files, const std::string& data_folder,
                    const std::function<void()>& read, Reader reader) {
    return ReadUnderLooks(files, data_folder, read, nullptr, reader);
}

ReadLook LookedReadOfWhatItOpens(const std::string& data_folder, const std::function<void()>& read,
                                 const std::function<std::vector<std::string>()>& files_read, Reader reader) {
    return ReadUnderLooks({}, data_folder, read, &files_read, reader);
}

ReadLook NeverReadWhole(const std::vector<std::string>& files, Reader reader, bool written) {
    ReadLook look;
    look.kind = ReadLook::Kind::Waits;
    look.saving = true;
    std::tie(look.title, look.text) = NeverReadWholeMessage(files, reader, written);
    return look;
}

void SetFolderChangeMargin(std::chrono::nanoseconds margin) { SetChangeMargin(margin); }

uint64_t FolderListings() { return Listings(); }

void SetFolderTimeAsServed(std::function<struct timespec(const struct timespec&)> served) {
    ChangeTimesAsServed(std::move(served));
}

}  // namespace corvane
